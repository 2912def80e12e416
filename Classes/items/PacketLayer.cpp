/*
 * Builds the bag screen and turns the cached bag into a scrolling grid. onEnter puts up the
 * background and menu panel and asks Global for the bag; the reply runs refreshPacket, which
 * discards the old scroll view and stacks one section per group from the bottom of the content
 * upwards. The buttons hold no item pointers: a tap is traced back through the tags of the button
 * and its menu, so the grid has to be rebuilt whenever the bag changes. guideAfterRefresh runs
 * last, because it measures and scrolls the finished grid.
 */
#include "PacketLayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "AreaLinks.h"
#include "BagRules.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "GameTables.h"
#include "GemRules.h"
#include "Global.h"
#include "GuideDate.h"
#include "ItemOptLayer.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "ScrollMenu.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "sprite/Scale9Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"

namespace {

constexpr float kMenuPanelWidthF = 136;
constexpr float kHeaderHeight = 48;
constexpr float kHeaderPadding = 74;
constexpr int kHeaderFontSize = 22;
const engine::Color3B kHeaderColour(229, 162, 112);
const engine::Color3B kHeaderStroke(64, 34, 21);
constexpr int kHeaderOpacity = 100;
constexpr int kFrameOpacity = 77;
constexpr int kItemMenuPriority = -100;
constexpr int kGemIconFlags = 16;
constexpr const char* kCountFont = "fonts/numbers-24.fnt";
// The gem composition guide: the step that looks for a gem to compose.
constexpr int kComposeGuide = 1035;
constexpr int kComposeGuideBagStep = 31;
// Content units the grid moves per pass while the guide looks for a gem, and below it the world
// height a button's centre must exceed to count as visible.
constexpr float kGuideScrollStep = 5;
constexpr float kGuideVisibleY = 9;

}  // namespace

PacketLayer* PacketLayer::s_pInstance = nullptr;

