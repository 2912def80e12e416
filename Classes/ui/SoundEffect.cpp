/*
 * Keeps the installed player in a function-local static, which exists from its first use on.
 */
#include "SoundEffect.h"

#include <utility>

namespace {

SoundEffectPlayer& player() {
  static SoundEffectPlayer installed;
  return installed;
}

}  // namespace

void setSoundEffectPlayer(SoundEffectPlayer p) { player() = std::move(p); }

void playToolkitSoundEffect(int sound) {
  if (player()) player()(sound);
}
