/*
 * Fills the battle tables from CSV bytes. Each constructor gives BuildTable the data, the table's
 * file name, its own records and errorText, and a lambda that copies one row's cells into one
 * record. Columns are fixed numbers, so a column inserted in a file shifts every read after it.
 * The lambdas leave column 0 and the record's Id alone. NormalizeCharacterSkins is a separate step
 * for a finished CharacterTable.
 */
#include "BattleTables.h"

namespace tables {

CharacterTable::CharacterTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, CharacterTableRecord& c) {
    c.PortraitFile = r.Text(1, "PortraitFile");
    c.Quality = r.Text(2, "Quality");
    c.SkeletonFile = r.Text(3, "SkeletonFile");
    c.AtlasFile = r.Text(4, "AtlasFile");
    c.ScalePercent = r.Real(5, "ScalePercent");
    c.EffectScale = r.Real(6, "EffectScale");
    c.Skin = r.Text(7, "Skin");
    c.ImgName = r.Text(8, "ImgName");
    c.EffectMount = r.Int(9, "EffectMount");
    c.Width = r.Real(10, "Width");
    c.Hight = r.Real(11, "Hight");
    c.MoveFix = r.Real(12, "MoveFix");
  });
}

// Edits the records in place through their pointers, so whoever already holds a record sees its
// skin change too.
void NormalizeCharacterSkins(CharacterTable& table) {
  for (auto& entry : table.records) {
    std::string& skin = entry.second->Skin;
    // The size test comes first, so an empty skin is left alone and skin[0] exists. "7" becomes
    // "07", which has two characters and no longer matches.
    if (skin.size() == 1 && skin[0] >= '0' && skin[0] <= '9') skin.insert(skin.begin(), '0');
  }
}

MonsterTable::MonsterTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, MonsterTableRecord& m) {
    m.Name = r.Text(1, "Name");
    m.Quality = r.Int(3, "Quality");
    m.HPBar = r.Real(4, "HPBar");
    m.Level = r.Int(5, "Level");
    // The last attribute is column 6 + 31 = 37, right before the skills at 38, so the array can't
    // grow without moving the columns after it.
    for (int k = 0; k < 32; ++k) m.Attr[k] = r.Real(6 + k, "Attr");
    for (int k = 0; k < 4; ++k) m.Skill[k] = r.Int(38 + k, "Skill");
    for (int k = 0; k < 2; ++k) m.Drops[k] = r.Text(45 + k, "Drops");
    m.AvatarId = r.Int(47, "AvatarId");
    m.FightDialog = r.Text(48, "FightDialog");
    m.DeadDialog = r.Text(49, "DeadDialog");
    m.StageId = r.Int(50, "StageId");
  });
}

BattleTable::BattleTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, BattleTableRecord& b) {
    // Slots are six columns apart but four are read. Slot 5 takes 33, 34, 37 and 38, and the
    // wave's own DropExp starts at 39.
    for (int g = 0; g < 6; ++g) {
      auto& slot = b.MonsterConfig[g];
      slot.Id = r.Int(3 + 6 * g, "MonsterConfig.Id");
      slot.PosOffset = r.Int(4 + 6 * g, "MonsterConfig.PosOffset");
      slot.DropExp[0] = r.Text(7 + 6 * g, "MonsterConfig.DropExp0");
      slot.DropExp[1] = r.Text(8 + 6 * g, "MonsterConfig.DropExp1");
    }
    for (int k = 0; k < 2; ++k) b.DropExp[k] = r.Text(39 + k, "DropExp");
    for (int k = 0; k < 8; ++k) b.BattleDropExp[k] = r.Text(43 + k, "BattleDropExp");
  });
}

MinionTable::MinionTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, MinionTableRecord& m) {
    m.BGImages = r.Text(1, "BGImages");
    m.Json = r.Text(2, "Json");
    m.Atlas = r.Text(3, "Atlas");
    m.Scale = r.Real(4, "Scale");
    m.Parent = r.Int(5, "Parent");
    m.X = r.Int(6, "X");
    m.Y = r.Int(7, "Y");
    m.ZOrder = r.Int(8, "ZOrder");
    m.PathType = r.Int(9, "PathType");
    m.DeltaX = r.Real(10, "DeltaX");
    m.DeltaY = r.Real(11, "DeltaY");
    m.Time = r.Real(12, "Time");
    m.TouchAreaWidth = r.Real(13, "TouchAreaWidth");
    m.TouchAreaHeight = r.Real(14, "TouchAreaHeight");
    m.TouchAreaOffsetX = r.Real(15, "TouchAreaOffsetX");
    m.TouchAreaOffsetY = r.Real(16, "TouchAreaOffsetY");
    m.BoneName = r.Text(17, "BoneName");
    m.CoinAnimationOffsetY = r.Real(18, "CoinAnimationOffsetY");
    m.TotalGold = r.Int(19, "TotalGold");
    m.ShowHint = r.Flag(20, "ShowHint");
  });
}

FaceTable::FaceTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, FaceTableRecord& f) {
    f.Count = r.Int(1, "Count");
    // All thirty names are read whatever Count says; with Count 2, FileName[29] still gets column
    // 31.
    for (int k = 0; k < 30; ++k) f.FileName[k] = r.Text(2 + k, "FileName");
  });
}

}  // namespace tables
