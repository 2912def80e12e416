// The item and shop screens the application core, the hint box and the
// script host use. Stand-ins until the item screens are built: each scene or
// layer is empty but for what the core looks up, sets the shown screen number
// where the real one does, and records the call (ScreenCalls.h). Game thread
// only.
#pragma once

#include <map>
#include <vector>

#include "DataContract1.pb.h"
#include "actions/Action.h"
#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"

class ConfigurableNode;

// The lack-of-resource layer over the running scene (z order 10005, tag
// 0x78780101). Kinds: 0 diamonds, 1 a diamond object, 2 gold, 3 action
// points, 9 the stage's daily plays.
class LackResLayer : public engine::Layer {
public:
  static constexpr int kTag = 0x78780101;
  static constexpr int kZOrder = 10005;
  // Replaces a layer already on the running scene by a new one of `kind`.
  static void show(int kind, bool withTitle, const engine::Point& position);
  static bool alive();
  int getKind() const { return m_kind; }

private:
  int m_kind = 0;
};

// The redirect dialog for a lacking item type (z order and tag 10003).
class LackResDialog : public engine::Layer {
public:
  static constexpr int kTag = 10003;
  // Closes an open one first. With `toLayer` set, item type 1 opens the
  // gold layer (kind 2) and item type 11 the diamond layer (kind 0) instead.
  // True when something was shown (the stand-in always shows).
  static bool Show(int itemType, bool toLayer);
  int getItemType() const { return m_itemType; }

private:
  int m_itemType = 0;
};

class ShopBuyDiamondLayer : public engine::Layer {
public:
  // The top-up screen: page 0 charge, 1 VIP; the layer at tag 1.
  static engine::Scene* scene(int page);
  int getPage() const { return m_page; }

private:
  int m_page = 0;
};

class EquipInfoLayer : public engine::Layer {
public:
  // Null when initialisation fails.
  static EquipInfoLayer* create(const DataContract::EquipmentInfo& equipment,
                                const DataContract::CreatureBaseInfo* wearer, int viewType, bool flag,
                                engine::Node* returnTo, bool flag2);
  // The action that opens the gem mounting panel (the stand-in notes it).
  engine::FiniteTimeAction* mountGemAction();
  DataContract::EquipmentInfo m_equipment;
  int m_nViewType = 0;
  engine::Node* m_pReturnTo = nullptr;  // not retained
  bool m_bGemMounting = false;
};

// The enhancement and evolution panels of a piece (stand-ins): they keep
// what they were opened with.
class EquipEnhanceLayer : public engine::Layer {
public:
  static EquipEnhanceLayer* create(const DataContract::EquipmentInfo& equipment,
                                   const DataContract::CreatureBaseInfo* creature, bool withBackdrop, bool withFlyOut);
  DataContract::EquipmentInfo m_equipment;
};

class EquipEvolutionLayer : public engine::Layer {
public:
  static EquipEvolutionLayer* create(const DataContract::EquipmentInfo& equipment,
                                     const DataContract::CreatureBaseInfo* creature, bool withBackdrop,
                                     bool withFlyOut);
  DataContract::EquipmentInfo m_equipment;
};

// The equipment panel of a worn piece (stand-in): `instance` is the one
// that exists; a successful change in a pick list reports to it.
class EquipTabLayer : public engine::Layer {
public:
  static EquipTabLayer* create(const DataContract::EquipmentInfo& equipment,
                               const DataContract::CreatureBaseInfo* creature, int viewType, engine::Node* source);
  ~EquipTabLayer() override;
  void changeEquipFinished() { ++m_nChangesFinished; }
  static EquipTabLayer* instance;
  int m_nChangesFinished = 0;
};

class GameShopLayer : public engine::Layer {
public:
  // Screen 1011: the layer at tag 104 and the notice strip.
  static engine::Scene* scene();
  void refreshTimePetRedPoint();
};

class PacketLayer : public engine::Layer {
public:
  // Screen 1019: the bag layer at tag 1 and the notice strip.
  static engine::Scene* scene();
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

// The equipment screen on a page.
class EquipLayer : public engine::Layer {
public:
  static engine::Scene* scene(int page);
};
