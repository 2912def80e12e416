/*
 * Builds the bars over a fighter and finds them again by tag. The hit-point bar hangs on the
 * figure's animation, and the delta bar, role icon and rage gauge hang on that bar, so they move
 * and go with it. The figure's height, profession, unit type and rage are read once while
 * building, so they must be set beforehand.
 */
#include "FightBars.h"

#include <string>

#include "CCProgerssBar.h"
#include "CGamePlay.h"
#include "Character.h"
#include "Layout.h"
#include "RageBar.h"
#include "sprite/Sprite.h"

namespace fightbars {

namespace {

// Anchor codes passed to Layout: a point of the placed node is laid on a point of the bar.
enum Anchor { kTopLeft = 0, kBottomLeft = 2, kLeft = 5, kRight = 7 };

// Indexed by profession; the range check in createHpBarForCharacter must match its length.
const char* const kRoleIcons[] = {"CommonRes/phy_dps-x.png",    "CommonRes/phy_tank-x.png",
                                  "CommonRes/magic_dps-x.png",  "CommonRes/magic_control-x.png",
                                  "CommonRes/fairy_heal-x.png", "CommonRes/fairy_dps-x.png"};

}  // namespace

// 2500 of 10000 gives 0.25, 12000 of 10000 is held at 1 and -5 of 10 at 0. The early return avoids
// dividing by zero.
float hpShare(long long hp, long long maxHp) {
  if (maxHp <= 0) return 0;
  const double share = static_cast<double>(hp) / static_cast<double>(maxHp);
  return share < 0 ? 0.f : share > 1 ? 1.f : static_cast<float>(share);
}

CCProgerssBar* hpBarOf(Character* figure) {
  SpineAnimation* animation = figure ? figure->GetSpineAnimation() : nullptr;
  return animation ? dynamic_cast<CCProgerssBar*>(animation->getChildByTag(kHpBarTag)) : nullptr;
}

CCProgerssBar* createHpBarForCharacter(int team, Character* figure, bool worldBossBattle) {
  SpineAnimation* animation = figure ? figure->GetSpineAnimation() : nullptr;
  if (!animation) return nullptr;
  const char* image = "FightLayer/HPBar.png";
  const char* delta = "FightLayer/HPBarDelta.png";
  if (team != kEnemyTeam) {
    const uint64_t hero = CGamePlay::getInstance()->m_userInfo.heroinfo().id();
    const bool otherPlayer = figure->unitType == DataContract::UT_PLAYER && figure->m_creatureInfo.id() != hero;
    // A player on this side counts as the own hero only if the ids match; a stuntman gets the
    // minion images whatever its id.
    if (otherPlayer || figure->unitType == DataContract::UT_STUNTMAN) {
      image = "FightLayer/HPBarMinion.png";
      delta = "FightLayer/HPBarDeltaMinion.png";
    } else {
      image = "FightLayer/HPBarMe.png";
      delta = "FightLayer/HPBarDeltaMe.png";
    }
  }
  CCProgerssBar* bar = CCProgerssBar::create(image, 16, "FightLayer/HPBarBG.png");
  CCProgerssBar* deltaBar = CCProgerssBar::create(delta, 16, nullptr);
  // Checked before anything is attached, so a failure leaves the figure unchanged.
  if (!bar || !deltaBar) return nullptr;
  bar->setAnchorPoint(engine::Point(0.5f, 0));
  bar->updatePercent(1);
  bar->setPosition(engine::Point(0, static_cast<float>(figure->height + 20)));
  animation->addChild(bar, 1, kHpBarTag);
  const engine::Size size = bar->getContentSize();
  deltaBar->setAnchorPoint(engine::Point(0.5f, 0.5f));
  deltaBar->setPosition(engine::Point(size.width / 2, size.height / 2));
  deltaBar->setOpacity(180);
  deltaBar->updatePercent(1);
  // Order -1 draws the delta behind the bar's own content.
  bar->addChild(deltaBar, -1, kHpDeltaTag);

  if (worldBossBattle && team == kEnemyTeam) {
    const DataContract::WorldBoss& boss = CGamePlay::getInstance()->m_worldBoss.info();
    bar->updatePercent(hpShare(boss.hp(), boss.maxhp()));
    deltaBar->updatePercent(hpShare(boss.hp(), boss.maxhp()));
    // The figure takes the record's hit points as they are, not held to the maximum as the share
    // is.
    figure->hp = static_cast<int>(boss.hp());
  }

  if (figure->profession >= 0 && figure->profession < 6) {
    if (engine::Sprite* icon = engine::Sprite::create(kRoleIcons[figure->profession])) {
      bar->addChild(icon);
      Layout(icon, kRight, bar, kLeft, engine::Point(0, 0), true);
    }
  }
  if (RageBar* rage = RageBar::create()) {
    bar->addChild(rage, 100);
    Layout(rage, kTopLeft, bar, kBottomLeft, engine::Point(0, 0), true);
    // The width is cut to whole units first.
    rage->setMinWidth(static_cast<float>(static_cast<int>(size.width)));
    rage->setMaximum(figure->maxRage);
    rage->setValue(figure->rage);
    figure->rageBar = rage;
  }
  return bar;
}

}  // namespace fightbars
