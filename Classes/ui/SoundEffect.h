// The sound effects the toolkit's widgets play. Sounds belong to the
// application core, which stands above the toolkit, so start-up installs the
// player here; until then (and in tests that install none) effects are
// silent.
//
// Install before the first screen is built and leave it in place: it is read
// on the game thread without a lock.
#pragma once

#include <functional>

// Plays the effect of a sound number (the core's numbering).
using SoundEffectPlayer = std::function<void(int sound)>;

// Replaces the player; an empty function removes it.
void setSoundEffectPlayer(SoundEffectPlayer player);
// Plays `sound` through the installed player; nothing without one.
void playToolkitSoundEffect(int sound);
