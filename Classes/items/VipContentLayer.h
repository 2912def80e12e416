// The VIP page of the top-up screen: a horizontally paged view with one
// VipCommonUnit per VIP level (the configured top level is the number of
// pages), each showing what its level grants and the gifts that come with
// it. The rules (gifts, grid, first page) are VipRules.h.
//
// Engine nodes: the host owns its paged view, which builds pages as they
// come near and discards them with itself; a page reads the tables when it
// is built. Game thread only.
#pragma once

#include "CCCGameScrollView.h"
#include "VipRules.h"
#include "node/Layer.h"

class ScrollMenu;
namespace engine {
class MenuItem;
}

class VipContentLayer : public engine::Node, public CCCGameScrollViewDelegate {
public:
  static constexpr int kTopLevelConfig = 3204;

  static VipContentLayer* create();
  bool init() override;

  engine::Layer* cellAtIndex(const engine::Size& pageSize, int index) override;
  void scrollViewClick(const engine::Point&, const engine::Point&, engine::Node*, int) override {}
  void scrollViewScrollEnd(engine::Node*, int) override {}
  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}

  CCCGameScrollView* pages() const { return m_pScrollView; }

private:
  CCCGameScrollView* m_pScrollView = nullptr;  // a child
};

class VipCommonUnit : public engine::Layer {
public:
  static VipCommonUnit* CreateWithLevel(int level, const engine::Size& pageSize);
  bool initWithLevel(int level, const engine::Size& pageSize);
  // Places one gift of `objectId` x `count` at the next place of the grid.
  void addGiftUnit(const engine::Size& size, int objectId, int count);

  void onBtnShowGained(engine::Object* sender);
  void OnBtnEnabledTips(engine::MenuItem* item);
  void OnBtnCloseTips(engine::MenuItem* item);

  int giftCount() const { return m_nGifts; }
  ScrollMenu* giftMenu() const { return m_pMenu; }
  const vip::Grid& grid() const { return m_grid; }
  engine::Node* giftPanel() const { return m_pPanel; }

private:
  engine::Node* m_pPanel = nullptr;   // a child
  engine::Node* m_pAnchor = nullptr;  // in the panel
  ScrollMenu* m_pMenu = nullptr;      // in the panel
  vip::Grid m_grid;
  int m_nGifts = 0;
};
