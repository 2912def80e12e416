/*
 * Fills the game-wide battle slots with the player's figures and opens the fight through the
 * navigator. The slots come either from the line-up or from a configuration text, and requestFight
 * only sets the current stage and opens the screen, so the slots have to be filled before it is
 * called. Pet figures are retained in a list here, because the slots are plain pointers; the
 * hero's figure is not in that list.
 */
#include "GuideBaseLayer.h"

#include <cstdlib>
#include <vector>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "DataContract1.pb.h"
#include "Global.h"
#include "Navigator.h"
#include "StringUtil.h"
#include "base/Log.h"
#include "node/Node.h"

namespace {

constexpr int kFighterTagBase = 100;
constexpr int kPlayerSlots = 6;

// The pets' figures of the last prepareFight: the battle slots do not hold
// them, so they are kept here until the next one.
std::vector<engine::Node*>& heldPetFigures() {
  static std::vector<engine::Node*> held;
  return held;
}

void clearPlayerSlots(Global* g) {
  for (int s = 0; s < kPlayerSlots; ++s) g->m_pFighters[s] = nullptr;
}

// The hero's figure in `slot`, tagged 100 + `tagNumber`; false without one.
bool placeHero(Global* g, int slot, int tagNumber) {
  engine::Node* hero = areaLinks().heroFighter();
  if (!hero || slot < 0 || slot >= kPlayerSlots) return false;
  hero->setTag(kFighterTagBase + tagNumber);
  g->m_pFighters[slot] = hero;
  return true;
}

}  // namespace

void GuideBaseLayer::requestFight(int dungeonId, int stageId, int stageGroup, bool) {
  Global* g = Global::sharedGlobal();
  g->m_nCurDungeonId = dungeonId;
  g->m_nCurStageId = stageId;
  g->m_nCurStageGroup = stageGroup;
  navigator().open(ScreenId::PrepareFightStart, {DataContract::BT_NORMAL, stageGroup, -1});
}

void GuideBaseLayer::prepareFight() {
  Global* g = Global::sharedGlobal();
  clearPlayerSlots(g);
  // The slots are cleared first, so that none still points at a figure released here.
  releaseHeldFigures();
  const DataContract::UserInfo& user = CGamePlay::getInstance()->m_userInfo;
  const int heroSlot = static_cast<int>(user.heroinfo().position()) / 2;
  placeHero(g, heroSlot, heroSlot);
  for (const auto& pet : user.petinfo()) {
    // Positions 10 and 11 give slot 5; from 12 on the pet is left out. The hero is placed before
    // the pets, so a pet with the same slot takes it over.
    const int slot = static_cast<int>(pet.position()) / 2;
    if (slot >= kPlayerSlots) continue;
    engine::Node* figure = areaLinks().petFighter(pet);
    if (!figure) continue;
    figure->retain();
    heldPetFigures().push_back(figure);
    figure->setTag(kFighterTagBase + slot);
    g->m_pFighters[slot] = figure;
  }
}

void GuideBaseLayer::releaseHeldFigures() {
  for (engine::Node* figure : heldPetFigures()) figure->release();
  heldPetFigures().clear();
}

bool GuideBaseLayer::requestFirstFight(const std::string& text, bool flag) {
  const std::vector<std::string> parts = split(text, ',');
  // The highest index read below is 8, so a shorter list would be read past its end.
  if (parts.size() < kFirstFightParts) {
    engine::logMessage("first fight: configuration %d holds %zu parts, not %d; no fight", kFirstFightConfig,
                       parts.size(), kFirstFightParts);
    return false;
  }
  Global* g = Global::sharedGlobal();
  clearPlayerSlots(g);
  // The hero goes to slot 0 whatever the text says; a first part of 3 only makes the tag 103.
  placeHero(g, 0, std::atoi(parts[0].c_str()));
  requestFight(std::atoi(parts[6].c_str()), std::atoi(parts[7].c_str()), std::atoi(parts[8].c_str()), flag);
  return true;
}
