// The game's answers for the slots the core and the toolkit leave open for
// whoever starts the game: the record helpers' server requests (the full
// dungeon list, the stuntman) and their error hint, the lack-of-resource
// screens that errorString opens, and the toolkit's configuration lookup,
// lack-of-resource probe, new-version link and address opener. Each slot
// stays empty in tests that do not install it; a test may replace any.
//
// Run once at start-up on the game thread (registerGameAreas does, for the
// device, the desktop host and the whole-game tests), after which the
// slots read Global's proxy, the tables and the navigator anew on each use;
// safe to run again (each slot is replaced).
#pragma once

void installGameSlots();
