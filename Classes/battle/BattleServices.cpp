#include "BattleServices.h"

#include "BattleScreens.h"
#include "BattleService.h"
#include "CGamePlay.h"
#include "Character.h"
#include "LogoutResets.h"
#include "PrepareFightLayer.h"
#include "SocialService.h"
#include "director/Director.h"

namespace {

// The arena's layer kinds that ask again on a ranking push.
constexpr int kArenaRanking = 0;
constexpr int kArenaEnemies = 2;

class BattleScreensService : public BattleService {
public:
  void refreshArena() override {
    auto* arena = dynamic_cast<FightRankScene*>(engine::Director::sharedDirector()->getRunningScene());
    if (!arena) return;
    if (FightRankScene::m_eLayer == kArenaEnemies) {
      socialService().refreshRevengeList(arena);
    } else if (FightRankScene::m_eLayer == kArenaRanking) {
      for (engine::Node* child : arena->getChildren()) {
        if (auto* ranking = dynamic_cast<FightRankLayer*>(child)) {
          ranking->scheduleInfo(0);
          return;
        }
      }
    }
  }
  engine::Node* createFigure(int characterId) override { return Character::create(characterId); }
  engine::Node* heroFigure() override { return CGamePlay::getInstance()->getHeroModel(); }
  void releaseHeroFigure() override {
    CGamePlay* play = CGamePlay::getInstance();
    if (!play->m_pHeroModel) return;
    play->m_pHeroModel->release();
    play->m_pHeroModel = nullptr;
  }
};

}  // namespace

void installBattleServices() {
  static BattleScreensService service;
  installBattleService(&service);
  LogoutResets& resets = logoutResets();
  resets.set(LogoutStep::ArenaLayer, [] { FightRankScene::m_eLayer = -1; });
  resets.set(LogoutStep::PrepareFight, [] {
    PrepareFightLayer::m_AllowRemindTimes = 1;
    PrepareFightLayer::m_bEnterFight = false;
  });
}
