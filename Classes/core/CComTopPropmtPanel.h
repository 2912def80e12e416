// The translucent strip of player resources some screens show at their top
// (achievement points, gold, diamonds, bound diamonds): one bar per item
// type, each an icon and a number, laid out left to right. Touching a bar
// with a hint text shows that hint (held) until the finger lifts.
//
// Game thread only. The panel is a layer owned by the screen that adds it.
// It holds a counted reference to each item's bar from AddPropmtItem until
// the item is replaced or forgotten, so a bar added before the panel is laid
// out is not released by the frame's pool; once laid out the bars are also
// the panel's children. A module of the application core: it reads the
// player state.
#pragma once

#include <map>

#include "DataContract1.pb.h"
#include "node/Layer.h"

class CComTopPropmtPanel : public engine::Layer {
public:
  // Item types of AddPropmtItem.
  enum ItemType { kAchPoint = 0, kGold = 1, kDiamond = 2, kBindedDiamond = 3, kNone = 4 };
  // The number of a bar is its child with this tag.
  static constexpr int kNumberTag = 1;
  static constexpr int kTouchPriority = -1;

  struct PropmtItem {
    DataContract::AttributeCodes attribute = DataContract::AchPoint;
    engine::Node* bar = nullptr;  // retained
    int hintTextId = -1;          // -1: no hint
  };

  // Touch enabled; null on failure.
  static CComTopPropmtPanel* create();
  ~CComTopPropmtPanel() override;
  bool init() override;
  void onExit() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void registerWithTouchDispatcher() override;

  // Builds the bar of `type` and keeps it (replacing an item of that
  // type). Type 4 adds nothing and returns 1; other types return 0.
  int AddPropmtItem(int type, int hintTextId);
  // Lays the panel out at `size`; `text` is not used.
  void CreatePropmtPanel(const engine::Size& size, const char* text);
  // The bar of `type`, or null.
  engine::Node* GetPropmtItem(int type) const;
  // 1 when the bar's number was set, 0 when the type, bar or number is
  // missing.
  int SetPropmtItemText(int type, const char* text);
  // Every number to its attribute's current value, in type order; stops at
  // the first bar without a number.
  void ResetAllItemLbStr();
  // Forgets every item; the bars stay where they are.
  void PropmtPanelClearn();
  // Shows the hint of the first item whose bar the touch hits; true when
  // a hint was shown.
  bool OnTouchBegan(engine::Touch* touch);

  const std::map<int, PropmtItem>& items() const { return m_items; }
  float spacing() const { return m_spacing; }

private:
  void forget(PropmtItem& item);

  std::map<int, PropmtItem> m_items;
  float m_spacing = 35;
};
