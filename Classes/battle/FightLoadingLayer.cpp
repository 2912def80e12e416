/*
 * Shows the loading screen before a fight and preloads what the battle record will need. Each
 * frame, update() waits until the current record has arrived, then beginLoad() gathers sound and
 * image names from the record and the game tables. Sounds are preloaded in one go, and images are
 * requested asynchronously on a later tick. One counter, loadedCount, covers both and drives the
 * progress bar. When it reaches totalCount, the fight scene replaces this one. Timers lead to the
 * hub instead if the record or the images take too long, and m_handedOver keeps them from acting
 * after the hand-over.
 */
#include "FightLoadingLayer.h"

#include <algorithm>
#include <cstdlib>

#include "BattleScreens.h"
#include "CGamePlay.h"
#include "GameTables.h"
#include "Global.h"
#include "Navigator.h"
#include "ScreenCalls.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "director/Director.h"
#include "node/Layer.h"
#include "skeleton/SkeletonData.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"

namespace {

constexpr int kTipCountConfig = 4024;
constexpr int kTipSizeConfig = 4025;
// Both the runner's travel and the full width of the fill, so the two stay level as progress
// grows.
constexpr float kTrackWidth = 460;

// Text that is not a number yields 0 through atoi, so callers treat 0 or less as "not configured"
// and use their own default.
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }

// The character-table row of a fighter, by unit type and type id.
int characterOf(const DataContract::FightUnitInfo& unit) {
  // The type id is a key into a different table for each unit type, and each row leads to a
  // character id through AvatarId. Types other than player and monster are looked up as pets. A
  // missing row gives -1.
  const GameTables& t = GameTables::current();
  const int typeId = static_cast<int>(unit.typeid_());
  switch (unit.type()) {
    case DataContract::UT_PLAYER: {
      const auto* row = findRow(t.playerExp, typeId);
      return row ? row->AvatarId : -1;
    }
    case DataContract::UT_MONSTER: {
      const auto* row = findRow(t.monsters, typeId);
      return row ? row->AvatarId : -1;
    }
    default: {
      const auto* row = findRow(t.pets, typeId);
      return row ? row->AvatarId : -1;
    }
  }
}

// Drops empty names, so callers can pass a failed lookup straight in. The search is linear and
// keeps the order of first appearance.
void appendOnce(std::vector<std::string>& list, const std::string& item) {
  if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Gives an empty string both for -1, which means no effect, and for an id without a row. Callers
// filter out empty names.
std::string effectAtlas(int effectId) {
  if (effectId == -1) return std::string();
  const auto* row = findRow(Global::sharedGlobal()->m_pEffectTable, effectId);
  return row ? row->EffectExName : std::string();
}

std::string effectMusic(int effectId) {
  if (effectId == -1) return std::string();
  const auto* row = findRow(Global::sharedGlobal()->m_pEffectTable, effectId);
  return row ? row->Music : std::string();
}

// Collects pointers into the record instead of copies, so the record must stay alive and unchanged
// while the list is in use.
void collectResults(const google::protobuf::RepeatedPtrField<DataContract::Operation>& ops,
                    std::vector<const DataContract::OperationResult*>& out) {
  for (const auto& op : ops)
    for (const auto& r : op.result()) out.push_back(&r);
}

// The page textures of one atlas file.
void addAtlasPages(std::string file, std::vector<std::string>& out) {
  // Backslashes are replaced before the lookups, so both spellings of a path share one cache
  // entry.
  std::replace(file.begin(), file.end(), '\\', '/');
  engine::spine::Atlas* atlas = nullptr;
  // contains() is asked first because a null entry is a valid answer: it marks an atlas that could
  // not be read, and it must not be read again.
  if (SpineAnimation::sAtlasCache.contains(file)) {
    atlas = SpineAnimation::sAtlasCache.find(file);
  } else {
    // Bytes that are already in memory are parsed in preference to opening the file. Either way
    // the result goes into the shared cache, so the next request for this atlas skips the parsing.
    auto preloaded = SpineAnimation::sAtlasFileCache.find(file);
    if (preloaded != SpineAnimation::sAtlasFileCache.end())
      atlas = engine::spine::Atlas_readAtlas(preloaded->second.bytes.data(), preloaded->second.bytes.size(),
                                             preloaded->second.directory);
    else
      atlas = engine::spine::Atlas_readAtlasFile(file);
    // An unreadable atlas is remembered as such (a null entry).
    SpineAnimation::sAtlasCache.put(file, atlas);
  }
  if (!atlas) return;
  // Page names are relative to the atlas file. For "effect/a.atlas" with a page "a.png" the result
  // is "effect/a.png"; an atlas without a slash in its path gives the bare page name.
  const std::size_t slash = file.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
  for (const engine::spine::AtlasPage& page : atlas->pages) out.push_back(directory + page.name);
}

}  // namespace

