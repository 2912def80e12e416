// Test support of the activity screens: the core's player fixture against
// the loopback server (playtest::PlayServer) with the package's layouts and
// pictures on the search path, dictionary texts "#<id>" (with the format
// texts a test names), the stand-in screens of the other areas (this area's
// timed event screen is its own), and rows of the achievement, task and
// activity tables. Header-only; tests only; game thread.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "AchievementData.h"
#include "ActivityServices.h"
#include "ActivityTaskLayer.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "HintBox.h"
#include "NavigatorTestSupport.h"
#include "PlayTestSupport.h"
#include "ScreenCheck.h"
#include "TableTestUtil.h"
#include "base/FileUtils.h"
#include "node/Scene.h"

namespace acttest {

using tables::test::LoadRows;
using tables::test::Row;

// An AchievementTable row: type, goal and up to eight {id, count} rewards
// (the rest empty).
inline Row achievementRow(int id, int type, int reach, const std::vector<std::pair<int, int>>& rewards = {},
                          const std::string& describe = "", int delayEffect = 0) {
  Row row{{0, std::to_string(id)},
          {1, "ach" + std::to_string(id)},
          {17, std::to_string(reach)},
          {18, std::to_string(type)},
          {36, describe},
          {37, "achievement/achIcon.png"},
          {38, std::to_string(delayEffect)},
          {39, "1"}};
  for (int k = 0; k < 8; ++k) {
    const bool given = k < static_cast<int>(rewards.size());
    row[20 + 2 * k] = std::to_string(given ? rewards[k].first : -1);
    row[21 + 2 * k] = std::to_string(given ? rewards[k].second : 0);
  }
  return row;
}

inline DataContract::AchTraceItem trace(uint32_t id, uint32_t rate, uint32_t reach, bool taken = false) {
  DataContract::AchTraceItem item;
  item.set_achid(id);
  item.set_achrate(rate);
  item.set_achreachnum(reach);
  item.set_groupfinished(taken);
  return item;
}

inline DataContract::AchievementTraceList traceList(const std::vector<DataContract::AchTraceItem>& items) {
  DataContract::AchievementTraceList list;
  list.set_error(DataContract::ERR_OK);
  for (const auto& item : items) *list.add_achlist() = item;
  return list;
}

class ActivityServer : public playtest::PlayServer {
public:
  ActivityServer() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    setDictionaryLookup([this](int id) {
      auto it = dictionary.find(id);
      return it == dictionary.end() ? "#" + std::to_string(id) : it->second;
    });
    installActivityServices();
    // This area's own timed event screen is the real one, so the callers'
    // tests see the screen they opened.
    screens.nav.add(
        ScreenId::ActivityTask, [](const ScreenArgs& a) { return ActivityTaskLayer::showEvent(a.number); },
        recognise<ActivityTaskLayer>());
    CAchEffectManager::GetSingletonPtr()->reset();
    CAchievementData::GetSingletonPtr()->ApplyAchList(traceList({}));
    CAchievementData::GetSingletonPtr()->m_nRefreshState = CAchievementData::kIdle;
  }
  ~ActivityServer() {
    CAchEffectManager::GetSingletonPtr()->reset();
    CAchievementData::GetSingletonPtr()->ApplyAchList(traceList({}));
    CAchievementData::GetSingletonPtr()->m_nRefreshState = CAchievementData::kIdle;
    HintBox::destroySelf();
  }

  void achievements(const std::vector<Row>& rows) {
    global.m_pAchievementTable = LoadRows<tables::AchievementTable>(rows);
  }
  GameService& game() { return *server.GamePeer(0); }
  // The running scene's children of class T.
  template <class T>
  std::vector<T*> onScene() {
    std::vector<T*> out;
    for (engine::Node* child : driver.director()->getRunningScene()->getChildren())
      if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
    return out;
  }
  static std::string hint() { return HintBox::current() ? HintBox::current()->getHint() : ""; }
  // A finger's tap at the middle of `node` through the touch dispatcher;
  // false, without a touch, when that middle lies off the window.
  bool tapOn(const engine::Node* node) {
    if (!node) return false;
    const engine::Rect box = screenBox(node);
    const engine::Point at(box.getMidX(), box.getMidY());
    const engine::Size win = driver.director()->getWinSize();
    if (!engine::Rect(0, 0, win.width, win.height).containsPoint(at)) return false;
    driver.tap(at);
    return true;
  }
  // The node's whole box lies in the window.
  bool onWindow(const engine::Node* node) const {
    const engine::Size win = driver.director()->getWinSize();
    return node && boxWithin(screenBox(node), engine::Rect(0, 0, win.width, win.height));
  }
  bool sent(const std::string& method) const {
    return std::find(replies.begin(), replies.end(), method) != replies.end();
  }

  navtest::StandInScreens screens;
};

}  // namespace acttest
