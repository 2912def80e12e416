// The player's three switches kept in the user defaults: sound effects,
// background music and the intro film at start. A fresh install stores none
// of them: a switch not stored reads as on, so the first start need not
// write each one (every user-defaults write rewrites the whole file); a
// switch is stored once it is set.
#pragma once

#include "base/UserDefault.h"

namespace playerswitches {

constexpr const char* kSoundEffect = "SoundEffectOn";
constexpr const char* kMusic = "SoundMusicOn";
constexpr const char* kFilm = "PlayFilm";
constexpr const char* const kAll[] = {kSoundEffect, kMusic, kFilm};

// The switch `key` (one of the three) in `store`, on when not stored.
inline bool isOn(const engine::UserDefault& store, const char* key) { return store.getBoolForKey(key, true); }
inline bool isOn(const char* key) { return isOn(*engine::UserDefault::sharedUserDefault(), key); }

}  // namespace playerswitches
