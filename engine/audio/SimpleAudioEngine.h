// The audio engine: background music (one piece at a time) and sound effects.
// Headless: nothing is heard; every call is recorded so that tests can read
// what the game asked for. A file "can be played" when the file utilities
// find it. Game thread only. sharedEngine() is a thin accessor over one
// instance; tests build their own or call end() to start afresh.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class SimpleAudioEngine {
public:
  // Effect id returned when a file cannot be played.
  static constexpr unsigned int kInvalidEffectId = static_cast<unsigned int>(-1);

  struct Call {
    std::string op;  // "playBackgroundMusic", "playEffect", "stopEffect", ...
    std::string file;
    bool loop = false;
    unsigned int id = 0;
  };

  static SimpleAudioEngine* sharedEngine();
  // Drops the shared instance; the next sharedEngine() makes a fresh one.
  static void end();

  // -- background music
  void preloadBackgroundMusic(const char* file);
  void playBackgroundMusic(const char* file, bool loop = false);
  void stopBackgroundMusic(bool releaseData = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void rewindBackgroundMusic();
  // True while a piece is playing and not paused.
  bool isBackgroundMusicPlaying() const;
  const std::string& currentBackgroundMusic() const { return m_music; }
  float getBackgroundMusicVolume() const { return m_musicVolume; }
  void setBackgroundMusicVolume(float v) { m_musicVolume = v; }

  // -- effects
  // A new id per played instance, or kInvalidEffectId when the file is missing.
  unsigned int playEffect(const char* file, bool loop = false);
  void stopEffect(unsigned int id);
  void stopAllEffects();
  void pauseEffect(unsigned int id);
  void resumeEffect(unsigned int id);
  void preloadEffect(const char* file);
  void unloadEffect(const char* file);
  float getEffectsVolume() const { return m_effectsVolume; }
  void setEffectsVolume(float v) { m_effectsVolume = v; }

  // -- read-back
  bool isEffectPlaying(unsigned int id) const { return m_playing.count(id) != 0; }
  size_t playingEffectCount() const { return m_playing.size(); }
  bool isEffectPreloaded(const std::string& file) const { return m_preloaded.count(file) != 0; }
  const std::vector<Call>& calls() const { return m_calls; }
  void clearCalls() { m_calls.clear(); }

private:
  static bool playable(const char* file);
  void record(const char* op, const char* file, bool loop = false, unsigned int id = 0);

  std::string m_music;
  bool m_musicPlaying = false, m_musicPaused = false, m_musicLoop = false;
  float m_musicVolume = 1, m_effectsVolume = 1;
  unsigned int m_nextId = 1;
  std::map<unsigned int, std::string> m_playing;  // id -> file
  std::set<std::string> m_preloaded;
  std::vector<Call> m_calls;
};

}  // namespace engine
