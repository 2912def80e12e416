/*
 * Implements the bare HUD, which draws nothing: round, drop and sound calls become lines in
 * `calls`.
 */
#include "FightHud.h"

#include "director/Director.h"

BareFightHud* BareFightHud::create() { return engine::createAutoreleased<BareFightHud>(); }

void BareFightHud::updateRound(int round) { calls.push_back("round " + std::to_string(round)); }

engine::Point BareFightHud::getDropTargetPos(int) {
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  // One fixed point near the corner, whatever the object.
  return engine::Point(win.width - 60, win.height - 40);
}

void BareFightHud::updateDropInfo(const DataContract::OperationResult& result) {
  calls.push_back("drop " + std::to_string(result.value()));
}

void BareFightHud::playDropSound() { calls.push_back("drop sound"); }

engine::Node* BareFightHud::nextDropIcon() {
  // Runs through 0 to 8 and wraps, though no icon is supplied.
  dropIconCounter = (dropIconCounter + 1) % 9;
  return nullptr;
}
