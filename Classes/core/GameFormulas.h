// The numbers the client shows that the server also computes: attributes at
// a level, the experience a level needs, what a pet or an item is worth, what
// an enhancement adds, what decomposing equipment returns, how many lottery
// draws the player can pay for. Attribute formulas are texts of the tables,
// evaluated with ExprEval.
//
// Free functions on the game thread over GameTables::current() and the
// player's holdings (ObjectRules.h). A formula the evaluator rejects is
// logged and counts as 0; a row the tables lack gives 0 (or -1 where a
// function says so), never a fault.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "DataContract1.pb.h"
#include "ItemTables.h"
#include "PetTables.h"

int AdjustCurve(int level, int curveId, float a, float b);
int playerExp(const tables::PlayerExpTableRecord& row, int level);
int petExp(const tables::PetTableRecord& row, int level);
int petProvidedMoney(const tables::PetTableRecord& row, int level);
int equipProvidedMoney(const tables::EquipTableRecord& row, int level);
// Experience of levels 1 to level - 1 of a pet type.
int petProvidedExp(int petTypeId, int level);
// The same for a pet at its level, plus the whole part of its own Exp
// attribute (none when the card has no Exp).
int petProvidedExp(const DataContract::CreatureBaseInfo& pet);

int CalculatePlayerAttr(const tables::PlayerExpTableRecord& row, int level, int attributeCode);
int CalculatePetAttr(const tables::PetTableRecord& row, int level, int attributeCode);
float CalculateEquipAttr(const tables::EquipTableRecord& row, int level, int impact, bool add);
// By the impact's Field; impact 0 when none has the name.
float CalculateEquipAttr(const tables::EquipTableRecord& row, int level, const std::string& field, bool add);
// The additive result, plus the multiplicative one counted in hundredths.
int CalculateEquipValue(const tables::EquipTableRecord& row, int level, const std::string& field);
std::vector<std::string> CalculateEquipAttribute(const tables::EquipTableRecord& row);
std::vector<int> CalculateEquipDictionary(const std::vector<std::string>& fields);

// The five lottery prices as (object id, count).
std::vector<std::pair<int, int>> getLotteryCost();
// Draws the player can pay for at price `index` (0-4): at most 99, 0 for a
// price of 0 or an index out of range.
int calculateLotteryTimes(int index);

int getVipModifyConfig(int vipLevel, int type);

// The evolution count at which a talent unlocks, searching from the
// creature's form through its later forms; -1 when it never does.
int searchForTalentUnlockLevel(const DataContract::CreatureBaseInfo& creature, int talentBuff);

// One gain of a decomposition: an object and an amount range.
struct GainItem {
  int objectId = 0;
  int low = 0;
  int high = 0;
  GainItem& operator+=(const GainItem& other);
};
// Merges by object id: a gain of an id already listed adds its amounts to
// that entry; a new id is appended, so ids keep the order they were met in.
void addGainItem(std::vector<GainItem>& gains, const GainItem& gain);
void calculateOneEquipGen(std::vector<GainItem>& gains, const DataContract::EquipmentInfo& equipment);
