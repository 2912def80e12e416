// The item and shop screens the application core, the hint box and the
// script host use. Stand-ins until the item screens are built: each scene or
// layer is empty but for what the core looks up, sets the shown screen number
// where the real one does, and records the call (ScreenCalls.h). Game thread
// only.
#pragma once

#include <map>
#include <vector>

#include "DataContract1.pb.h"
#include "LackResLayer.h"
#include "PacketLayer.h"
#include "actions/Action.h"
#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"

class ConfigurableNode;

class ShopBuyDiamondLayer : public engine::Layer {
public:
  // The top-up screen: page 0 charge, 1 VIP; the layer at tag 1.
  static engine::Scene* scene(int page);
  int getPage() const { return m_page; }

private:
  int m_page = 0;
};

class GameShopLayer : public engine::Layer {
public:
  // Screen 1011: the layer at tag 104 and the notice strip.
  static engine::Scene* scene();
  void refreshTimePetRedPoint();
};

class LotteryLayer : public engine::Layer {
public:
  // The layer at tag 4; the notice strip at half the window's width and
  // 0.765 of its height.
  static engine::Scene* scene();
};

// The exchange house. Created on first use, lives to the end of the process.
class CExchange {
public:
  static CExchange* GetSingletonPtr();
  // The exchange-house scene with the notice strip.
  engine::Scene* ExchangeInit();
};

class ShopCouponLayer {
public:
  static std::map<int, float> s_mCellHeight;  // emptied at logout
};
