/*
 * Builds the scrolling backdrop of a battle and moves it as the fight advances. initBG works out
 * the image names, lays the tile pairs, counts the waves and hangs the decorations; the tiles must
 * come first, because addDecorations finds its parents by tag. moveBGImpl later finds the tiles by
 * the same tags, while m_scrolling supplies the decorations that stand directly on the battle
 * layer. showRoundInfo depends on the wave count from initBG and on the wave index, which the
 * owner advances through setWaveIndex.
 */
#include "FightScenery.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "BattleGold.h"
#include "Character.h"
#include "CustomActions.h"
#include "FightPositions.h"
#include "GameTables.h"
#include "Global.h"
#include "MinionGuadian.h"
#include "SpineAnimation.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Log.h"
#include "base/Random.h"
#include "director/Director.h"
#include "node/Node.h"
#include "sprite/Sprite.h"

namespace {

constexpr int kFarZ = -1;
constexpr int kGroundZ = 10;
constexpr int kFrontZ = 2101;
constexpr int kBehindFightersZ = 1990;
constexpr float kWrap = 2048;

engine::Size window() { return engine::Director::sharedDirector()->getWinSize(); }

// Gives null for an empty name or an image that cannot be created, and the callers then treat the
// layer as absent. The anchor is the lower left corner, so a neighbour's x is this tile's x plus
// its scaled width.
engine::Sprite* tile(engine::Node* layer, const std::string& image, const engine::Point& at, int z, int tag,
                     float scale) {
  if (image.empty()) return nullptr;
  engine::Sprite* sprite = engine::Sprite::create(image.c_str());
  if (!sprite) return nullptr;
  sprite->setAnchorPoint(engine::Point(0, 0));
  sprite->setScale(scale);
  sprite->setPosition(at);
  layer->addChild(sprite, z, tag);
  return sprite;
}

// A scroll of `distance` points kept within one wrap of two tiles, sign kept.
int wrapped(double distance) { return static_cast<int>(std::fmod(distance, static_cast<double>(kWrap))); }

}  // namespace

void FightScenery::initBG(int dungeonId, int stageId, float randomFraction) {
  const engine::Size w = window();
  m_scale = w.height / 384;
  const float s = m_scale;
  for (std::string& name : m_images) name.clear();
  const GameTables& t = GameTables::current();
  if (const auto* dungeon = findRow(t.dungeons, dungeonId))
    for (int i : {0, 2, 3}) m_images[i] = dungeon->BGImages[static_cast<size_t>(i)];
  const auto* stage = findRow(t.stages, stageId);
  if (stage)
    for (int i : {0, 2, 3})
      if (!stage->BGImages[static_cast<size_t>(i)].empty()) m_images[i] = stage->BGImages[static_cast<size_t>(i)];

  // These x values are provisional. The moveBGImpl call that ends initBG sets the right tile
  // kTileWidth x scale from the left one, even when it scrolls by zero steps, so a missing front
  // layer, with width 0, does not leave the far tiles stacked.
  engine::Sprite* front = tile(m_layer, m_images[2], engine::Point(2, 0), kFrontZ, kFrontTag, s);
  const float frontWidth = front ? front->getContentSize().width * s : 0;
  tile(m_layer, m_images[2], engine::Point(frontWidth, 0), kFrontZ, kFrontTag + 1, s);
  if (engine::Sprite* far = tile(m_layer, m_images[0], engine::Point(0, 0), kFarZ, kFarTag, s)) {
    const float y = w.height - far->getContentSize().height * s;
    far->setPosition(engine::Point(0, y));
    // The second far tile follows the front layer's width.
    tile(m_layer, m_images[0], engine::Point(frontWidth, y), kFarZ, kFarTag + 1, s);
  }
  if (engine::Sprite* ground = tile(m_layer, m_images[3], engine::Point(0, 0), kGroundZ, kGroundTag, s))
    tile(m_layer, m_images[3], engine::Point(ground->getContentSize().width * s, 0), kGroundZ, kGroundTag + 1, s);

  m_waveCount = 0;
  // An entry of -1 is an unused slot and adds no wave; without a stage row the count stays 0.
  if (stage)
    for (int battle : stage->Battles)
      if (battle != -1) ++m_waveCount;
  m_waveIndex = 1;

  m_scrolling.clear();
  addDecorations(0);
  addDecorations(1);

  const float config = static_cast<float>(std::atof(t.configText(1057).c_str()));
  moveBGImpl(static_cast<int>(randomFraction * config * 16), 1.0f, {});
}

