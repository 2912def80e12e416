/*
 * Each constructor hands the raw file bytes to BuildTable together with its own records, errorText
 * and a lambda that copies one row's cells into one record. The lambdas address cells by
 * zero-based column number, so those numbers must match the layout of the CSV file. None of them
 * sets Id, and none keeps state between rows. Column groups that the pet tables also have go
 * through ReadTalents and ReadDismember from PetTables. A problem with the file comes back in
 * errorText, so a caller looks there before relying on records.
 */
#include "ItemTables.h"

namespace tables {

// Columns 1 to 93 are read without a gap. A column inserted in the file shifts every later number
// here, including the start columns given to the helpers.
EquipTable::EquipTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, EquipTableRecord& e) {
    e.Name = r.Text(1, "Name");
    e.Desc = r.Text(2, "Desc");
    e.Type = r.Int(3, "Type");
    e.GameItemDesc = r.Text(4, "GameItemDesc");
    e.BuyingRate = r.Int(5, "BuyingRate");
    e.SellingRate = r.Int(6, "SellingRate");
    e.SellWarn = r.Int(7, "SellWarn");
    e.CanDelete = r.Int(8, "CanDelete");
    e.CarryMaxNum = r.Int(9, "CarryMaxNum");
    e.EquipType = r.Int(10, "EquipType");
    e.SuitType = r.Int(11, "SuitType");
    e.Icon = r.Text(12, "Icon");
    e.HeadIcon = r.Text(13, "HeadIcon");
    e.Description = r.Text(14, "Description");
    e.MaterialGroup = r.Int(15, "MaterialGroup");
    e.Quality = r.Int(16, "Quality");
    e.Aptitude = r.Int(17, "Aptitude");
    e.EvolutionTimes = r.Int(18, "EvolutionTimes");
    e.PrevId = r.Int(19, "PrevId");
    e.NextId = r.Int(20, "NextId");
    e.EquipExpCurveId = r.Int(21, "EquipExpCurveId");
    e.EquipExpCurveA = r.Real(22, "EquipExpCurveA");
    e.EquipExpCurveB = r.Real(23, "EquipExpCurveB");
    e.MaxLevel = r.Int(24, "MaxLevel");
    e.DiamondSlotCount = r.Int(25, "DiamondSlotCount");
    e.EquipAttrExp = r.Text(26, "EquipAttrExp");
    for (int k = 0; k < 4; ++k) e.EquipAttrExpArgs[k] = r.Real(27 + k, "EquipAttrExpArgs");
    // Four groups of four cells lie side by side, hence the stride of 4: group 0 takes columns 31
    // to 34, group 3 takes 43 to 46.
    for (int g = 0; g < 4; ++g) {
      e.SimpleImpact[g].Field = r.Text(31 + 4 * g, "SimpleImpact.Field");
      e.SimpleImpact[g].AddExp = r.Text(32 + 4 * g, "SimpleImpact.AddExp");
      e.SimpleImpact[g].MulExp = r.Text(33 + 4 * g, "SimpleImpact.MulExp");
      e.SimpleImpact[g].Round = r.Int(34 + 4 * g, "SimpleImpact.Round");
    }
    // Ten pairs from column 47 end at 47 + 2 * 9 + 1 = 66, directly before UpgradeCost.
    ReadTalents(r, 47, e.TalentConfig);
    e.UpgradeCost = r.Int(67, "UpgradeCost");
    // Item id and count alternate, so the four pairs fill columns 68 to 75.
    for (int g = 0; g < 4; ++g) {
      e.EvoReq[g].UpgradeReqItemId = r.Int(68 + 2 * g, "EvoReq.UpgradeReqItemId");
      e.EvoReq[g].UpgradeReqItemCount = r.Int(69 + 2 * g, "EvoReq.UpgradeReqItemCount");
    }
    e.ComeFrom = r.Text(76, "ComeFrom");
    e.Dismemberable = r.Int(77, "Dismemberable");
    // Five triples from column 78 end at 92, which leaves 93 for EquipSkillId.
    ReadDismember(r, 78, e.EquipDismemberConfig);
    e.EquipSkillId = r.Int(93, "EquipSkillId");
  });
}

// Columns 1 to 27 are read without a gap. The order differs from EquipTable from column 2 on, so
// numbers cannot be carried over from there.
ItemTable::ItemTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, ItemTableRecord& i) {
    i.Name = r.Text(1, "Name");
    i.Type = r.Int(2, "Type");
    i.GameItemDesc = r.Text(3, "GameItemDesc");
    i.BuyingRate = r.Int(4, "BuyingRate");
    i.SellingRate = r.Int(5, "SellingRate");
    i.SellWarn = r.Int(6, "SellWarn");
    i.CanDelete = r.Int(7, "CanDelete");
    i.StackDepth = r.Int(8, "StackDepth");
    i.carryMaxNum = r.Int(9, "carryMaxNum");
    for (int k = 0; k < 2; ++k) i.BuffId[k] = r.Int(10 + k, "BuffId");
    for (int k = 0; k < 2; ++k) i.ActionExp[k] = r.Text(12 + k, "ActionExp");
    i.Icon = r.Text(14, "Icon");
    i.HeadIcon = r.Text(15, "HeadIcon");
    i.Description = r.Text(16, "Description");
    i.MaterialGroup = r.Int(17, "MaterialGroup");
    i.Quality = r.Int(18, "Quality");
    i.EquipType = r.Int(19, "EquipType");
    i.UpgradeCost = r.Int(20, "UpgradeCost");
    i.UpgradeReqItemId = r.Int(21, "UpgradeReqItemId");
    i.UpgradeReqItemCount = r.Int(22, "UpgradeReqItemCount");
    i.UpgradeSuccessRatio = r.Int(23, "UpgradeSuccessRatio");
    i.NextId = r.Int(24, "NextId");
    i.ComeFrom = r.Text(25, "ComeFrom");
    i.Flag = r.Int(26, "Flag");
    i.ParentId = r.Int(27, "ParentId");
  });
}

PacketTable::PacketTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText,
             [](const RowReader& r, PacketTableRecord& p) { p.Name = r.Text(1, "Name"); });
}

LackResRedirectTable::LackResRedirectTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& r, LackResRedirectTableRecord& l) {
    l.Name = r.Text(1, "Name");
    l.ItemDes = r.Text(2, "ItemDes");
    l.GameItemDesc = r.Text(3, "GameItemDesc");
    l.Quality = r.Int(4, "Quality");
    l.ShowComefrom = r.Int(5, "ShowComefrom");
    l.Icon = r.Text(6, "Icon");
    // Id, text and level cells repeat with a stride of 3: the first source takes columns 7 to 9,
    // the last 19 to 21.
    for (int g = 0; g < 5; ++g) {
      l.ResSource[g].ResDes = r.Text(7 + 3 * g, "ResSource.ResDes");
      l.ResSource[g].LinkSceneId = r.Int(8 + 3 * g, "ResSource.LinkSceneId");
      l.ResSource[g].MinLevel = r.Int(9 + 3 * g, "ResSource.MinLevel");
    }
  });
}

}  // namespace tables
