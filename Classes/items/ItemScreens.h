// The item and shop screens the application core, the hint box and the
// script host use. Stand-ins until the item screens are built: each scene or
// layer is empty but for what the core looks up, sets the shown screen number
// where the real one does, and records the call (ScreenCalls.h). Game thread
// only.
#pragma once

#include <map>
#include <vector>

#include "DataContract1.pb.h"
#include "GameShopLayer.h"
#include "LackResLayer.h"
#include "LotteryLayer.h"
#include "ShopCouponLayer.h"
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

class PacketLayer : public engine::Layer {
public:
  // Screen 1019: the bag layer at tag 1 and the notice strip.
  static engine::Scene* scene();
};

// The exchange house. Created on first use, lives to the end of the process.
class CExchange {
public:
  static CExchange* GetSingletonPtr();
  // The exchange-house scene with the notice strip.
  engine::Scene* ExchangeInit();
};

// The slot machine. The stand-in has no layout of its own: a test or the
// later screen sets it, with the machine's phase, state and time left.
class SlotMachineLayer : public engine::Layer {
public:
  static SlotMachineLayer* create();
  // For each lamp 0 to 17 with a control "lightNode<i>", asks the script's
  // getLampState(i, phase, state, time left, counter): 1 is lit. The
  // counter grows by one after the loop.
  void updateLight(float dt);
  void setLayout(ConfigurableNode* layout) { m_pLayout = layout; }
  bool lampLit(int lamp) const;

  int m_nPhase = 0;
  float m_fState = 0;
  float m_fTimeLeft = 0;
  int m_nUpdateCounter = 0;

private:
  ConfigurableNode* m_pLayout = nullptr;  // a child when set
  std::map<int, bool> m_lit;
};