// Walks the whole record and turns every effect it can show into texture files: first the atlas
// names are gathered, then each is resolved to its pages. The result may hold duplicates, which
// fillLoad() removes.
std::vector<std::string> GetFightRequestImages(const DataContract::BattleMsg& record) {
  Global* global = Global::sharedGlobal();
  // These four are loaded for every fight, whatever the record contains.
  std::vector<std::string> atlases = {"actor/win.atlas", "actor/baoxiang.atlas", "effect/effect_shengji_01.atlas",
                                      "actor/effect_shengjibeijing.atlas"};
  std::vector<const DataContract::OperationResult*> results;
  // Operations sit at four levels: the fight, the round, the action and the skill. All are
  // gathered into one list so that the buff check below is written once.
  collectResults(record.opbeforestart(), results);
  collectResults(record.opafterend(), results);
  for (const auto& round : record.rounds()) {
    collectResults(round.opbeforestart(), results);
    collectResults(round.opafterend(), results);
    for (const auto& action : round.actions()) {
      collectResults(action.opbeforestart(), results);
      collectResults(action.opafterend(), results);
      for (const auto& skill : action.skills()) {
        collectResults(skill.op(), results);
        const auto* row = findRow(global->m_pSkillTable, static_cast<int>(skill.id()));
        // A skill without a row adds no effects of its own, but its operation results were already
        // collected above and still count.
        if (!row) continue;
        if (row->SkillEffect != -1) atlases.push_back(effectAtlas(row->SkillEffect));
        const int bullets[4] = {row->BulletToSelf[0], row->BulletToSelf[1], row->BulletToTarget[0],
                                row->BulletToTarget[1]};
        for (int b : bullets) {
          if (b == -1) continue;
          const auto* bullet = findRow(global->m_pBulletTable, b);
          if (!bullet) continue;
          if (bullet->FlyEffect != -1) atlases.push_back(effectAtlas(bullet->FlyEffect));
          if (bullet->HitEffect != -1) atlases.push_back(effectAtlas(bullet->HitEffect));
        }
      }
    }
  }
  for (const DataContract::OperationResult* r : results) {
    // For an added buff, exvalue is the key into the buff table. Other result types bring no
    // texture here.
    if (r->optype() != DataContract::ADD_BUFF) continue;
    const auto* buff = findRow(global->m_pBuffTable, r->exvalue());
    if (buff && buff->EffectID != -1) atlases.push_back(effectAtlas(buff->EffectID));
  }
  std::vector<std::string> textures;
  for (const std::string& atlas : atlases)
    if (!atlas.empty()) addAtlasPages(atlas, textures);
  return textures;
}

engine::Scene* FightLoadingLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = kScreenId;
  engine::Scene* scene = engine::Scene::create();
  FightLoadingLayer* layer = create();
  // If the layer cannot be created, the caller still gets an empty scene rather than null.
  if (!scene || !layer) return scene;
  scene->addChild(layer, 0, kTag);
  return scene;
}

FightLoadingLayer* FightLoadingLayer::create() { return engine::createAutoreleased<FightLoadingLayer>(); }