engine::Scene* PacketLayer::scene() {
  if (Global* global = Global::sharedGlobal()) global->m_nScreenId = kScreenNumber;
  engine::Scene* scene = engine::Scene::create();
  if (PacketLayer* layer = create()) scene->addChild(layer, 0, kSceneTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

PacketLayer* PacketLayer::create() { return engine::createAutoreleased<PacketLayer>(); }

PacketLayer* PacketLayer::getInstance() { return s_pInstance; }

PacketLayer::~PacketLayer() {
  // A new bag screen may be initialised before the old one is destroyed. s_pInstance then names
  // the new one, and the old one must not clear it.
  if (s_pInstance == this) s_pInstance = nullptr;
}

bool PacketLayer::init() {
  if (!engine::Layer::init()) return false;
  s_pInstance = this;
  return true;
}

void PacketLayer::keyBackClicked() { backKeyClick(); }

void PacketLayer::onEnter() {
  engine::Layer::onEnter();
  setKeypadEnabled(true);
  if (!m_bBackground) buildBackground();
  // The panel is made anew on each entry, unlike the background. The assignment below overwrites
  // the old pointer even when buildMenuPanel gives null, so no pointer to the removed panel is
  // kept.
  if (m_pMenuPanel) m_pMenuPanel->removeFromParent();
  MenuPanelConfig config;
  config.resetPannelConfig();
  config.m_bBag = false;
  if ((m_pMenuPanel = buildMenuPanel(config, nullptr, false, true))) {
    Layout(m_pMenuPanel, kAnchorTopRight, this, kAnchorTopRight, engine::Point(0, 0), true);
    addChild(m_pMenuPanel, 1);
  }
  Global* global = Global::sharedGlobal();
  if (!global) return;
  global->resetNetMask(DataContract::MASK_BAG_INFO);
  // The grid is built by this reply and not by onEnter itself, so on a first entry m_pGrid, and
  // with it grid(), is null until the bag arrives.
  global->GetCachedBagInfo(
      kBagTypeMask, checkedReply(this, [](PacketLayer* self, const DataContract::BagMsg&) { self->refreshPacket(); }));
}

void PacketLayer::onExit() {
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  engine::Layer::onExit();
}

void PacketLayer::buildBackground() {
  // Set before anything is loaded, so a picture that fails to load is not tried again on the next
  // entry.
  m_bBackground = true;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const engine::Point m = kGlobalMargin;
  if (engine::Node* deco = createDecoBg(1, win)) {
    deco->setAnchorPoint(engine::Point(0, 0));
    deco->setPosition(engine::Point(0, 0));
    addChild(deco, -4);
  }
  if (engine::Node* bar = navigator().open(ScreenId::StatusBar)) {
    Layout(bar, kAnchorTopLeft, this, kAnchorTopLeft, engine::Point(0, 0), true);
    addChild(bar, 1000);
  }
  // The room left of the menu panel, less the margins and 50 more in height. In a window of 960 by
  // 640 with margins of 10 it is 814 by 570.
  const engine::Size region(win.width - m.x - kMenuPanelWidthF, win.height - 2 * m.y - 50);
  if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create("CommonRes/bg07.png")) {
    frame->setContentSize(region);
    frame->setAnchorPoint(engine::Point(0, 0));
    frame->setPosition(m);
    addChild(frame, 1);
    if (engine::Sprite* paper = engine::Sprite::create("CommonRes/bg12.png")) {
      paper->setScaleX((region.width - m.x) / 960);
      paper->setScaleY((region.height - m.x) / 640);
      paper->setPosition(engine::Point(m.x + region.width / 2, m.y + region.height / 2));
      addChild(paper, -2);
    }
  }
}

// Lays the sections out from the bottom up, since each one is placed on top of the header before
// it and the total height is known only after the last. Items keep their place in
// getItemsInSection's order, which becomes the button tag.
void PacketLayer::refreshPacket() {
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const engine::Point m = kGlobalMargin;
  engine::Point kept(0, 0);
  if (m_pGrid) {
    // Read before the old grid is removed, because the removal may destroy it; the pointer is
    // cleared for the same reason.
    kept = m_pGrid->getContentOffset();
    m_pGrid->removeFromParent();
    m_pGrid = nullptr;
  }
  const float W = win.width - kMenuPanelWidthF - 3 * m.x;
  const float H = win.height - 4 * m.y - 50;
  const int columns = bagColumns(W);
  const float cell = kPacketItemWidth;
  engine::Node* content = engine::Node::create();
  content->setTag(kGridContentTag);
  CGamePlay* play = CGamePlay::getInstance();
  Global* global = Global::sharedGlobal();
  const tables::PacketTable* groups = global ? global->m_pPacketTable.get() : nullptr;

  engine::Node* previousHeader = nullptr;
  float top = 0;
  for (int group : bagGroupsBottomUp()) {
    const std::vector<const DataContract::ItemInfo*> held = play->getItemsInSection(group);
    const int n = static_cast<int>(held.size());
    const int rows = bagRows(n, columns);
    // The header with the group's name.
    const tables::PacketTableRecord* title = groups ? tables::FindRecord(*groups, group) : nullptr;
    engine::LabelTTF* name =
        engine::LabelTTF::create(title ? title->Name.c_str() : "", getDefaultFont(), kHeaderFontSize);
    engine::Scale9Sprite* header = engine::Scale9Sprite::create(engine::Rect(40, 20, 20, 60), "worldboss/bg05.png");
    // An empty sprite stands in for a missing picture, as the header is needed in any case: it
    // carries the title, and the next section takes its position from it.
    if (!header) header = engine::Scale9Sprite::create();
    header->setOpacity(kHeaderOpacity);
    const float nameWidth = name ? name->getContentSize().width : 0;
    header->setContentSize(engine::Size(nameWidth + kHeaderPadding, kHeaderHeight));
    header->setAnchorPoint(engine::Point(0, 0));
    if (name) {
      name->setColor(kHeaderColour);
      name->enableStroke(kHeaderStroke, 1);
      name->setPosition(engine::Point((nameWidth + kHeaderPadding) / 2, kHeaderHeight / 2));
      header->addChild(name);
    }
    const float rowsHeight = static_cast<float>(rows) * cell;
    engine::Point headerAt;
    engine::Point frameAt;
    // The lowest section starts at the margin. With margins of 10 and rows 200 high, its header
    // stands at y 220 and its frame runs from 5 to 215, ending 5 below the header.
    if (!previousHeader) {
      headerAt = engine::Point(m.x, 2 * m.y + rowsHeight);
      frameAt = engine::Point(m.x / 2, m.y / 2);
    } else {
      // The header's anchor is its lower left corner, so its y plus its height is its upper edge.
      // Continuing the example, that edge is 268; with rows 100 high the next header stands at 388
      // and its frame runs from 273 to 383.
      const float prevTop = previousHeader->getPositionY() + kHeaderHeight;
      headerAt = engine::Point(m.x, prevTop + 2 * m.x + rowsHeight);
      frameAt = engine::Point(m.x - m.x / 2, prevTop + m.y / 2);
    }
    header->setPosition(headerAt);
    content->addChild(header, 1);
    // The frame round the group's items.
    if (engine::Scale9Sprite* frame =
            engine::Scale9Sprite::create(engine::Rect(10, 10, 80, 80), "CommonRes/bg08.png")) {
      frame->setOpacity(kFrameOpacity);
      frame->setContentSize(engine::Size(W - m.x, 10 + rowsHeight));
      frame->setAnchorPoint(engine::Point(0, 0));
      frame->setPosition(frameAt);
      content->addChild(frame, 0);
    }
    // The items.
    ScrollMenu* menu = ScrollMenu::create();
    menu->setTag(group);
    menu->setTouchPriority(kItemMenuPriority);
    menu->setPosition(engine::Point(0, 0));
    content->addChild(menu, 2);
    for (int i = 0; i < n; ++i) {
      const int id = static_cast<int>(held[static_cast<size_t>(i)]->typeid_());
      const uint32_t count = held[static_cast<size_t>(i)]->count();  // the server's unsigned counter
      const bool gem = group == kGemGroup;
      engine::MenuItemImage* button = createItemBtn(engine::Size(0, 0), id, gem ? kGemIconFlags : 0, -1);
      // A skipped item leaves its cell empty. The other buttons keep their index, so their tags
      // still match the section's order.
      if (!button) continue;
      button->setTag(i);
      button->setCallback([this](engine::Object* sender) { onMenu(sender); });
      button->setAnchorPoint(engine::Point(0.5f, 0.5f));
      // The remainder gives the column and the quotient the row, counted down from the header; the
      // width left over is split between both sides. With W 794 and 6 columns of 130, the spare 14
      // gives 7 a side, and item 8 falls in column 2 of row 1, at x 65 + 260 + 7 = 332.
      button->setPosition(engine::Point(
          headerAt.x + 65 + cell * static_cast<float>(i % columns) - m.x + (W - cell * static_cast<float>(columns)) / 2,
          headerAt.y - (65 + cell * static_cast<float>(i / columns) + m.x)));
      // The comparison is unsigned. As an int, 4294967295 would read as -1 and lose its label.
      if (count > 1) {
        if (engine::LabelBMFont* label = engine::LabelBMFont::create(std::to_string(count).c_str(), kCountFont)) {
          Layout(label, kAnchorBottomRight, button, kAnchorBottomRight, engine::Point(m.x + 2, m.y / 2), true);
          button->addChild(label);
        }
      }
      if (gem && gemCanCompose(id)) {
        if (SpineAnimation* arrow = SpineAnimation::create("jiantou.json", "actor/jiantou.atlas", nullptr)) {
          arrow->setAnimation(0, "animation", true);
          Layout(arrow, kAnchorRight, button, kAnchorRight, engine::Point(22, -5), true);
          button->addChild(arrow);
        }
      }
      menu->addChild(button);
    }
    previousHeader = header;
    top = headerAt.y + kHeaderHeight;
  }

  // Without any group, top is still 0 and the content is just one margin high.
  content->setContentSize(engine::Size(W, top + m.y));
  m_pGrid = engine::ScrollView::create(engine::Size(W, H + 10), content);
  m_pGrid->setDirection(engine::kScrollViewDirectionVertical);
  m_pGrid->setPosition(engine::Point(2 * m.x, 1.5f * m.y));
  addChild(m_pGrid, 2, kGridTag);
  const engine::Point minimum = m_pGrid->minContainerOffset();
  if (!m_bBuiltOnce) {
    // The first build opens at the top of the content, where the offset is at its minimum; offset
    // 0 shows the bottom.
    m_pGrid->setContentOffset(minimum);
    m_bBuiltOnce = true;
  } else {
    // The bag may have shrunk since the offset was kept. In a view 560 high, content going from
    // 1000 to 700 raises the minimum from -440 to -140, and the old -440 would show empty space
    // above the first section.
    m_pGrid->setContentOffset(engine::Point(kept.x, std::max(kept.y, minimum.y)));
  }
  guideAfterRefresh();
}

// Acts only while the composing guide stands at its bag step; otherwise a refresh leaves the guide
// alone.
void PacketLayer::guideAfterRefresh() {
  GuideService* guide = areaLinks().guide ? areaLinks().guide() : nullptr;
  if (!guide) return;
  const GuideDate& running = guide->getCurGuideDate();
  if (running.guideType != kComposeGuide || running.step != kComposeGuideBagStep) return;
  engine::Node* gems = m_pGrid ? m_pGrid->getContainer()->getChildByTag(kGemGroup) : nullptr;
  engine::Node* target = nullptr;
  const std::vector<const DataContract::ItemInfo*> held =
      gems ? CGamePlay::getInstance()->getItemsInSection(kGemGroup) : std::vector<const DataContract::ItemInfo*>();
  // Runs backwards without stopping at a hit, so the target ends as the composable gem with the
  // lowest index: with hits at 9, 5 and 2 it is 2.
  for (int i = static_cast<int>(held.size()) - 1; i >= 0; --i) {
    if (!gemCanCompose(static_cast<int>(held[static_cast<size_t>(i)]->typeid_()))) continue;
    engine::Node* button = gems->getChildByTag(i);
    if (!button) continue;
    // Scrolled until the item stands inside the view.
    for (int guard = 0; guard < 10000; ++guard) {
      const engine::Point world = button->getParent()->convertToWorldSpace(button->getPosition());
      const engine::Point offset = m_pGrid->getContentOffset();
      if (world.y > kGuideVisibleY || offset.y >= 0) break;
      m_pGrid->setContentOffset(engine::Point(offset.x, std::min(0.0f, offset.y + kGuideScrollStep)));
    }
    target = button;
  }
  // With no gem to point at, the guide is ended and does not wait on a missing button.
  if (!target) {
    guide->GuideEnd();
    return;
  }
  GuideDate next = guideArrowStep(running, target, engine::Point(-1, 0));
  next.step = kComposeGuideBagStep + 1;
  guide->GuideReset(engine::Director::sharedDirector()->getRunningScene(), target, next, false);
}

void PacketLayer::onMenu(engine::Object* sender) {
  auto* button = dynamic_cast<engine::Node*>(sender);
  if (!button || !button->getParent()) return;
  const int group = button->getParent()->getTag();
  const int index = button->getTag();
  // Removing the pop-up already open keeps at most one under this tag.
  if (engine::Node* open = getChildByTag(ItemOptLayer::kTag)) open->removeFromParent();
  ItemOptLayer* popup = ItemOptLayer::create();
  if (!popup) return;
  // The index is the item's place when the grid was built, but it is resolved against the bag at
  // the moment of the tap.
  popup->setItem(group, index, CGamePlay::getInstance()->getDataIndexByIdx(index, group));
  addChild(popup, ItemOptLayer::kZOrder, ItemOptLayer::kTag);
}
