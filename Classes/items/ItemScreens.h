// The item and shop screens the application core, the hint box and the
// script host reach: one include for the area's registration and for the
// tests that open them from other areas. Each screen is a module of its own.
#pragma once

#include "CExchange.h"
#include "GameShopLayer.h"
#include "LackResLayer.h"
#include "LotteryLayer.h"
#include "PacketLayer.h"
#include "ShopBuyDiamondLayer.h"
#include "ShopCouponLayer.h"
#include "SlotMachineLayer.h"