bool FightLoadingLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  track = engine::Sprite::create("loading_layer/jingubang01.png");
  // The track is the one required piece, since the fill and the runner are attached to it. The
  // label, the fill and the runner may each be missing, and later code checks for that.
  if (!track) return false;
  track->setAnchorPoint(engine::Point(0.5f, 0));
  track->setPosition(engine::Point(win.width / 2, 140));
  addChild(track);

  const int tips = configInt(kTipCountConfig);
  // Picks one of the tips numbered from 10000: with a count of 30 the ids run from 10000 to 10029.
  // The check for a positive count also avoids a modulo by zero.
  const int k = tips > 0 ? static_cast<int>(engine::random48() % tips) : 0;
  Global* global = Global::sharedGlobal();
  const std::string tip = global->dictionary ? global->dictionary(10000 + k) : std::string();
  const int size = configInt(kTipSizeConfig);
  if (engine::LabelTTF* label = engine::LabelTTF::create(tip.c_str(), getDefaultFont(), size > 0 ? size : 20)) {
    label->setAnchorPoint(engine::Point(0.5f, 1));
    label->setPosition(engine::Point(win.width / 2, 140 - 10));
    addChild(label);
  }

  // The fill is created 1 unit wide, so its horizontal scale equals its width in units;
  // showProgress() relies on this.
  fill = engine::LayerColor::create(engine::Color4B(255, 100, 100, 255), 1, 60);
  if (fill) {
    fill->setPosition(engine::Point(140, 35));
    track->addChild(fill, -2);
  }

  runner = SpineAnimation::create("monster-XiChenQi.json", "actor/monster-XiChenQi.atlas", "");
  if (runner) {
    runner->setScale(0.45f);
    runner->PlayAnimation("work", true);
    runner->setPosition(engine::Point(100, 115));
    track->addChild(runner);
    // One of the game's first five figures runs behind it.
    std::vector<const tables::CharacterTableRecord*> figures;
    if (const auto& characters = GameTables::current().characters) {
      for (const auto& entry : characters->records) {
        if (entry.second && !entry.second->SkeletonFile.empty()) figures.push_back(entry.second.get());
        if (figures.size() == 5) break;
      }
    }
    if (!figures.empty()) {
      const auto* f = figures[static_cast<std::size_t>(engine::random48()) % figures.size()];
      if (SpineAnimation* chaser =
              SpineAnimation::create(f->SkeletonFile.c_str(), f->AtlasFile.c_str(), f->Skin.c_str())) {
        chaser->setScale(0.55f);
        chaser->PlayAnimation("run", true);
        chaser->setPosition(engine::Point(350, -30));
        // As a child of the runner the second figure moves along with it, so showProgress() has to
        // place the runner alone.
        runner->addChild(chaser, -1);
      }
    }
  }
  // This guard runs from creation and does not depend on a record, so the player is taken to the
  // hub even if none ever arrives.
  scheduleOnce(schedule_selector(FightLoadingLayer::callBackMainTimer), kMainGuardSeconds);
  return true;
}

void FightLoadingLayer::onEnter() {
  engine::Layer::onEnter();
  Global::sharedGlobal()->HandleOnLowMemory();
  scheduleUpdate();
}

void FightLoadingLayer::onExit() {
  // Stops update() and both guards, so a timer of this screen cannot replace the scene that
  // follows it.
  unscheduleAllSelectors();
  engine::Layer::onExit();
}

void FightLoadingLayer::update(float) {
  if (loadingStarted) {
    const int sounds = static_cast<int>(soundFiles.size());
    if (loadedCount < sounds && totalCount > 0) {
      showProgress(static_cast<float>(loadedCount) / static_cast<float>(totalCount));
    } else if (loadedCount == sounds && !imagesRequested) {
      // imagesRequested stays false until the scheduled call has run, so this branch may be
      // reached again before then; snyAddImage() ignores repeats.
      scheduleOnce(schedule_selector(FightLoadingLayer::snyAddImage), 0);
    }
    return;
  }
  if (loadFailed) {
    unscheduleUpdate();
    scheduleOnce(schedule_selector(FightLoadingLayer::callBackReplaceMainScene), 1.0f);
    return;
  }
  // The presence of the error field, not its value, tells that a record has been received.
  if (CGamePlay::getInstance()->m_currentBattle.has_error()) beginLoad();
}

// The order matters: fillLoad() must finish both lists before load() takes their sizes for
// totalCount. Setting loadingStarted first keeps update() from starting a second load. The second
// guard limits the time from here on.
void FightLoadingLayer::beginLoad() {
  loadingStarted = true;
  fillLoad();
  imagesRequested = false;
  load();
  scheduleOnce(schedule_selector(FightLoadingLayer::callBackReplaceMainScene), kLoadGuardSeconds);
}

