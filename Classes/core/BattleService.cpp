/*
 * Both functions go through InstalledService<BattleService>, so an install decides what later
 * lookups return.
 */
#include "BattleService.h"

#include "InstalledService.h"

BattleService& battleService() { return InstalledService<BattleService>::get(); }

void installBattleService(BattleService* service) { InstalledService<BattleService>::install(service); }
