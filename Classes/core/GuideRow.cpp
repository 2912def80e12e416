/*
 * Looks up a guide type's row by scanning the whole table, maps the parameter number to its slot
 * and parses the text there.
 */
#include "GuideRow.h"

#include <cstdlib>
#include <string>

#include "GuideTables.h"
#include "Global.h"

namespace {

// GuideParam holds parameters 0-7 and then 10-17.
constexpr int kLowParams = 8;
constexpr int kHighFirst = 10;
constexpr int kHighLast = 17;

}  // namespace

int guideParamInt(int guideType, int number, int fallback) {
  if (number < 0 || number > kHighLast || (number >= kLowParams && number < kHighFirst)) return fallback;
  Global* global = Global::sharedGlobal();
  if (!global || !global->m_pGuideTable) return fallback;
  const tables::GuideTableRecord* row = nullptr;
  // No early exit: a later match replaces an earlier one, so the last row in the container's order
  // wins.
  for (const auto& entry : global->m_pGuideTable->records)
    if (entry.second->Type == guideType) row = entry.second.get();
  if (!row) return fallback;
  // Closes the gap at 8 and 9: parameter 10 is slot 8 and 17 is slot 15.
  const int slot = number < kLowParams ? number : number - (kHighFirst - kLowParams);
  const std::string& text = row->GuideParam[static_cast<size_t>(slot)].param;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // strtol leaves `end` at the start when it found no number.
  return end == text.c_str() ? fallback : static_cast<int>(value);
}
