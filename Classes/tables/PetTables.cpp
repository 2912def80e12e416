/*
 * Rows of the pet, hero growth and curve tables become records here, and CurveValue computes
 * level-dependent numbers from the curve rows. Each constructor passes BuildTable a lambda that
 * maps fixed column numbers to fields, while repeated column groups are read by small helpers that
 * take the group's first column. ReadTalents and ReadDismember also serve EquipTable. CurveValue
 * needs a CurveTable that has already been built, and changes nothing but its out parameter.
 */
#include "PetTables.h"

#include <climits>
#include <cmath>

namespace tables {

// Ten (Enable, TalentBuff) pairs occupy the 20 columns from firstColumn. The array bound is part
// of the parameter type, so an array of another length does not compile.
void ReadTalents(const RowReader& r, int firstColumn, TalentEntry (&talents)[10]) {
  for (int g = 0; g < 10; ++g) {
    talents[g].Enable = r.Int(firstColumn + 2 * g, "TalentConfig.Enable");
    talents[g].TalentBuff = r.Int(firstColumn + 1 + 2 * g, "TalentConfig.TalentBuff");
  }
}

// Five (Id, MinCount, MaxCount) triples occupy 15 columns: with firstColumn 40 the last cell read
// is 40 + 2 + 3 * 4 = 54.
void ReadDismember(const RowReader& r, int firstColumn, DismemberEntry (&entries)[5]) {
  for (int g = 0; g < 5; ++g) {
    entries[g].Id = r.Int(firstColumn + 3 * g, "DismemberConfig.Id");
    entries[g].MinCount = r.Int(firstColumn + 1 + 3 * g, "DismemberConfig.MinCount");
    entries[g].MaxCount = r.Int(firstColumn + 2 + 3 * g, "DismemberConfig.MaxCount");
  }
}

namespace {

// Five (object id, count) pairs side by side from `firstColumn`.
void ReadItemCounts(const RowReader& r, int firstColumn, ItemCount (&entries)[5]) {
  for (int g = 0; g < 5; ++g) {
    entries[g].Id = r.Int(firstColumn + 2 * g, "ItemCount.Id");
    entries[g].Count = r.Int(firstColumn + 1 + 2 * g, "ItemCount.Count");
  }
}

// Six triples of id, text and buff id occupy 18 columns; the middle cell is text, the outer two
// are integers.
void ReadEquipTalents(const RowReader& r, int firstColumn, EquipTalentEntry (&entries)[6]) {
  for (int g = 0; g < 6; ++g) {
    entries[g].EquipTalentId = r.Int(firstColumn + 3 * g, "EquipTalentId");
    entries[g].EquipTalentDesc = r.Text(firstColumn + 1 + 3 * g, "EquipTalentDesc");
    entries[g].EquipTalentBuffId = r.Int(firstColumn + 2 + 3 * g, "EquipTalentBuffId");
  }
}

}  // namespace

PetTable::PetTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, PetTableRecord& p) {
    p.Name = r.Text(1, "Name");
    p.Desc = r.Text(2, "Desc");
    p.Quality = r.Int(3, "Quality");
    p.Aptitude = r.Int(4, "Aptitude");
    p.MaxQuality = r.Int(5, "MaxQuality");
    p.TeamSkillId = r.Int(6, "TeamSkillId");
    p.MaxLevel = r.Int(7, "MaxLevel");
    p.PetPriceCurveId = r.Int(8, "PetPriceCurveId");
    p.PetPriceCurveA = r.Real(9, "PetPriceCurveA");
    p.PetPriceCurveB = r.Real(10, "PetPriceCurveB");
    // Skills take columns 11 to 16. Columns 17 to 19 are not read, so the numbering continues at
    // 20.
    for (int k = 0; k < 6; ++k) p.Skills[k] = r.Int(11 + k, "Skills");
    p.PetAttrExp = r.Text(20, "PetAttrExp");
    for (int k = 0; k < 4; ++k) p.PetAttrExpArgs[k] = r.Real(21 + k, "PetAttrExpArgs");
    p.AttrPatternId = r.Int(25, "AttrPatternId");
    p.PetExpCurveId = r.Int(26, "PetExpCurveId");
    p.PetExpCurveA = r.Real(27, "PetExpCurveA");
    p.PetExpCurveB = r.Real(28, "PetExpCurveB");
    p.ReqId = r.Int(29, "ReqId");
    p.PrevId = r.Int(30, "PrevId");
    p.NextId = r.Int(31, "NextId");
    p.Profession = r.Int(32, "Profession");
    p.Icon = r.Text(33, "Icon");
    p.AvatarId = r.Int(34, "AvatarId");
    p.Order = r.Int(35, "Order");
    p.ComeFrom = r.Text(36, "ComeFrom");
    p.EvolutionTimes = r.Int(37, "EvolutionTimes");
    p.StageIds = r.Text(38, "StageIds");
    p.Dismemberable = r.Int(39, "Dismemberable");
    ReadDismember(r, 40, p.DismemberConfig);
    p.EatenAble = r.Int(55, "EatenAble");
    p.Restorable = r.Int(56, "Restorable");
    p.DecomposedPropmt = r.Int(57, "DecomposedPropmt");
    p.LimitInTeam = r.Int(58, "LimitInTeam");
    p.VisibleToGM = r.Text(59, "VisibleToGM");
    for (int k = 0; k < 4; ++k) p.FosterLimit[k] = r.Int(60 + k, "FosterLimit");
    // Two (id, count) pairs fill columns 64 to 67, between FosterLimit and the talents that start
    // at 68.
    for (int g = 0; g < 2; ++g) {
      p.ResetConfig[g].ResetId = r.Int(64 + 2 * g, "ResetConfig.ResetId");
      p.ResetConfig[g].ResetCount = r.Int(65 + 2 * g, "ResetConfig.ResetCount");
    }
    ReadTalents(r, 68, p.TalentConfig);
    // The talents before it end at column 87; these six triples take 88 to 105, the last columns
    // read.
    ReadEquipTalents(r, 88, p.EquipTalentPetConfig);
  });
}

