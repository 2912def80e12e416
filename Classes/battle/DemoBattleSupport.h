// A battle against the demo tables, for the fuzzer and the benchmark: a
// headless engine, a Global of its own with every table of the package's
// demo data set and the skeleton files of its preload list read ahead, as
// the game's start does, a player state, and a battle scene playing a
// record to its end with stepped frames. Header-only, for programs (not the game); game
// thread only; one at a time.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "CGamePlay.h"
#include "DataContract2.pb.h"
#include "FightLayer.h"
#include "GameTables.h"
#include "LayoutDocuments.h"
#include "MultiThreadLoader.h"
#include "PreloadList.h"
#include "Global.h"
#include "NetworkManager.h"
#include "ScreenCalls.h"
#include "TableLoad.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

class DemoBattle {
public:
  // `resources` is the package root holding the demo tables (with its
  // trailing '/').
  explicit DemoBattle(const std::string& resources);
  ~DemoBattle();
  DemoBattle(const DemoBattle&) = delete;
  DemoBattle& operator=(const DemoBattle&) = delete;

  // Opens a battle scene on `record` (counter + 1); the layer, or null.
  FightLayer* start(const DataContract::BattleMsg& record);
  // Steps frames of `dt` until the fight is over or `maxFrames` ran; true
  // when it ended.
  bool runToEnd(int maxFrames, float dt = 1.0f / 30);
  void frame(float dt = 1.0f / 60) { driver.frame(dt); }
  // Leaves the battle scene for an empty one and drops what the playback
  // wrote down on the way.
  void leave();

  engine::TestDriver driver;
  NetworkManager network;
  Global global;
  CGamePlay play;
  FightLayer* layer = nullptr;
  bool over = false;
};

namespace demobattle {

inline bool readFile(const std::string& resources, const std::string& name, std::string* bytes) {
  std::ifstream in(resources + name, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

inline engine::TestDriver::Options optionsFor(const std::string& resources) {
  engine::TestDriver::Options o;
  o.packageRoot = resources;
  return o;
}

}  // namespace demobattle

inline DemoBattle::DemoBattle(const std::string& resources)
    : driver(demobattle::optionsFor(resources)), global(network) {
  Global::setShared(&global);
  GameTables::install(&global.m_tables);
  CGamePlay::install(&play);
  LoadedTables loaded;
  LoadCommonTables(loaded,
                   [&resources](const std::string& name, std::string* bytes) {
                     return demobattle::readFile(resources, name, bytes);
                   },
                   {});
  // The preload list's skeletons and atlases, read ahead into the skeletal
  // animations' file caches as the game's table thread does.
  std::string list;
  if (demobattle::readFile(resources, "preload.list", &list)) {
    LoaderList loaders;
    PreloadTargets targets{loaders,
                           LayoutDocumentCache::shared(),
                           SpineAnimation::sAtlasFileCache,
                           SpineAnimation::sSkeletonFileCache,
                           [&resources](const std::string& name, std::string* bytes) {
                             return demobattle::readFile(resources, name, bytes);
                           },
                           [](const std::string&) {}};
    preloadFromList(list, targets);
    loaders.joinAll();
  }
  // The rules' tables go to the holder the game reads them through; Global
  // keeps the rest.
  loaded.moveInto(global.m_tables);
#define DEMO_TABLE_TAKE(T) \
  if (loaded.m_p##T) global.m_p##T = std::move(loaded.m_p##T);
  GAME_TABLE_LIST(DEMO_TABLE_TAKE)
#undef DEMO_TABLE_TAKE
  driver.director()->runWithScene(engine::Scene::create());
  driver.frame();
}

inline DemoBattle::~DemoBattle() {
  leave();
  SpineAnimation::sSkeletonFileCache.clear();
  SpineAnimation::sAtlasFileCache.clear();
  CGamePlay::install(nullptr);
  GameTables::install(nullptr);
  Global::setShared(nullptr);
}

inline FightLayer* DemoBattle::start(const DataContract::BattleMsg& record) {
  play.m_currentBattle = record;
  ++play.m_nBattleSeq;
  over = false;
  engine::Scene* scene = FightLayer::scene();
  layer = static_cast<FightLayer*>(scene->getChildByTag(1));
  if (layer) layer->onFightOver = [this](FightLayer*) { over = true; };
  driver.director()->replaceScene(scene);
  driver.frame(0);
  return layer;
}

inline bool DemoBattle::runToEnd(int maxFrames, float dt) {
  for (int k = 0; k < maxFrames && !over; ++k) driver.frame(dt);
  return over;
}

inline void DemoBattle::leave() {
  layer = nullptr;
  driver.director()->replaceScene(engine::Scene::create());
  driver.frame(0);
  driver.frame(0);
  screenCalls().clear();
}