void FightScenery::addGuardian(SpineAnimation* decoration, const tables::MinionTableRecord& row) {
  MinionGuadian* guardian = MinionGuadian::create(row.Id);
  if (!guardian) return;
  guardian->setAnchorPoint(engine::Point(0.5f, 0));
  guardian->setContentSize(engine::Size(row.TouchAreaWidth, row.TouchAreaHeight));
  guardian->setPosition(engine::Point(0, 0));
  // A copy: the guardian may outlive this scenery by a moment.
  const std::function<void(int)> toHud = onMinionGold;
  // The row is looked up again by id at the moment of the tap, so the callback holds no reference
  // to it, and a row that has gone by then gives no gold. The amount reported is the one takeGold
  // returns, not the one tapGold worked out.
  guardian->setCallback([toHud](MinionGuadian* g, int id) {
    const auto& table = Global::sharedGlobal()->m_pMinionTable;
    if (!table) return;
    auto it = table->records.find(id);
    if (it == table->records.end()) return;
    const GameTables& t = GameTables::current();
    const int shares = std::atoi(t.configText(battlegold::kTapGoldShares).c_str());
    const float spread = static_cast<float>(std::atof(t.configText(battlegold::kTapGoldSpread).c_str()));
    const int sign = engine::random48() % 2 == 0 ? 1 : -1;
    const int gold = g->takeGold(
        battlegold::tapGold(it->second->TotalGold, shares, spread, engine::random0To1(), sign, g->remainingGold()));
    if (gold > 0 && toHud) toHud(gold);
  });
  decoration->addChild(guardian);
}

void FightScenery::addDecorations(int j) {
  Global* g = Global::sharedGlobal();
  if (!g->m_pMinionTable) return;
  const float s = m_scale;
  const engine::Size w = window();
  const float zStep = w.height * 150 / 768 / 10;
  for (const auto& entry : g->m_pMinionTable->records) {
    // A named reference, not a structured binding: the move lambda below
    // captures it, which C++17 allows only for variables.
    const auto& row = entry.second;
    // An empty BGImages must be skipped before the comparison below, since it would equal the name
    // of a layer without an image.
    if (row->Json.empty() || row->BGImages.empty()) continue;
    if (row->BGImages != m_images[0] && row->BGImages != m_images[2] && row->BGImages != m_images[3]) continue;
    engine::Node* parent = nullptr;
    // Parent 2 puts the decoration on front tile j and 0 on far tile j, where it rides along with
    // the tile; 3 puts it on the battle layer itself. Other values are skipped, as is a tile that
    // was not created.
    if (row->Parent == 2)
      parent = m_layer->getChildByTag(kFrontTag + j);
    else if (row->Parent == 0)
      parent = m_layer->getChildByTag(kFarTag + j);
    else if (row->Parent != 3)
      continue;
    if (row->Parent != 3 && !parent) continue;
    SpineAnimation* a = SpineAnimation::create(row->Json.c_str(), row->Atlas.c_str(), "");
    if (!a) {
      engine::logMessage("%s function:%s line:%d", "FightScenery", "addDecorations", __LINE__);
      continue;
    }
    a->PlayAnimation("animation", true);
    addGuardian(a, *row);
    // Table coordinates are halved. On a tile they need no screen scale, because the tile's own
    // scale applies to its children; among the fighters it is multiplied in below: X 1200 at 1.667
    // gives 1000 for copy 0 and (2048 + 1200) x 1.667 / 2 = 2707 for copy 1.
    const engine::Point home(static_cast<float>(row->X) / 2, static_cast<float>(row->Y) / 2);
    const bool amongFighters = row->Parent == 3;
    if (amongFighters) {
      a->setScale(row->Scale);
      a->setPosition(engine::Point((static_cast<float>(j) * kWrap + static_cast<float>(row->X)) * s / 2,
                                   static_cast<float>(row->Y) * s / 2));
      // A row whose stored Y lies more than 25 above position 0 goes behind the fighters.
      // Otherwise its height on screen picks the depth: Y 90 at scale 1.667 stands at 75.
      const int z = static_cast<float>(row->Y) > fightpos::pointOf(0, w).y + 25
                        ? kBehindFightersZ
                        : fightpos::minionZorderOf(static_cast<float>(row->Y) * s / 2, w);
      m_layer->addChild(a, z);
      m_scrolling.push_back(a);
    } else {
      a->setScale(row->Scale / 2);
      a->setPosition(home);
      parent->addChild(a, row->ZOrder);
    }
    const engine::Point delta(row->DeltaX / 2, row->DeltaY / 2);
    auto move = [&](const engine::Point& d) -> engine::FiniteTimeAction* {
      if (amongFighters) return CCMoveByZ::create(row->Time, d, zStep, 0.003f);
      return engine::MoveBy::create(row->Time, d);
    };
    if (row->PathType == 1) {
      a->runAction(engine::RepeatForever::create(engine::Sequence::create(
          {move(delta), engine::FlipX::create(true), move(delta * -1), engine::FlipX::create(false)})));
    } else if (row->PathType == 2) {
      const engine::Point start = a->getPosition();
      // One way only: for a Time of 4 it fades in for 0.2, stays for 3.6 and fades out for 0.2
      // while moving, then jumps back hidden and waits 2 before it shows again.
      a->runAction(engine::RepeatForever::create(engine::Sequence::create(
          {engine::Spawn::create({move(delta), engine::Sequence::create({engine::FadeIn::create(row->Time * 0.05f),
                                                                         engine::DelayTime::create(row->Time * 0.9f),
                                                                         engine::FadeOut::create(row->Time * 0.05f)})}),
           engine::Hide::create(), engine::Place::create(start), engine::DelayTime::create(row->Time * 0.5f),
           engine::Show::create()})));
    }
  }
}