void FightLoadingLayer::fillLoad() {
  const DataContract::BattleMsg& record = CGamePlay::getInstance()->m_currentBattle;
  imageFiles = GetFightRequestImages(record);
  for (const auto& unit : record.info()) {
    fillCharImg(characterOf(unit));
    // Skill ids are unsigned in the record, so an empty slot arrives as the largest 32-bit value
    // and becomes -1 through the cast.
    for (uint32_t skill : unit.skills())
      if (static_cast<int>(skill) != -1) fillSoundFileSkill(static_cast<int>(skill));
  }
  // Dungeon and stage data are used for normal battles alone; other types load just what the
  // record itself names.
  if (record.type() == DataContract::BT_NORMAL) {
    Global* global = Global::sharedGlobal();
    const GameTables& t = GameTables::current();
    const auto* dungeon = findRow(t.dungeons, global->m_nCurDungeonId);
    const auto* stage = findRow(t.stages, global->m_nCurStageId);
    std::string backgrounds[4];
    // The stage overrides the dungeon image by image: an empty stage entry keeps the dungeon's
    // picture for that index.
    for (int i = 0; i < 4; ++i) {
      if (dungeon) backgrounds[i] = dungeon->BGImages[static_cast<std::size_t>(i)];
      if (stage && !stage->BGImages[static_cast<std::size_t>(i)].empty())
        backgrounds[i] = stage->BGImages[static_cast<std::size_t>(i)];
    }
    // Image 1 is not preloaded.
    for (int i : {0, 2, 3})
      if (!backgrounds[i].empty()) imageFiles.push_back(backgrounds[i]);
    if (const auto& minions = global->m_pMinionTable) {
      for (const auto& entry : minions->records) {
        const auto* m = entry.second.get();
        // Minions without a background are skipped here, as an empty name would otherwise match an
        // empty background slot below.
        if (!m || m->Json.empty() || m->BGImages.empty()) continue;
        if (m->BGImages != backgrounds[0] && m->BGImages != backgrounds[2] && m->BGImages != backgrounds[3]) continue;
        const std::string ending = ".atlas";
        if (m->Atlas.size() >= ending.size() &&
            m->Atlas.compare(m->Atlas.size() - ending.size(), ending.size(), ending) == 0) {
          // The texture is assumed to lie beside the atlas under the same name, so "a/b.atlas"
          // becomes "a/b.png". Any other ending is logged and adds nothing.
          imageFiles.push_back(m->Atlas.substr(0, m->Atlas.size() - ending.size()) + ".png");
        } else {
          engine::logMessage("%s function:%s line:%d", "FightLoadingLayer", "fillLoad", __LINE__);
        }
      }
    }
    // Every wave of the stage is prepared before the first one.
    if (stage) {
      for (int battleId : stage->Battles) {
        if (battleId == -1) continue;
        const auto* battle = findRow(global->m_pBattleTable, battleId);
        if (!battle) continue;
        for (const auto& slot : battle->MonsterConfig) {
          if (slot.Id == -1) continue;
          const auto* monster = findRow(t.monsters, slot.Id);
          if (!monster) continue;
          for (int s = 0; s < 3; ++s)
            if (monster->Skill[s] != -1) fillSoundFileSkill(monster->Skill[s]);
          fillCharImg(monster->AvatarId);
        }
      }
    }
  }
  // Duplicates come from several sources, such as shared effects and repeated characters. They
  // must go before load() counts the list; sorting puts equal names side by side for unique().
  std::sort(imageFiles.begin(), imageFiles.end());
  imageFiles.erase(std::unique(imageFiles.begin(), imageFiles.end()), imageFiles.end());
}

void FightLoadingLayer::fillCharImg(int characterId, int) {
  const auto* row = findRow(GameTables::current().characters, characterId);
  if (row) appendOnce(imageFiles, row->ImgName);
}

// Gathers the sounds a skill can trigger: its own effect, then for each bullet the effects of its
// buffs, its hit and its flight. Ids of -1 end up as empty names, which appendOnce() drops.
void FightLoadingLayer::fillSoundFileSkill(int skillId) {
  Global* global = Global::sharedGlobal();
  const auto* skill = findRow(global->m_pSkillTable, skillId);
  if (!skill) return;
  appendOnce(soundFiles, effectMusic(skill->SkillEffect));
  const int bullets[4] = {skill->BulletToSelf[0], skill->BulletToSelf[1], skill->BulletToTarget[0],
                          skill->BulletToTarget[1]};
  for (int b : bullets) {
    if (b == -1) continue;
    const auto* bullet = findRow(global->m_pBulletTable, b);
    if (!bullet) continue;
    for (int buffId : bullet->Buff) {
      const auto* buff = buffId == -1 ? nullptr : findRow(global->m_pBuffTable, buffId);
      if (buff) appendOnce(soundFiles, effectMusic(buff->EffectID));
    }
    appendOnce(soundFiles, effectMusic(bullet->HitEffect));
    appendOnce(soundFiles, effectMusic(bullet->FlyEffect));
  }
}

