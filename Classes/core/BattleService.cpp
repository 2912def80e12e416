#include "BattleService.h"

#include "AreaLinks.h"

namespace {
BattleService*& installed() {
  static BattleService* service = nullptr;
  return service;
}
}  // namespace

BattleService& battleService() {
  if (!installed()) areaLinks();
  static BattleService fallback;
  return installed() ? *installed() : fallback;
}

void installBattleService(BattleService* service) { installed() = service; }
