// The rules of the marriage proposal and the love tree, free of the panels:
// the rings offered, where the ring cells stand, the intimacy bar's fill,
// the buff an intimacy unlocks, the love tree's gift slots and pictures.
// Plain functions; any thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Item ids of configuration text "id;id;id"; entries that are not numbers
// are left out.
std::vector<int> ringList(const std::string& config);

// The x offset of ring cell `index` (from 0) against the bottom centre of
// the panel: one cell width plus the margin per place, cell 1 centred.
float ringCellOffset(int index, float cellWidth, float marginX);

// The full intimacy bar.
constexpr float kFullIntimacy = 120;
// The bar's fill for an intimacy: intimacy / 120, within 0 and 1.
float intimacyFraction(int intimacy);
// The couple's intimacy: the smaller of the two.
int coupleIntimacy(int husband, int wife);

// The buff of configuration text "intimacy:buff;intimacy:buff" whose
// intimacy is exactly `intimacy`, the first listed; -1 for none.
int intimacyBuff(const std::string& config, int intimacy);

// Gift slots 0 to slots / 2 - 1 are the husband's, the rest the wife's.
bool husbandSlot(int slot, int slots);
// A player picks the gifts of his own side only.
bool mayPick(bool playerFemale, int slot, int slots);
// The gift's picture, and its looping animation on the player's own side
// ("" on the other side).
std::string giftImage(int slot, int slots, bool advanced);
std::string giftAnimation(int slot, int slots, bool advanced, bool playerFemale);

// The waterings still needed to mature (never below 0).
int waterings(int needed, int progress);