// Columns 6 to 14 are not read; the item pairs start at 15.
PlayerExpTable::PlayerExpTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, PlayerExpTableRecord& h) {
    h.Name = r.Text(1, "Name");
    h.EvolutionTimes = r.Int(2, "EvolutionTimes");
    h.PlayerExpCurveId = r.Int(3, "PlayerExpCurveId");
    h.PlayerExpCurveA = r.Real(4, "PlayerExpCurveA");
    h.PlayerExpCurveB = r.Real(5, "PlayerExpCurveB");
    // Each call covers ten columns: requirements 15 to 24, awards 25 to 34.
    ReadItemCounts(r, 15, h.PlayerEvolveReq);
    ReadItemCounts(r, 25, h.PlayerEvolveAward);
    h.PlayerAttrExp = r.Text(35, "PlayerAttrExp");
    for (int k = 0; k < 4; ++k) h.PlayerAttrExpArgs[k] = r.Real(36 + k, "PlayerAttrExpArgs");
    h.AttrPatternId = r.Int(40, "AttrPatternId");
    h.NextId = r.Int(41, "NextId");
    for (int k = 0; k < 4; ++k) h.FosterLimit[k] = r.Int(42 + k, "FosterLimit");
    ReadTalents(r, 46, h.TalentConfig);
    // Six triples from 66 end at 83, right before Profession.
    ReadEquipTalents(r, 66, h.EquipTalentConfig);
    h.Profession = r.Int(84, "Profession");
    h.OtherProfessionId = r.Int(85, "OtherProfessionId");
    h.AvatarId = r.Int(86, "AvatarId");
    h.Icon = r.Text(87, "Icon");
    h.RightWeapon = r.Text(88, "RightWeapon");
    h.RightWeapon2 = r.Text(89, "RightWeapon2");
    h.LeftWeapon = r.Text(90, "LeftWeapon");
    h.Hat = r.Text(91, "Hat");
    h.Skin = r.Text(92, "Skin");
    h.WeaponType = r.Int(93, "WeaponType");
    h.EffectMount = r.Int(94, "EffectMount");
  });
}

EvolutionReqTable::EvolutionReqTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, EvolutionReqTableRecord& e) {
    e.Name = r.Text(1, "Name");
    // Five pairs fill columns 2 to 11, so EatenCount follows at 12.
    ReadItemCounts(r, 2, e.EvolutionConfig);
    e.EatenCount = r.Int(12, "EatenCount");
    for (int k = 0; k < 5; ++k) e.EatenPetId[k] = r.Int(13 + k, "EatenPetId");
    e.Cost = r.Int(18, "Cost");
  });
}

AttrPatternTable::AttrPatternTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, AttrPatternTableRecord& a) {
    a.Name = r.Text(1, "Name");
    a.Desc = r.Text(2, "Desc");
    // The 32 expressions fill columns 3 to 34, where index k is column 3 + k.
    for (int k = 0; k < 32; ++k) a.AttrExp[k] = r.Text(3 + k, "AttrExp");
  });
}

// A curve has no record of its own: it is a run of rows with consecutive Ids, one per level, and
// CurveValue finds the row by arithmetic on the Id.
CurveTable::CurveTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText,
             [](const RowReader& r, CurveTableRecord& c) { c.Value = r.Int(1, "Value"); });
}

// Computes b + Value * a for a level, where level 1 is the row whose Id is curveId. With curveId
// 100 and level 5 it reads row 104; a Value of 30 with a = 2 and b = 10 gives 70. Returns false
// and leaves out untouched when the row does not exist or the result is not a number. A row is
// found by Id alone, so the caller must pass a level that belongs to the curve.
bool CurveValue(const CurveTable& table, int curveId, int level, float a, float b, int& out) {
  // Widened before adding, because the sum of two large ints could overflow, which is undefined
  // for signed types.
  const long long row = static_cast<long long>(curveId) + level - 1;
  if (row < INT_MIN || row > INT_MAX) return false;
  const CurveTableRecord* record = FindRecord(table, static_cast<int>(row));
  if (!record) return false;
  const float value = b + static_cast<float>(record->Value) * a;
  // NaN fails both comparisons below and would reach the cast to int, which is undefined for it.
  if (std::isnan(value)) return false;
  // The literal rounds to 2147483648.0f, one above INT_MAX, so >= is needed: any float below it
  // fits an int. Positive infinity is clamped here too.
  if (value >= 2147483647.0f) {
    out = INT_MAX;
  } else if (value <= -2147483648.0f) {
    out = INT_MIN;
  } else {
    // The range checks above make this cast defined; 7.9 becomes 7 and -7.9 becomes -7.
    out = static_cast<int>(value);  // truncation toward zero
  }
  return true;
}

}  // namespace tables
