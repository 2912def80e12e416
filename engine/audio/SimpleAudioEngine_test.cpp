/*
 * Checks the audio engine through its state queries and its call log, with a new shared engine for
 * each test. The tests need audio/theme.ogg and audio/click.ogg to resolve through the file
 * utilities, and the names used as missing must not.
 */
#include "audio/SimpleAudioEngine.h"

#include <gtest/gtest.h>

#include "testkit/AssetDriverTest.h"
#include "testing/TestDriver.h"

namespace engine {
namespace {

class AudioTest : public AssetDriverTest {
protected:
  // Calling end() first drops an engine left by earlier code, so the log starts empty and the ids
  // start at 1.
  AudioTest() {
    SimpleAudioEngine::end();
    audio = SimpleAudioEngine::sharedEngine();
  }
  ~AudioTest() override { SimpleAudioEngine::end(); }
  SimpleAudioEngine* audio = nullptr;
};

TEST_F(AudioTest, MusicPlaysPausesResumesAndStops) {
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  audio->playBackgroundMusic("audio/theme.ogg", true);
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  EXPECT_EQ(audio->currentBackgroundMusic(), "audio/theme.ogg");
  audio->pauseBackgroundMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  audio->resumeBackgroundMusic();
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  audio->stopBackgroundMusic();
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  // A missing piece does not play.
  audio->playBackgroundMusic("audio/none.ogg", true);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  // Play, pause, resume, stop and the failed play make five records; the queries in between add
  // none.
  ASSERT_EQ(audio->calls().size(), 5u);
  EXPECT_EQ(audio->calls()[0].op, "playBackgroundMusic");
  EXPECT_TRUE(audio->calls()[0].loop);
  EXPECT_EQ(audio->calls()[4].file, "audio/none.ogg");
}

TEST_F(AudioTest, EffectsGetDistinctIdsAndMissingFilesGetMinusOne) {
  // On a new engine a is 1 and b is 2; the failed plays below use up no id.
  unsigned int a = audio->playEffect("audio/click.ogg");
  unsigned int b = audio->playEffect("audio/click.ogg", true);
  EXPECT_NE(a, b);
  EXPECT_NE(a, SimpleAudioEngine::kInvalidEffectId);
  EXPECT_EQ(audio->playEffect("audio/missing.ogg"), static_cast<unsigned int>(-1));
  EXPECT_EQ(audio->playEffect(nullptr), SimpleAudioEngine::kInvalidEffectId);
  EXPECT_EQ(audio->playingEffectCount(), 2u);
  audio->stopEffect(a);
  EXPECT_FALSE(audio->isEffectPlaying(a));
  EXPECT_TRUE(audio->isEffectPlaying(b));
  audio->stopEffect(12345);  // unknown id: recorded, harmless
  audio->preloadEffect("audio/click.ogg");
  EXPECT_TRUE(audio->isEffectPreloaded("audio/click.ogg"));
  audio->unloadEffect("audio/click.ogg");
  EXPECT_FALSE(audio->isEffectPreloaded("audio/click.ogg"));
  // b was playing the unloaded file, so unloading stopped it as well as dropping the preload.
  EXPECT_FALSE(audio->isEffectPlaying(b));
  const auto& c = audio->calls();
  ASSERT_GE(c.size(), 2u);
  EXPECT_EQ(c[1].op, "playEffect");
  EXPECT_TRUE(c[1].loop);
  EXPECT_EQ(c[1].id, b);
  EXPECT_EQ(c.back().op, "unloadEffect");
}

}  // namespace
}  // namespace engine