void FightLoadingLayer::load() {
  const auto& effectFiles = Global::sharedGlobal()->m_pEffectFileTable;
  const int effects = effectFiles ? static_cast<int>(effectFiles->records.size()) : 0;
  // Counts one unit for each sound, effect file and image. With 3 sounds, 10 effect files and 20
  // images the total is 33; the count stands at 3 when this method returns, and the image
  // completions have to supply the other 30.
  totalCount = static_cast<int>(soundFiles.size()) + effects + static_cast<int>(imageFiles.size());
  loadedCount = 0;
  for (const std::string& sound : soundFiles) {
    if (!sound.empty()) engine::SimpleAudioEngine::sharedEngine()->preloadEffect((sound + ".ogg").c_str());
    ++loadedCount;
  }
}

void FightLoadingLayer::snyAddImage(float) {
  if (imagesRequested) return;
  imagesRequested = true;
  // Nothing left to load: no completion would ever come, so the hand-over
  // happens now rather than at the 20 s guard.
  if (loadedCount >= totalCount) {
    handOver();
    return;
  }
  engine::TextureCache* cache = engine::TextureCache::sharedTextureCache();
  if (const auto& effectFiles = Global::sharedGlobal()->m_pEffectFileTable) {
    // A null entry still issues a request with an empty name, so the number of requests matches
    // the record count that load() put into totalCount.
    for (const auto& entry : effectFiles->records)
      cache->addImageAsync(entry.second ? entry.second->FileName.c_str() : "", this,
                           callfuncO_selector(FightLoadingLayer::callBackLoading));
  }
  for (const std::string& image : imageFiles)
    cache->addImageAsync(image.c_str(), this, callfuncO_selector(FightLoadingLayer::callBackLoading));
}

void FightLoadingLayer::callBackLoading(engine::Object*) {
  // Completions can arrive after the scene has changed; they must neither count nor replace the
  // scene again.
  if (m_handedOver || !isRunning()) return;
  ++loadedCount;
  if (loadedCount == totalCount) {
    handOver();
    return;
  }
  showProgress(totalCount > 0 ? static_cast<float>(loadedCount) / static_cast<float>(totalCount) : 1.0f);
}

void FightLoadingLayer::handOver() {
  if (m_handedOver) return;
  // Set before the scene is replaced, so later completions and both guards find it and return.
  m_handedOver = true;
  engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::Fight));
}

void FightLoadingLayer::showProgress(float p) {
  // At p = 0.5 the runner stands at 100 + 230 = 330 and the fill is 230 wide.
  if (runner) runner->setPositionX(100 + kTrackWidth * p);
  if (fill) fill->setScaleX(kTrackWidth * p);
  updateLoadingBGColor(p);
}

// Moves the fill's colour around the hue circle in six equal parts, changing one channel between
// 100 and 255 in each. The other channels keep the values of earlier calls. For p = 0.25, x is
// 1.5, so part 1 is half done and red becomes 177.
void FightLoadingLayer::updateLoadingBGColor(float p) {
  auto rise = [](double u) { return static_cast<int>(100 + 155 * u); };
  auto fall = [](double u) { return static_cast<int>(255 - 155 * u); };
  const double x = static_cast<double>(p) * 6;
  // The small addition absorbs float rounding: 5/6 gives about 4.9999999, which would otherwise
  // count as the end of part 4 instead of the boundary at 5.
  const int part = static_cast<int>(x + 1e-6);
  const double u = x - part;
  // The boundaries themselves change nothing.
  if (u > 1e-6 && part >= 0 && part < 6) {
    switch (part) {
      case 0: fillB = rise(u); break;
      case 1: fillR = fall(u); break;
      case 2: fillG = rise(u); break;
      case 3: fillB = fall(u); break;
      case 4: fillR = rise(u); break;
      case 5: fillG = fall(u); break;
    }
  }
  if (fill)
    fill->setColor(
        engine::Color3B(static_cast<uint8_t>(fillR), static_cast<uint8_t>(fillG), static_cast<uint8_t>(fillB)));
}

void FightLoadingLayer::callBackMainTimer(float) {
  if (m_handedOver) return;
  engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::Hub));
}

// Serves two timers: the limit on loading set in beginLoad() and the one-second delay that
// update() sets when loadFailed is true.
void FightLoadingLayer::callBackReplaceMainScene(float) {
  if (m_handedOver) return;
  engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::Hub));
}
