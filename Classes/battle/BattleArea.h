// The battle's screens, added to a navigator: the preparation and its start,
// the fight loading, the fight, the sweep, the arena ranking, the records
// and the friend result (the arena result is only a recorded call). Called
// once at start-up on the game thread (and by tests on a navigator they
// built); the factories hold nothing and live as long as the navigator.
#pragma once

class Navigator;

void registerBattleArea(Navigator& nav);
