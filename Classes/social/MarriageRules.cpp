/*
 * Turns configuration strings and slot numbers into the values and picture names of the marriage
 * panels, keeping no state between calls. Both config readers drop the entries that the shared
 * number check refuses, so a bad entry does not spoil its neighbours. The gift functions take
 * their side from husbandSlot, so changing that split moves pictures, animations and picking
 * rights together.
 */
#include "MarriageRules.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// Accepts text only if strtol consumes it to the end: "12x" is refused and leaves value untouched.
bool number(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

std::vector<int> ringList(const std::string& config) {
  std::vector<int> rings;
  std::stringstream in(config);
  std::string entry;
  int id = 0;
  while (std::getline(in, entry, ';'))
    if (number(entry, id)) rings.push_back(id);
  return rings;
}

float ringCellOffset(int index, float cellWidth, float marginX) {
  return static_cast<float>(index - 1) * (cellWidth + marginX);
}

float intimacyFraction(int intimacy) {
  return std::min(1.0f, std::max(0.0f, static_cast<float>(intimacy) / kFullIntimacy));
}

int coupleIntimacy(int husband, int wife) { return std::min(husband, wife); }

int intimacyBuff(const std::string& config, int intimacy) {
  std::stringstream in(config);
  std::string entry;
  while (std::getline(in, entry, ';')) {
    const size_t colon = entry.find(':');
    int value = 0, buff = 0;
    if (colon == std::string::npos || !number(entry.substr(0, colon), value) || !number(entry.substr(colon + 1), buff))
      continue;
    if (value == intimacy) return buff;
  }
  return -1;
}

// Integer division leaves the odd slot to the wife: of 5 slots, 0 and 1 are the husband's.
bool husbandSlot(int slot, int slots) { return slot < slots / 2; }

bool mayPick(bool playerFemale, int slot, int slots) { return husbandSlot(slot, slots) != playerFemale; }

std::string giftImage(int slot, int slots, bool advanced) {
  const bool boy = husbandSlot(slot, slots);
  return std::string("social_layer/gift") + (advanced ? "2" : "") + (boy ? "_boy" : "_girl") + ".png";
}

std::string giftAnimation(int slot, int slots, bool advanced, bool playerFemale) {
  const bool boy = husbandSlot(slot, slots);
  // Exact opposite of mayPick, so a gift moves only where the player may pick it.
  if (boy == playerFemale) return std::string();
  if (boy) return advanced ? "boy2.json" : "boy.json";
  return advanced ? "girl2.json" : "girl_normal.json";
}

int waterings(int needed, int progress) { return std::max(0, needed - progress); }
