// The ranking push over the areas: a shown arena scene of the battle area
// refreshes its ranking or the social area's enemies list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleScreens.h"
#include "Global.h"
#include "NetworkManager.h"
#include "ScreenCalls.h"
#include "SocialScreens.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

// After a ranking push the cues are fetched from the server; a shown arena
// scene refreshes its enemies list (layer kind 2) or its ranking (kind 0),
// and nothing else is touched.
TEST(PvPRankingRefresh, RefreshesTheArenaLayerThatIsShown) {
  struct Case {
    const char* what;
    bool arena;
    int layer;
    std::vector<std::string> calls;
  } cases[] = {
      {"another scene", false, 0, {"CGameCue::PushCueFromServer"}},
      {"arena ranking", true, 0, {"CGameCue::PushCueFromServer", "FightRankLayer::scheduleInfo"}},
      {"enemies list", true, 2, {"CGameCue::PushCueFromServer", "SocialLayer::getRevengeListFromServer"}},
      {"no layer kind", true, -1, {"CGameCue::PushCueFromServer"}},
  };
  engine::TestDriver driver;
  NetworkManager network;
  Global global(network);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Scene* scene = c.arena ? FightRankScene::create(1) : engine::Scene::create();
    scene->addChild(FightRankLayer::create());
    scene->addChild(engine::createAutoreleased<SocialLayer>());
    driver.director()->replaceScene(scene);
    driver.frame();
    FightRankScene::m_eLayer = c.layer;
    screenCalls().clear();
    global.TryRefreshPvPRanking();
    EXPECT_EQ(screenCalls(), c.calls);
  }
  FightRankScene::m_eLayer = -1;
  screenCalls().clear();
}