void FightScenery::moveBGImpl(int steps, float timeScale, const std::vector<Character*>& enemies) {
  const float s = m_scale;
  const float width = kTileWidth * s;
  const int pairs[3][2] = {{kFrontTag, 3}, {kGroundTag, 2}, {kFarTag, 1}};
  for (const auto& pair : pairs) {
    engine::Node* a = m_layer->getChildByTag(pair[0]);
    engine::Node* b = m_layer->getChildByTag(pair[0] + 1);
    if (!a || !b) continue;
    // The product is formed in double and reduced before the cast, so a large count does not
    // overflow the int: 1000 steps at time scale 2 give -10000 for the far layer, which becomes
    // -1808.
    const int d = wrapped(-5.0 * pair[1] * steps * timeScale);
    for (engine::Node* n : {a, b}) {
      n->setPosition(n->getPosition() + engine::Point(static_cast<float>(d), 0));
      if (n->getPosition().x < -width) n->setPosition(n->getPosition() + engine::Point(2 * width, 0));
    }
    // Either tile may lead after a wrap, so the left one is taken as the reference and the other
    // is set exactly one width to its right, which keeps rounding from opening a gap.
    engine::Node* left = a->getPosition().x <= b->getPosition().x ? a : b;
    engine::Node* right = left == a ? b : a;
    right->setPosition(engine::Point(left->getPosition().x + width, right->getPosition().y));
  }
  // The same distance as the ground layer's 5 x 2, so decorations and enemies keep pace with the
  // ground.
  const int d = wrapped(-10.0 * steps * timeScale);
  for (SpineAnimation* deco : m_scrolling) {
    deco->setPosition(deco->getPosition() + engine::Point(static_cast<float>(d), 0));
    if (deco->getPosition().x < -width) deco->setPosition(deco->getPosition() + engine::Point(2 * width, 0));
  }
  for (Character* enemy : enemies)
    if (enemy && enemy->GetSpineAnimation())
      enemy->GetSpineAnimation()->setPosition(enemy->GetSpineAnimation()->getPosition() +
                                              engine::Point(static_cast<float>(d), 0));
}

void FightScenery::showRoundInfo(int battleType, bool namedBoss) {
  const char* skeleton = nullptr;
  const char* atlas = "actor/boci.atlas";
  std::string animation;
  switch (battleType) {
    case DataContract::BT_NORMAL:
    case DataContract::BT_BOSS:
    case DataContract::BT_ACTIVITY:
    case DataContract::BT_QIBAOTOWER:
      // The boss banner waits for the last wave; before that a named boss battle shows count and
      // index, such as 2-1 for the first of two waves.
      if (namedBoss && m_waveIndex >= m_waveCount) {
        skeleton = "boss.json";
        animation = "boss";
      } else {
        skeleton = "boci.json";
        animation = std::to_string(m_waveCount) + "-" + std::to_string(m_waveIndex);
      }
      break;
    case DataContract::BT_PVP:
    case DataContract::BT_RECORD:
      skeleton = "start.json";
      atlas = "actor/start.atlas";
      animation = "boss";
      break;
    default: return;
  }
  SpineAnimation* banner = SpineAnimation::create(skeleton, atlas, "");
  if (!banner) {
    engine::logMessage("%s function:%s line:%d", "FightScenery", "showRoundInfo", __LINE__);
    return;
  }
  const float length = banner->getAnimationLength(animation);
  // Tested before addChild, so a skeleton without this animation does not reach the layer.
  if (!banner->setAnimation(0, animation, false)) {
    engine::logMessage("%s function:%s line:%d", "FightScenery", "showRoundInfo", __LINE__);
    return;
  }
  const engine::Size w = window();
  banner->setPosition(engine::Point(w.width / 2, w.height / 2));
  m_layer->addChild(banner, kBannerZ);
  banner->runAction(engine::Sequence::create({engine::DelayTime::create(length), engine::RemoveSelf::create()}));
}
