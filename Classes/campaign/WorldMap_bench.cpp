// Opening the world map with a large campaign in the cache: 100 normal
// dungeons of 20 stages each, every stage listed. One iteration runs the tap's
// work (a new WorldMapScene replacing the running scene) up to the first
// stepped frame of the map, beside the baseline: as many bare sprites as the
// map's scene then holds nodes, built onto a scene that replaces the running
// one, and one frame. Both are timed in the thread's CPU time. Goal: the map
// within 3x of the bare sprites.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "BenchSupport.h"
#include "GameTables.h"
#include "Global.h"
#include "MapLayer.h"
#include "NetworkManager.h"
#include "RecordHelpers.h"
#include "SceneTestSupport.h"
#include "WorldMapScene.h"
#include "base/Object.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"

namespace {

constexpr int kDungeons = 100;
// Must stay at 100 or below: stage ids are d * 100 + k, so more stages would run into the ids of
// the next dungeon.
constexpr int kStagesPerDungeon = 20;

using benchsupport::Row;
using benchsupport::tableOf;
using benchsupport::threadSeconds;

struct BenchWorld : coretest::RunningScene {
  BenchWorld() : global(network) {
    Global::setShared(&global);
    std::vector<Row> dungeons, stages;
    for (int d = 1; d <= kDungeons; ++d) {
      Row r{{0, std::to_string(d)}, {1, "Dungeon"}, {4, "1"}};
      // Columns 5 to 132 are 128 stage slots. Dungeon 3 gets 300 to 319 in the first 20 and -1 in
      // the rest.
      for (int k = 0; k < 128; ++k) r[5 + k] = k < kStagesPerDungeon ? std::to_string(d * 100 + k) : "-1";
      // Columns 133 and 134 spread the dungeons over a grid without two on one spot: dungeon 37
      // gets 100 + 7 x 180 = 1360 and 100 + 3 x 110 = 430.
      r[133] = std::to_string(100 + (d % 10) * 180);
      r[134] = std::to_string(100 + (d / 10) * 110);
      r[135] = "Map/name_1.png";
      r[142] = "Map/route_1.png";
      // Columns 145, 149 and 153 get 10, 20 and 30.
      for (int k = 0; k < 3; ++k) r[145 + 4 * k] = std::to_string(10 * (k + 1));
      dungeons.push_back(r);
      auto* entry = dezi::dungeonInfoCache.info.add_info();
      entry->set_id(static_cast<uint32_t>(d));
      // The index of the last stage counted from 0, here 19.
      entry->set_laststage(kStagesPerDungeon - 1);
      for (int k = 0; k < kStagesPerDungeon; ++k) {
        Row s{{0, std::to_string(d * 100 + k)}, {1, "01.Stage"}, {9, "6"}};
        for (int w = 0; w < 5; ++w) s[54 + w] = "-1";
        for (int g = 0; g < 3; ++g) s[72 + 5 * g] = "1";
        stages.push_back(s);
        auto* info = entry->add_info();
        info->set_id(static_cast<uint32_t>(d * 100 + k));
        info->set_playedcnt(1);
        // Cycles through 0 to 3 stars, so the stages do not all look alike.
        info->set_starcnt(static_cast<uint32_t>(k % 4));
        info->set_totalplayed(1);
      }
    }
    // Lets the new scene start in the overview; unfilled, it would wait with its layers hidden and
    // the measurement would miss the map.
    dezi::dungeonInfoCache.filled = true;
    tables.dungeons = tableOf<tables::DungeonTable>(dungeons, 157);
    tables.stages = tableOf<tables::StageTable>(stages, 88);
    // The two rows from which WorldMapScene calculates its panel sizes.
    tables.config = tableOf<tables::ConfigTable>({{{0, "1029"}, {3, "400"}}, {{0, "1000"}, {3, "120"}}}, 4);
    GameTables::install(&tables);
  }

  // Declared before global, whose constructor takes it, since members are initialised in the order
  // of their declaration.
  NetworkManager network;
  Global global;
  GameTables tables;
};

BenchWorld& World() {
  // Built on the first call and kept, so the cache is filled once and not again for each run of
  // the benchmark.
  static BenchWorld w;
  return w;
}

// Called outside both timed spans, so that releasing one scene is not charged to the other's time.
void clearScene(BenchWorld& w) {
  w.driver.director()->replaceScene(engine::Scene::create());
  w.driver.frame();
  engine::AutoreleasePool::clear();
}

// Written by the benchmark and read by the closing report in main, in seconds.
double mapOpen = 0, spritesOpen = 0;
int mapNodes = 0;

void BM_OpenWorldMapBesideBareSprites(benchmark::State& state) {
  BenchWorld& w = World();
  benchsupport::PairedTimes times;
  for (auto _ : state) {
    // Set before each opening, so that every iteration starts from the same flag.
    MapLayer::m_bFirstTime = true;
    const double t0 = threadSeconds();
    WorldMapScene* map = WorldMapScene::create();
    w.driver.director()->replaceScene(map);
    w.driver.frame();
    const double t1 = threadSeconds();
    // Counted while the map still stands; the baseline needs this number, which is why the map is
    // measured first.
    mapNodes = benchsupport::countNodesBelow(map);
    clearScene(w);

    const double t2 = threadSeconds();
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < mapNodes; ++i) {
      engine::Sprite* sprite = engine::Sprite::create("Map/Flag00.png");
      // Rows of 40 sprites, 24 apart: sprite 85 lands at (120, 48).
      sprite->setPosition(engine::Point(static_cast<float>(i % 40) * 24, static_cast<float>(i / 40) * 24));
      scene->addChild(sprite);
    }
    w.driver.director()->replaceScene(scene);
    w.driver.frame();
    const double t3 = threadSeconds();
    clearScene(w);
    times.subject += t1 - t0;
    times.baseline += t3 - t2;
  }
  times.finish(state, "map", "sprites", "ms", &mapOpen, &spritesOpen);
  state.counters["nodes"] = mapNodes;
}
BENCHMARK(BM_OpenWorldMapBesideBareSprites)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchreport::runBenchmarks(argc, argv, {}, nullptr, [] {
    std::printf(
        "world map of %d dungeons x %d stages: tap to first frame %.2f ms beside %.2f ms for %d bare "
        "sprites, ratio %.2f (goal: at most 3)\n",
        kDungeons, kStagesPerDungeon, mapOpen * 1e3, spritesOpen * 1e3, mapNodes, mapOpen / spritesOpen);
    // The ratio is given as 0 when no baseline time was taken, which avoids dividing by zero.
    std::printf("%s", benchreport::ratioLine("WorldMap_bench (open the map / bare sprites)",
                                             spritesOpen > 0 ? mapOpen / spritesOpen : 0, 3)
                          .c_str());
  });
}
