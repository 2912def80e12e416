/*
 * Gives the activity screens their drawing and lookup steps without keeping state: each call reads
 * the running scene, the configuration, the hero or the loaded tables afresh. Controls are found
 * by name in a layout and checked for their type before use, so a missing layout or control makes
 * a setter do nothing. takeBackKeyPress alone leaves work behind, a blocker on the scene that its
 * own action lifts again.
 */
#include "ActivityViews.h"

#include <cstdlib>

#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "GameTables.h"
#include "Global.h"
#include "StringUtil.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace actview {

engine::Sprite* tintedBackdrop() {
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  engine::Sprite* backdrop = running ? blur(running, 0) : nullptr;
  if (backdrop) {
    const engine::Size win = engine::Director::sharedDirector()->getWinSize();
    backdrop->setColor(engine::Color3B(170, 170, 170));
    backdrop->setPosition(engine::Point(win.width / 2, win.height / 2));
  }
  return backdrop;
}

void setPicture(engine::Sprite* sprite, const std::string& file, bool keepSize) {
  if (!sprite || file.empty()) return;
  // Size, anchor and position are read first because initWithFile sets the sprite up anew.
  const engine::Size before = sprite->getContentSize();
  const engine::Point anchor = sprite->getAnchorPoint();
  const engine::Point position = sprite->getPosition();
  if (!sprite->initWithFile(file.c_str())) return;
  sprite->setAnchorPoint(anchor);
  sprite->setPosition(position);
  const engine::Size after = sprite->getContentSize();
  // A former size of 100 by 50 with a picture of 200 by 200 gives the scales 0.5 and 0.25. A side
  // of 0 on either one leaves the scale alone and keeps the division from zero.
  if (keepSize && after.width > 0 && after.height > 0 && before.width > 0 && before.height > 0) {
    sprite->setScaleX(before.width / after.width);
    sprite->setScaleY(before.height / after.height);
  }
}

void setText(ConfigurableNode* layout, const std::string& name, const std::string& text) {
  engine::Node* control = layout ? layout->findControl(name) : nullptr;
  if (auto* ttf = dynamic_cast<engine::LabelTTF*>(control))
    ttf->setString(text.c_str());
  else if (auto* bm = dynamic_cast<engine::LabelBMFont*>(control))
    bm->setString(text.c_str());
}

void setVisible(ConfigurableNode* layout, const std::string& name, bool visible) {
  if (engine::Node* control = layout ? layout->findControl(name) : nullptr) control->setVisible(visible);
}

// Only the leading number is read, so "100;101" gives 100, and a text without one gives 0.
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }

int heroLevel() { return static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().level()); }

MyServerProxy* server() { return Global::sharedGlobal()->m_pServerProxy.get(); }

const tables::AchievementTableRecord* achievementRow(int id) {
  const auto& table = Global::sharedGlobal()->m_pAchievementTable;
  return table ? tables::FindRecord(*table, id) : nullptr;
}

const tables::ActivityTableRecord* activityRow(int id) { return findRow(GameTables::current().activities, id); }

// The seconds come from the server clock but the zone is the device's, so the day changes at the
// player's local midnight.
int serverWeekday() {
  const time_t now = static_cast<time_t>(Global::sharedGlobal()->m_nServerTime);
  struct tm local {};
  localtime_r(&now, &local);
  return local.tm_wday;
}

bool weekdayListed(const std::string& days, int weekday) {
  // Empty parts are skipped because atoi reads them as 0, which would make a list such as "1;;3"
  // include Sunday.
  for (const std::string& part : split(days, ';'))
    if (!part.empty() && std::atoi(part.c_str()) == weekday) return true;
  return false;
}

void takeBackKeyPress() {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  // A blocker that is already up does the same work and belongs to whoever put it there, so it
  // gets no second lifting action.
  if (!scene || scene->getTemporaryBlockingLayer()) return;
  BlockingLayerHelper::addTemporaryBlockingLayer();
  engine::Layer* blocker = scene->getTemporaryBlockingLayer();
  if (!blocker) return;
  // The action goes with the blocker, so it never outlives what it lifts;
  // a blocker put up by someone else meanwhile stays.
  blocker->runAction(engine::Sequence::create({engine::DelayTime::create(0), engine::CallFunc::create([blocker] {
                                                 engine::Scene* running =
                                                     engine::Director::sharedDirector()->getRunningScene();
                                                 if (running && running->getTemporaryBlockingLayer() == blocker)
                                                   BlockingLayerHelper().removeTemporaryBlockingLayer();
                                               })}));
}

}  // namespace actview
