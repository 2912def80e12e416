/*
 * Decides which gems suit a piece, what stops an enhancement and what a step costs, and turns ids
 * into display texts through the game tables. Nothing is stored between calls, so a result depends
 * on the arguments and the tables loaded at that moment. The gem list reuses the fit test for each
 * row, and missing rows give empty results instead of errors.
 */
#include "EquipRules.h"

#include <algorithm>

#include "DictionaryText.h"
#include "GameTables.h"
#include "Global.h"
#include "StringUtil.h"

namespace {

// Indexed by mask bit: entry 0 titles bit 0, the bit gemFits tests for equipment type 1.
constexpr int kTypeTitles[] = {2209, 2210, 2211, 2212};
constexpr int kNoBuff = -1;

}  // namespace

std::vector<std::string> getGemBufDes(int gemId) {
  std::vector<std::string> texts;
  if (gemId <= 0) return texts;
  const auto* row = findRow(GameTables::current().items, gemId);
  if (!row) return texts;
  Global* global = Global::sharedGlobal();
  if (!global) return texts;
  for (int buff : row->BuffId) {
    if (buff == kNoBuff) continue;
    const auto* effect = findRow(global->m_pSimpleBuffTable, buff);
    if (effect && !effect->Desc.empty()) texts.push_back(effect->Desc);
  }
  return texts;
}

namespace equiprules {

bool gemFits(int mask, int equipType) {
  if (equipType == 0) return true;
  // The bounds keep the shift below between 0 and 30, inside the width of an int.
  if (equipType < 1 || equipType > 31) return false;
  // Mask 0b1010 with type 2 shifts by 1 to 0b101, whose low bit is set, so the gem fits.
  return (mask >> (equipType - 1)) & 1;
}

std::string gemFitText(int gemId) {
  const auto* row = findRow(GameTables::current().items, gemId);
  if (!row) return std::string();
  std::string titles;
  for (int bit = 0; bit < 4; ++bit) {
    if (!((row->EquipType >> bit) & 1)) continue;
    if (!titles.empty()) titles += "/";
    titles += dictionaryText(kTypeTitles[bit]);
  }
  return titles.empty() ? titles : "(" + titles + ")";
}

std::vector<GemRow> gemRows(const DataContract::ItemList& bag, int equipType) {
  struct Keyed {
    GemRow row;
    int quality;
  };
  std::vector<Keyed> keyed;
  for (int i = 0; i < bag.items_size(); ++i) {
    const auto& item = bag.items(i);
    const auto* row = findRow(GameTables::current().items, static_cast<int>(item.typeid_()));
    if (!row || row->Type != kGemItemType || item.count() == 0) continue;
    keyed.push_back({{i, gemFits(row->EquipType, equipType)}, row->Quality});
  }
  // The stable sort leaves gems of equal fit and quality in bag order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.row.canMount != b.row.canMount) return a.row.canMount;
    return a.quality > b.quality;
  });
  std::vector<GemRow> rows;
  for (const Keyed& k : keyed) rows.push_back(k.row);
  return rows;
}

int firstFreeSocket(const DataContract::EquipmentInfo& piece) {
  for (int i = 0; i < piece.diamonds_size(); ++i)
    if (socketValue(piece.diamonds(i)) <= 0) return i;
  return -1;
}

unsigned socketOpenLevel(int socket) {
  return FromString<unsigned>(GameTables::current().configText(kFirstSocketLevelConfig + socket));
}

EnhanceStop enhanceStop(uint32_t level, uint32_t heroLevel, int gold, int cost) {
  const unsigned cap = FromString<unsigned>(GameTables::current().configText(kEnhanceCapConfig));
  // The configured cap is tested first, then the hero's, then gold, so a piece failing several
  // reports the earliest.
  if (level >= 2 * cap) return EnhanceStop::kConfigCap;
  if (level >= 2 * heroLevel) return EnhanceStop::kHeroCap;
  if (gold < cost) return EnhanceStop::kGold;
  return EnhanceStop::kNone;
}

int enhanceSound(int levels) {
  if (levels > 1) return kSeveralLevelsSound;
  if (levels == 1) return kOneLevelSound;
  return kNoSound;
}

int goldAfter(int gold, int cost) { return std::max(gold - cost, 0); }

}  // namespace equiprules
