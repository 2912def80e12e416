/*
 * Simulates playback with flags, a map of running effects and a set of preloaded files. The play
 * calls ask playable(), which goes through the shared file utilities, before they mark anything as
 * running, and a request for a missing file is still logged through record(). Setting a volume or
 * querying state adds no record. Stopped music keeps its name, while a stopped effect's id is
 * forgotten.
 */
#include "audio/SimpleAudioEngine.h"

#include <memory>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace engine {

namespace {
std::unique_ptr<SimpleAudioEngine>& instance() {
  static std::unique_ptr<SimpleAudioEngine> e;
  return e;
}
const char* orEmpty(const char* s) { return s ? s : ""; }
}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
  if (!instance()) instance().reset(new SimpleAudioEngine);
  return instance().get();
}

// Destroys the engine, so pointers got earlier from sharedEngine() dangle and must be fetched
// again.
void SimpleAudioEngine::end() { instance().reset(); }

bool SimpleAudioEngine::playable(const char* file) {
  return file && *file && FileUtils::sharedFileUtils()->isFileExist(file);
}

void SimpleAudioEngine::record(const char* op, const char* file, bool loop, unsigned int id) {
  m_calls.push_back(Call{op, orEmpty(file), loop, id});
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* file) { record("preloadBackgroundMusic", file); }

void SimpleAudioEngine::playBackgroundMusic(const char* file, bool loop) {
  record("playBackgroundMusic", file, loop);
  if (!playable(file)) {
    logMessage("audio: cannot play music \"%s\"", orEmpty(file));
    m_musicPlaying = false;
    return;
  }
  m_music = file;
  m_musicLoop = loop;
  m_musicPlaying = true;
  m_musicPaused = false;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
  // The releaseData flag travels in the record's id field, 1 for true and 0 for false.
  record("stopBackgroundMusic", m_music.c_str(), false, releaseData ? 1 : 0);
  m_musicPlaying = false;
  m_musicPaused = false;
}

void SimpleAudioEngine::pauseBackgroundMusic() {
  record("pauseBackgroundMusic", m_music.c_str());
  if (m_musicPlaying) m_musicPaused = true;
}

void SimpleAudioEngine::resumeBackgroundMusic() {
  record("resumeBackgroundMusic", m_music.c_str());
  m_musicPaused = false;
}

void SimpleAudioEngine::rewindBackgroundMusic() { record("rewindBackgroundMusic", m_music.c_str()); }

bool SimpleAudioEngine::isBackgroundMusicPlaying() const { return m_musicPlaying && !m_musicPaused; }

unsigned int SimpleAudioEngine::playEffect(const char* file, bool loop) {
  if (!playable(file)) {
    record("playEffect", file, loop, kInvalidEffectId);
    logMessage("audio: cannot play effect \"%s\"", orEmpty(file));
    return kInvalidEffectId;
  }
  unsigned int id = m_nextId++;
  // The largest unsigned value marks failure, so the counter skips it: after handing out
  // 4294967294 it returns to 1.
  if (m_nextId == kInvalidEffectId) m_nextId = 1;
  // A one-shot effect of this headless engine has no length; it stays
  // "playing" until stopped, like a looping one.
  m_playing[id] = file;
  record("playEffect", file, loop, id);
  return id;
}

void SimpleAudioEngine::stopEffect(unsigned int id) {
  auto it = m_playing.find(id);
  // Recorded before the erase, while the iterator still reaches the file name; an unknown id is
  // logged with an empty one.
  record("stopEffect", it == m_playing.end() ? "" : it->second.c_str(), false, id);
  if (it != m_playing.end()) m_playing.erase(it);
}

void SimpleAudioEngine::stopAllEffects() {
  record("stopAllEffects", "");
  m_playing.clear();
}

// Pausing leaves m_playing alone, so isEffectPlaying() stays true for a paused effect.
void SimpleAudioEngine::pauseEffect(unsigned int id) { record("pauseEffect", "", false, id); }
void SimpleAudioEngine::resumeEffect(unsigned int id) { record("resumeEffect", "", false, id); }

void SimpleAudioEngine::preloadEffect(const char* file) {
  record("preloadEffect", file);
  if (playable(file)) m_preloaded.insert(file);
}

void SimpleAudioEngine::unloadEffect(const char* file) {
  record("unloadEffect", file);
  // erase() would build a std::string from a null pointer, which is undefined.
  if (!file) return;
  m_preloaded.erase(file);
  // Unloading a file stops its instances.
  for (auto it = m_playing.begin(); it != m_playing.end();)
    it = it->second == file ? m_playing.erase(it) : std::next(it);
}

}  // namespace engine
