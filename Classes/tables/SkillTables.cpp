/*
 * Turns the raw bytes of the skill, buff, bullet, effect and team skill CSV files into typed
 * records. Each constructor hands its bytes, its file name and its own records and errorText to
 * BuildTable, along with a lambda that copies the cells of one row into one record. The lambdas
 * address cells by number from column 1 and leave Id alone; column 0 carries the id under which a
 * record is found. All the work happens during construction, so errorText can be checked as soon
 * as the object exists.
 */
#include "SkillTables.h"

namespace tables {

SkillTable::SkillTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, SkillTableRecord& s) {
    s.Name = r.Text(1, "Name");
    s.Quality = r.Int(2, "Quality");
    s.GroupId = r.Int(3, "GroupId");
    s.NeedMove = r.Int(4, "NeedMove");
    s.Description = r.Text(5, "Description");
    s.SkillType = r.Int(6, "SkillType");
    s.TargetSelection = r.Int(7, "TargetSelection");
    s.PassiveSkill = r.Int(9, "PassiveSkill");
    // The two pairs lie side by side: k = 0, 1 reads columns 10 and 11 here, then 12 and 13 below.
    // Lengthening the first array would run into the second one's columns.
    for (int k = 0; k < 2; ++k) s.BulletToSelf[k] = r.Int(10 + k, "BulletToSelf");
    for (int k = 0; k < 2; ++k) s.BulletToTarget[k] = r.Int(12 + k, "BulletToTarget");
    s.Icon = r.Text(16, "Icon");
    s.ActionName = r.Text(18, "ActionName");
    s.ActionSound = r.Text(19, "ActionSound");
    s.SkillEffect = r.Int(20, "SkillEffect");
    s.SpecEffect = r.Int(21, "SpecEffect");
  });
}

SkillDelayTable::SkillDelayTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, SkillDelayTableRecord& s) {
    s.Name = r.Text(1, "Name");
    // Kept as text although the name suggests a number: a cell may hold a file name such as
    // "hero.json".
    s.CharID = r.Text(2, "CharID");
    s.ActionName = r.Text(3, "ActionName");
    s.SkillDelay = r.Int(4, "SkillDelay");
  });
}

BuffTable::BuffTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, BuffTableRecord& b) {
    b.Name = r.Text(1, "Name");
    b.ShowName = r.Text(2, "ShowName");
    // True only when the cell reads as the integer 1: "01" and "1.9" count as true, while "2",
    // "-1", "yes" and an empty cell are false.
    b.IsBeneficial = r.Flag(3, "IsBeneficial");
    // As text, an empty cell stays distinct from "0"; code that wants the number has to convert
    // it.
    b.FreezeRage = r.Text(44, "FreezeRage");
    b.EffectID = r.Int(45, "EffectID");
    b.ShowType = r.Int(46, "ShowType");
    b.SpecEffect = r.Int(47, "SpecEffect");
    b.AniState = r.Int(48, "AniState");
    // Field and AddExp alternate, hence the step of 2: g = 0 reads columns 49 and 50, g = 3 reads
    // 55 and 56.
    for (int g = 0; g < 4; ++g) {
      b.ImpactForClient[g].Field = r.Text(49 + 2 * g, "ImpactForClient.Field");
      b.ImpactForClient[g].AddExp = r.Text(50 + 2 * g, "ImpactForClient.AddExp");
    }
  });
}

SimpleBuffTable::SimpleBuffTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, SimpleBuffTableRecord& b) {
    b.Name = r.Text(1, "Name");
    b.ShowName = r.Text(2, "ShowName");
    b.Desc = r.Text(3, "Desc");
  });
}

BulletTable::BulletTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, BulletTableRecord& b) {
    b.Name = r.Text(1, "Name");
    for (int k = 0; k < 4; ++k) b.Buff[k] = r.Int(3 + k, "Buff");
    b.Launch = r.Text(9, "Launch");
    b.HitPoint = r.Text(10, "HitPoint");
    // The -1 for no flight has to be written in the file, because a missing cell reads as 0.
    b.FlyEffect = r.Int(11, "FlyEffect");
    b.HitEffect = r.Int(12, "HitEffect");
    b.MissDo = r.Int(13, "MissDo");
    b.ActionName = r.Text(14, "ActionName");
    // A cell that is not a number, such as "fast", gives 0, so code that divides by Speed must
    // allow for zero.
    b.Speed = r.Real(15, "Speed");
  });
}

EffectTable::EffectTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, EffectTableRecord& e) {
    e.Name = r.Text(1, "Name");
    e.EffectName = r.Text(2, "EffectName");
    e.EffectExName = r.Text(3, "EffectExName");
    e.Type = r.Int(4, "Type");
    // Whole milliseconds, whereas the delays of SpecEffectTable are fractional seconds; the two
    // need converting before they are combined.
    e.DelayTime = r.Int(5, "DelayTime");
    e.LastTime = r.Int(6, "LastTime");
    e.PosX = r.Int(7, "PosX");
    e.PosY = r.Int(8, "PosY");
    e.Scale = r.Int(9, "Scale");
    e.Flipx = r.Int(10, "Flipx");
    e.Mount = r.Text(11, "Mount");
    e.Music = r.Text(12, "Music");
    e.SpeType = r.Int(13, "SpeType");
    e.SpeValue = r.Int(14, "SpeValue");
    e.IsBack = r.Int(15, "IsBack");
    e.DelayDeath = r.Int(16, "DelayDeath");
  });
}

