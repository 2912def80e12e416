/*
 * Builds the arena scene, the fight record screen and a tappable video link as autoreleased nodes.
 * A link's text travels from create into the node, and a tap on its menu item reaches onTap, which
 * records the call with that text.
 */
#include "BattleScreens.h"

#include <algorithm>
#include <climits>

#include "FightResultLayer.h"
#include "Global.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "ScreenCalls.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"

int FightRankScene::m_eLayer = -1;

FightRankScene* FightRankScene::create(int flag) {
  return engine::createAutoreleasedWith<FightRankScene>([flag](FightRankScene* s) {
    // The qualified call runs the base scene's init directly, bypassing any override.
    if (!s->engine::Scene::init()) return false;
    s->m_flag = flag;
    return true;
  });
}

FightRankLayer* FightRankLayer::create() { return engine::createAutoreleased<FightRankLayer>(); }

void FightRankLayer::scheduleInfo(float) { recordScreenCall("FightRankLayer::scheduleInfo"); }

engine::Scene* FightRecordLayer::scene() {
  // The screen id is set before the nodes are made, so code that runs while they are built already
  // sees the new screen.
  Global::sharedGlobal()->m_nScreenId = static_cast<int>(ScreenId::FightRecord);
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<FightRecordLayer>(), 0, 1);
  NoticeLayer::AddTo(scene);
  return scene;
}

FightVideoNode* FightVideoNode::create(const std::string& link, const engine::FontDefinition& font) {
  // Callers must expect null for an empty link.
  if (link.empty()) return nullptr;
  return engine::createAutoreleasedWith<FightVideoNode>([&](FightVideoNode* node) {
    if (!node->engine::Node::init()) return false;
    node->m_link = link;
    // The brackets are for display only: "Duel:42" is shown as "[Duel:42]", while the stored link
    // stays bare for onTap.
    engine::LabelTTF* label = engine::LabelTTF::createWithFontDefinition(("[" + link + "]").c_str(), font);
    if (!label) return false;
    auto* item = engine::MenuItemLabel::create(label);
    // Not a retained target: the item is the node's own descendant.
    item->setCallback([node](engine::Object* sender) { node->onTap(sender); });
    engine::Menu* menu = engine::Menu::createWithItem(item);
    menu->setPosition(engine::Point(0, 0));
    node->setContentSize(label->getContentSize());
    node->addChild(menu);
    return true;
  });
}

void FightVideoNode::onTap(engine::Object*) { recordScreenCall("FightVideoNode::onTap " + m_link); }
