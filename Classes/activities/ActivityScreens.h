// The activity screens the application core reaches: their headers are
// included here, so the core's registration and the other areas' tests need
// one include. Game thread only.
#pragma once

#include <ctime>
#include <deque>
#include <map>
#include <vector>

#include "AchievementData.h"
#include "ActivityMainLayer.h"
#include "ActivityTaskLayer.h"
#include "ContinuousLoginReward.h"
#include "EatPeachLayer.h"
#include "FirstRechargeLayer.h"
#include "GrowFundLayer.h"
#include "HelpLayer.h"
#include "LvPrizeLayer.h"
#include "OpenServerActivityLayer.h"
#include "SignUpLayer.h"
#include "WonderfulActivityLayer.h"
#include "DataContract1.pb.h"
#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"
