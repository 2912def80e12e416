#include "BattleService.h"

namespace {
BattleService*& installed() {
  static BattleService* service = nullptr;
  return service;
}
}  // namespace

BattleService& battleService() {
  static BattleService fallback;
  return installed() ? *installed() : fallback;
}

void installBattleService(BattleService* service) { installed() = service; }
