// Every area of the game on one navigator, with the core's slots filled
// for the game (GameSlots.h): the start-up of the JNI entry, of the desktop
// host and of the tests that play the whole game call this once, on the
// game thread, before the first screen opens.
#pragma once

class Navigator;

void registerGameAreas(Navigator& nav);
