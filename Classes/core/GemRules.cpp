/*
 * Tests a gem's row, required item and gold in turn, stopping at the first failure.
 */
#include "GemRules.h"

#include "CGamePlay.h"
#include "GameTables.h"
#include "ObjectRules.h"

bool gemCanCompose(int objectId) {
  const tables::ItemTableRecord* row = findRow(GameTables::current().items, objectId);
  if (!row || row->Type != tables::kItemTypeGem || row->NextId == kNoNextGem) return false;
  if (row->UpgradeReqItemId != kNoRequiredItem && getItemCount(row->UpgradeReqItemId) < row->UpgradeReqItemCount)
    return false;
  // Exact gold suffices: at cost 500, 500 passes and 499 fails.
  return CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Gold) >= row->UpgradeCost;
}
