/*
 * Builds a centred frame with a row of tabs and swaps in the page of the pressed one. init turns
 * m_tabIds into buttons tagged with their index and shows tab 0; a press goes through OnMenu to
 * showContent, which finds both the button and the layout file by that index. m_shown and m_page
 * hold the current choice and change in showContent alone.
 */
#include "GeneralActivityLayer.h"

#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "Layout.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"

namespace {

constexpr int kFrameDecoration = 12;
const engine::Size kFrameSize(700, 500);
const engine::Size kPageSize(200, 200);
const engine::Point kFirstTabInset(80, 40);
constexpr float kTabGap = 10;
constexpr int kTabPriority = -1000;

engine::Sprite* tabPicture(int id) { return engine::Sprite::create(dictionaryText(id).c_str()); }

}  // namespace

GeneralActivityLayer* GeneralActivityLayer::create() { return engine::createAutoreleased<GeneralActivityLayer>(); }

engine::Scene* GeneralActivityLayer::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (GeneralActivityLayer* layer = create()) scene->addChild(layer, 0, kSceneTag);
  return scene;
}

bool GeneralActivityLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  m_frame = createDecoBg(kFrameDecoration, kFrameSize);
  // Without the decoration a plain node of the same size takes its place, so tabs and pages still
  // have a parent to be placed in.
  if (!m_frame) m_frame = engine::Node::create();
  m_frame->setContentSize(kFrameSize);
  m_frame->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_frame->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(m_frame, -4);

  std::vector<engine::MenuItem*> items;
  engine::Node* previous = nullptr;
  for (size_t i = 0; i < m_tabIds.size(); ++i) {
    const int k = m_tabIds[i];
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(tabPicture(k), tabPicture(k + 1), tabPicture(k + 2));
    // A skipped tab leaves its index unused, so the tags of later tabs still match m_tabIds. As
    // previous stays too, the row closes up without a gap.
    if (!item) continue;
    item->setTag(static_cast<int>(i));
    item->setCallback([this](engine::Object* sender) { OnMenu(sender); });
    if (previous)
      Layout(item, kAnchorTopLeft, previous, kAnchorTopRight, engine::Point(kTabGap, 0), false);
    else
      Layout(item, kAnchorTopLeft, m_frame, kAnchorTopLeft, kFirstTabInset, true);
    items.push_back(item);
    previous = item;
  }
  // With no tab at all the layer still succeeds: m_menu stays null and m_shown stays -1.
  if (items.empty()) return true;
  m_menu = engine::Menu::create();
  for (engine::MenuItem* item : items) m_menu->addChild(item, 0, item->getTag());
  m_menu->setTouchPriority(kTabPriority);
  // The tabs were placed in the frame's coordinates, so their menu has to sit at the frame's
  // origin.
  m_menu->setPosition(engine::Point(0, 0));
  m_frame->addChild(m_menu);
  showContent(0);
  return true;
}

void GeneralActivityLayer::showContent(int index) {
  if (index == m_shown || index < 0 || index >= static_cast<int>(m_tabIds.size())) return;
  auto* button = m_menu ? dynamic_cast<engine::MenuItem*>(m_menu->getChildByTag(index)) : nullptr;
  // Checked before anything changes: an index whose button was skipped leaves the old page and its
  // mark in place.
  if (!button) return;
  if (m_shown >= 0)
    if (auto* old = dynamic_cast<engine::MenuItem*>(m_menu->getChildByTag(m_shown))) old->setEnabled(true);
  if (m_page) {
    m_page->removeFromParentAndCleanup(true);
    m_page = nullptr;
  }
  button->setEnabled(false);
  // Index 1 has tab id 20004, so its layout file is dictionary text 20007.
  m_page = ConfigurableNode::create(kPageSize, dictionaryText(m_tabIds[static_cast<size_t>(index)] + 3));
  if (m_page) {
    m_page->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_page->setPosition(engine::Point(kFrameSize.width / 2, kFrameSize.height / 2));
    m_frame->addChild(m_page);
  }
  m_shown = index;
}

void GeneralActivityLayer::OnMenu(engine::Object* sender) {
  if (auto* item = dynamic_cast<engine::Node*>(sender)) showContent(item->getTag());
}
