// The marriage proposal panel: the wedding rings of configuration 2022 for
// one single friend of the other gender; a tapped ring asks for its price
// and the confirmation sends the proposal. Modal (a blocking layer at -129).
// Added to the running scene by the dating agency's row; removes itself on
// close and after a successful proposal. Game thread only; a reply after
// the panel closed still takes the ring's price off the bound diamonds
// (remembered with the request) and shows the hint, touching no node.
#pragma once

#include "DataContract1.pb.h"
#include "menu/ControlButton.h"
#include "node/Node.h"

class ProposeLayer : public engine::Node {
public:
  static constexpr int kTouchPriority = -129, kMenuPriority = -130;
  // Its tag in the running scene, and its children's.
  static constexpr int kSceneTag = 52;
  static constexpr int kCloseMenuTag = 1, kBackgroundTag = 2;
  // Ring cell i, a child of the panel's background, has tag
  // kRingCellTagBase + i; its button has tag i, the ring's place in
  // configuration 2022.
  static constexpr int kRingCellTagBase = 100;

  // Null when initialisation fails.
  static ProposeLayer* create(const DataContract::UserInfo& player);
  virtual bool init(const DataContract::UserInfo& player);

  void onBtnClose(engine::Object* sender);
  void onRingClicked(engine::Object* sender, engine::ControlEvent event);
  void onConfirm(engine::Object* sender);

  int chosenRing() const { return m_ring; }
  const DataContract::UserInfo& player() const { return m_player; }
  // The ring buttons, in configuration order.
  engine::ControlButton* ringButton(int index) const;

private:
  DataContract::UserInfo m_player;
  int m_ring = 0;  // item id; 0 until a ring is tapped
};
