/*
 * Turns sound numbers into files and plays them through a SoundPlayer, which consults the player's
 * switches before starting anything. Number overloads check their range and pass a path on to the
 * file overloads, where the record of started effects is kept. A replay goes through stopEffect
 * first, so each file has at most one recorded instance. Stopping ignores the switches, so a loop
 * started earlier can still be ended after effects are turned off.
 */
#include "Sound.h"

#include "PlayerSwitches.h"
#include "SoundEffect.h"
#include "audio/SimpleAudioEngine.h"
#include "base/UserDefault.h"
#include "menu/MenuItem.h"

namespace {

// The position in this table is the sound number, so inserting or moving a line renumbers the
// sounds after it. The digits in the file names run one ahead: number 0 is "1_normal_btn" and 15
// is "16_skill_panel". A missing line would leave a null at the end, while a surplus one does not
// compile.
const char* const kSoundFiles[kLastSound + 1] = {
    "audio/1_normal_btn.ogg",
    "audio/2_gain_gold.ogg",
    "audio/3_gain_gem.ogg",
    "audio/4_use_prop.ogg",
    "audio/5_enter_game.ogg",
    "audio/6_enter_dungeon.ogg",
    "audio/7_level_up.ogg",
    "audio/8_exp_bar.ogg",
    "audio/9_private_chat.ogg",
    "audio/10_new_mail.ogg",
    "audio/11_lottery_ten.ogg",
    "audio/12_fly_bar.ogg",
    "audio/13_slide_frame.ogg",
    "audio/14_enhance.ogg",
    "audio/15_lottery_one.ogg",
    "audio/16_skill_panel.ogg",
    "audio/petlevelup.ogg",
    "audio/petchange.ogg",
    "audio/petDecompose.ogg",
    "audio/qianghuachenggong.ogg",
    "audio/qianghuashibai.ogg",
    "audio/miss.ogg",
    "audio/sweepbegain.ogg",
    "audio/sweeploop.ogg",
    "audio/sweepend.ogg",
    "audio/eatpeach.ogg",
    "audio/star_fall.ogg",
    "audio/coin.ogg",
    "audio/evolve_critical.ogg",
    "audio/evolve_success.ogg",
    "audio/foster.ogg",
    "audio/seal.ogg",
    "audio/lingshigather.ogg",
    "audio/lingshicollide.ogg",
    "audio/mountdiamond.ogg",
    "audio/unmountdiamond.ogg",
    "audio/fightDrop.ogg",
    "audio/yaoyaole_lagan.ogg",
    "audio/yaoyaole_last_round.ogg",
    "audio/yaoyaole_award.ogg",
    "audio/yaoyaole_running.ogg",
    "audio/fight_normal.ogg",
    "audio/fight_normal2.ogg",
    "audio/fight_boss.ogg",
    "audio/game_main.ogg",
    "audio/login.ogg",
    "audio/fight_rank_bg.ogg",
    "audio/startup_male.ogg",
    "audio/startup_female.ogg",
};

}  // namespace

const char* getSndEffectFilePath(int number) {
  if (number < 0 || number > kLastSound) return nullptr;
  return kSoundFiles[number];
}

SoundPlayer& SoundPlayer::shared() {
  static SoundPlayer player;
  return player;
}

engine::SimpleAudioEngine& SoundPlayer::audio() const {
  return m_audio ? *m_audio : *engine::SimpleAudioEngine::sharedEngine();
}

engine::UserDefault& SoundPlayer::defaults() const {
  return m_defaults ? *m_defaults : *engine::UserDefault::sharedUserDefault();
}

unsigned SoundPlayer::playEffect(const char* file, bool loop) {
  // Leaves before the record is touched, so an instance already playing goes on when effects are
  // off.
  if (!file || !playerswitches::isOn(defaults(), playerswitches::kSoundEffect)) return 0;
  // Not unloaded, since the same file is about to play again. The stop also erases the entry, so
  // if the new play fails no old id remains.
  if (m_playing.count(file)) stopEffect(file, false);
  unsigned id = audio().playEffect(file, loop);
  // The entry stays when an effect ends by itself; it goes on a stop, a replay or clear().
  if (id != engine::SimpleAudioEngine::kInvalidEffectId) m_playing[file] = id;
  return id;
}

void SoundPlayer::playEffect(int number, bool loop) {
  if (number < 0 || number >= kFirstMusicSound) return;
  playEffect(getSndEffectFilePath(number), loop);
}

void SoundPlayer::stopEffect(const char* file, bool unload) {
  if (!file) return;
  auto it = m_playing.find(file);
  // Without a record there is no id to stop, and `unload` then has no effect either.
  if (it == m_playing.end()) return;
  audio().stopEffect(it->second);
  if (unload) audio().unloadEffect(file);
  m_playing.erase(it);
}

void SoundPlayer::stopEffect(int number, bool unload) {
  // getSndEffectFilePath is null outside the table.
  stopEffect(getSndEffectFilePath(number), unload);
}

void SoundPlayer::playBgMusic(int number, bool loop) {
  if (number < kFirstMusicSound || number > kLastSound) return;
  // The switch is read only when music starts; music already playing is not stopped here.
  if (!playerswitches::isOn(defaults(), playerswitches::kMusic)) return;
  audio().playBackgroundMusic(getSndEffectFilePath(number), loop);
}

unsigned playSoundEffect(const char* file, bool loop) { return SoundPlayer::shared().playEffect(file, loop); }
void playSoundEffect(int number, bool loop) { SoundPlayer::shared().playEffect(number, loop); }
void playSoundEffect(int number) { SoundPlayer::shared().playEffect(number, false); }
void stopEffect(const char* file, bool unload) { SoundPlayer::shared().stopEffect(file, unload); }
void stopEffect(int number, bool unload) { SoundPlayer::shared().stopEffect(number, unload); }
void playBgMusic(int number, bool loop) { SoundPlayer::shared().playBgMusic(number, loop); }

void installSoundFunctions() {
  // The lambda picks the one-argument overload and reaches the shared player at each call, so
  // nothing here is bound to a particular audio engine.
  engine::MenuItem::setSoundFunction([](int n) { playSoundEffect(n); });
  setSoundEffectPlayer([](int n) { playSoundEffect(n); });
}

SoundEffectCallBack* SoundEffectCallBack::initstance() {
  static SoundEffectCallBack* instance = new SoundEffectCallBack;
  return instance;
}

void SoundEffectCallBack::callBackePlaySound(engine::Node*, void* data) {
  // The text is read when the action fires, so whoever scheduled it must keep it alive until then.
  if (data) playSoundEffect(static_cast<const char*>(data), false);
}