EffectFileTable::EffectFileTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText,
             [](const RowReader& r, EffectFileTableRecord& e) { e.FileName = r.Text(1, "FileName"); });
}

EffectMountTable::EffectMountTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, EffectMountTableRecord& e) {
    e.Name = r.Text(1, "Name");
    // Each entry takes four columns: g = 0 covers 2 to 5 and g = 9 covers 38 to 41. The bound must
    // match the size of Mount, or the loop would write past the array.
    for (int g = 0; g < 10; ++g) {
      e.Mount[g].Name = r.Text(2 + 4 * g, "Mount.Name");
      e.Mount[g].Parent = r.Text(3 + 4 * g, "Mount.Parent");
      e.Mount[g].OffsetX = r.Int(4 + 4 * g, "Mount.OffsetX");
      e.Mount[g].OffsetY = r.Int(5 + 4 * g, "Mount.OffsetY");
    }
  });
}

SpecEffectTable::SpecEffectTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, SpecEffectTableRecord& s) {
    s.Name = r.Text(1, "Name");
    s.ShakeType = r.Int(2, "ShakeType");
    s.ShakeCount = r.Int(3, "ShakeCount");
    s.ShakeTime = r.Real(4, "ShakeTime");
    s.ShakeDelay = r.Real(5, "ShakeDelay");
    s.ShakeRange = r.Real(6, "ShakeRange");
    s.ShakePre = r.Real(7, "ShakePre");
    // Six columns per group: 8 to 13, then 14 to 19. ZmType follows at 20, so a further group or a
    // further column within a group would shift every number below.
    for (int g = 0; g < 2; ++g) {
      // A reference, so the assignments land in the record itself and not in a copy.
      auto& c = s.ChgCol[g];
      c.Type = r.Int(8 + 6 * g, "ChgCol.Type");
      c.Count = r.Int(9 + 6 * g, "ChgCol.Count");
      c.Color = r.Text(10 + 6 * g, "ChgCol.Color");
      c.Delay = r.Real(11 + 6 * g, "ChgCol.Delay");
      c.ChgTime = r.Real(12 + 6 * g, "ChgCol.ChgTime");
      c.RcoTime = r.Real(13 + 6 * g, "ChgCol.RcoTime");
    }
    // From here on the numbers are written out one by one. Types, counts and opacities are whole
    // numbers; times and scales go through Real, which keeps fractions such as 1.25.
    s.ZmType = r.Int(20, "ZmType");
    s.ZmScale = r.Real(21, "ZmScale");
    s.ZmRand = r.Real(22, "ZmRand");
    s.ZmDelay = r.Real(23, "ZmDelay");
    s.ZmInTime = r.Real(24, "ZmInTime");
    s.ZmOutTime = r.Real(25, "ZmOutTime");
    s.ZmKepTime = r.Real(26, "ZmKepTime");
    s.FrtType = r.Int(27, "FrtType");
    s.FrtCount = r.Int(28, "FrtCount");
    s.FrtClo = r.Text(29, "FrtClo");
    s.FrtDelay = r.Real(30, "FrtDelay");
    s.FrtOpacity = r.Int(31, "FrtOpacity");
    s.FrtInTime = r.Real(32, "FrtInTime");
    s.FrtOutTime = r.Real(33, "FrtOutTime");
    // Not laid out like the Frt group above: there is no count, the opacity comes straight after
    // the type, and a keep time is added at the end.
    s.BckType = r.Int(34, "BckType");
    s.BckOpacity = r.Int(35, "BckOpacity");
    s.BckClo = r.Text(36, "BckClo");
    s.BckDelay = r.Real(37, "BckDelay");
    s.BckInTime = r.Real(38, "BckInTime");
    s.BckOutTime = r.Real(39, "BckOutTime");
    s.BckKeepTime = r.Real(40, "BckKeepTime");
    s.SlowType = r.Int(41, "SlowType");
    s.SlowRate = r.Real(42, "SlowRate");
    s.SlowRad = r.Real(43, "SlowRad");
    s.SlowKepTime = r.Real(44, "SlowKepTime");
    // The delay closes this group, while in the three groups below it comes second, right after
    // the type.
    s.SlowDelay = r.Real(45, "SlowDelay");
    s.InvisType = r.Int(46, "InvisType");
    s.InvisiDelay = r.Real(47, "InvisiDelay");
    s.InvisiKepTime = r.Real(48, "InvisiKepTime");
    s.FloatType = r.Int(49, "FloatType");
    s.FloatDelay = r.Real(50, "FloatDelay");
    s.FloatUpTime = r.Real(51, "FloatUpTime");
    s.FloatKeepTime = r.Real(52, "FloatKeepTime");
    s.FloatDownTime = r.Real(53, "FloatDownTime");
    s.FloatDHight = r.Real(54, "FloatDHight");
    s.ImgrevType = r.Int(55, "ImgrevType");
    s.ImgrevDelay = r.Real(56, "ImgrevDelay");
    s.ImgrevKepTime = r.Real(57, "ImgrevKepTime");
  });
}

TeamSkillTable::TeamSkillTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, TeamSkillTableRecord& t) {
    t.Name = r.Text(1, "Name");
    t.Description = r.Text(2, "Description");
    // Slots 0 to 11 come from columns 3 to 14. An empty slot may stand between filled ones, so a
    // loop over them should skip -1 and not stop there.
    for (int k = 0; k < 12; ++k) t.PetGroupId[k] = r.Int(3 + k, "PetGroupId");
    t.BuffId = r.Int(15, "BuffId");
  });
}

}  // namespace tables
