// Sound effects and background music by sound number: 0 to 40 are effects,
// 41 to 48 music pieces, each a file below "audio/". The user defaults
// "SoundEffectOn" and "SoundMusicOn" switch them off.
//
// A SoundPlayer keeps the audio engine's id of the latest playing instance
// of each effect file, so an effect never plays twice over itself. The free
// functions work on one process-wide player over the shared audio engine and
// user defaults (looked up at each call, so a restarted engine is picked
// up); tests build their own player. Game thread only.
#pragma once

#include <map>
#include <string>

#include "base/Object.h"

namespace engine {
class Node;
class SimpleAudioEngine;
class UserDefault;
}  // namespace engine

// Number of the first music piece; numbers below it are effects.
constexpr int kFirstMusicSound = 41;
// Number of the last music piece.
constexpr int kLastSound = 48;

// The file of a sound number; null outside 0 to 48.
const char* getSndEffectFilePath(int number);

class SoundPlayer {
public:
  // Null audio engine or user defaults: the shared ones at each call.
  explicit SoundPlayer(engine::SimpleAudioEngine* audio = nullptr, engine::UserDefault* defaults = nullptr)
      : m_audio(audio), m_defaults(defaults) {}

  // The process-wide player of the free functions.
  static SoundPlayer& shared();

  // Plays an effect file, stopping its previous instance first; the engine's
  // effect id, or 0 when effects are switched off.
  unsigned playEffect(const char* file, bool loop);
  // Effects 0 to 40 only; other numbers do nothing.
  void playEffect(int number, bool loop);
  // Stops the recorded instance of a file; nothing when none is recorded.
  void stopEffect(const char* file, bool unload);
  // Nothing outside 0 to 48.
  void stopEffect(int number, bool unload);
  // Music 41 to 48 only, and only while "SoundMusicOn" is true.
  void playBgMusic(int number, bool loop);

  // Files with a recorded playing instance.
  const std::map<std::string, unsigned>& playing() const { return m_playing; }
  void clear() { m_playing.clear(); }

private:
  engine::SimpleAudioEngine& audio() const;
  engine::UserDefault& defaults() const;

  engine::SimpleAudioEngine* m_audio;
  engine::UserDefault* m_defaults;
  std::map<std::string, unsigned> m_playing;  // file -> latest effect id
};

unsigned playSoundEffect(const char* file, bool loop);
void playSoundEffect(int number, bool loop);
// The sound function of menu items and steppers.
void playSoundEffect(int number);
void stopEffect(const char* file, bool unload);
void stopEffect(int number, bool unload);
void playBgMusic(int number, bool loop);

// Installs playSoundEffect(int) as the engine's menu-item sound function and
// the toolkit's effect player (the stepper and other widgets).
void installSoundFunctions();

// Target of action callbacks that carry an effect file name. Created on
// first use and never released.
class SoundEffectCallBack : public engine::Object {
public:
  static SoundEffectCallBack* initstance();
  // `data` is the file name (a NUL-terminated text); null plays nothing.
  void callBackePlaySound(engine::Node* node, void* data);
  ~SoundEffectCallBack() override = default;
};
