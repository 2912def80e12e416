// The bag screen (screen 1019): the items the player carries, one titled
// section per item group that holds items, lowest group at the top; tapping
// an item opens its pop-up (ItemOptLayer). The bag is read again each time
// the screen enters, and the grid is rebuilt after every change the pop-up
// makes, keeping its scroll position.
//
// Game thread only. The layer lives in its scene (tag 1) until the scene is
// replaced; getInstance names it from its initialisation to its
// destruction. The grid's scroll view and the pop-up are its children.
#pragma once

#include "node/Layer.h"
#include "node/Scene.h"

namespace engine {
class ScrollView;
}

class PacketLayer : public engine::Layer {
public:
  static constexpr int kScreenNumber = 1019;
  static constexpr int kSceneTag = 1;
  // Global::GetCachedBagInfo's type mask of the bag.
  static constexpr unsigned kBagTypeMask = 493;
  // The grid's scroll view and its content; in the content each group's
  // item menu carries the group id and each item its place in the group.
  static constexpr int kGridTag = 10;
  static constexpr int kGridContentTag = 1;

  // Screen 1019: the bag at tag 1 and the notice strip.
  static engine::Scene* scene();
  static PacketLayer* create();
  static PacketLayer* getInstance();
  ~PacketLayer() override;

  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;

  // Rebuilds the grid from the cached bag.
  void refreshPacket();
  // An item button: its menu's tag is the group, its own tag the index.
  void onMenu(engine::Object* sender);

  engine::ScrollView* grid() const { return m_pGrid; }

  bool init() override;

private:
  void buildBackground();
  void guideAfterRefresh();

  engine::ScrollView* m_pGrid = nullptr;  // a child
  engine::Node* m_pMenuPanel = nullptr;   // a child
  bool m_bBackground = false;
  bool m_bBuiltOnce = false;
  static PacketLayer* s_pInstance;
};
