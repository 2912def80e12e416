// Opening the bag (screen 1019) with 500 items in seven groups: the bag
// layer and its grid of group headers, frames, item buttons and count
// labels, built from the cached bag as the bag's read answers; beside the
// same node tree made again from bare engine nodes with its numbers worked
// out beforehand (BenchReplica.h), in the same run, both timed in the
// thread's CPU time. Goal: at most 2x.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchReplica.h"
#include "BenchReport.h"
#include "BenchSupport.h"
#include "PacketLayer.h"
#include "PlayTestSupport.h"
#include "base/FileUtils.h"
#include "base/Object.h"

namespace {

constexpr int kItems = 500;
constexpr int kGroups = 7;
constexpr int kFirstItem = 1001;

struct BagBenchWorld {
  BagBenchWorld() {
    // The package's fonts and skeletons, and the pictures the build writes.
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    std::vector<tables::test::Row> items, groups;
    for (int g = 0; g < kGroups; ++g) groups.push_back({{0, std::to_string(g)}, {1, "group " + std::to_string(g)}});
    for (int i = 0; i < kItems; ++i) {
      const int id = kFirstItem + i;
      // Every seventh item is a gem of group 6 that composes from two of
      // itself for 100 gold, so the composable arrows are built too.
      const int group = i % kGroups;
      items.push_back({{0, std::to_string(id)},
                       {1, "item " + std::to_string(id)},
                       {2, group == 6 ? "256" : "1"},
                       {14, "item/1.png"},
                       {17, std::to_string(group)},
                       {20, "100"},
                       {21, std::to_string(id)},
                       {22, "2"},
                       {24, group == 6 ? std::to_string(id + 1) : "-1"}});
      w.bagItem(id, 1 + i % 5);
    }
    w.tables.items = tables::test::LoadRows<tables::ItemTable>(items);
    w.global.m_pPacketTable = tables::test::LoadRows<tables::PacketTable>(groups);
    w.heroAttr(DataContract::Gold, 100000);
  }
  playtest::PlayWorld w;
};

BagBenchWorld& World() {
  static BagBenchWorld world;
  return world;
}

PacketLayer* OpenBag() {
  World();
  PacketLayer* layer = PacketLayer::create();
  if (!layer) std::abort();
  layer->refreshPacket();
  return layer;
}

double bagOpen = 0, handBuild = 0;  // CPU seconds per opening, last run
int bagNodes = 0;

void BM_BagBesideHandBuiltControls(benchmark::State& state) {
  benchreplica::Recipe recipe;
  {
    PacketLayer* layer = OpenBag();
    recipe = benchreplica::record(layer);
    bagNodes = benchsupport::countNodesBelow(layer);
    const int handNodes = benchsupport::countNodesBelow(benchreplica::build(recipe));
    engine::AutoreleasePool::clear();
    if (handNodes != bagNodes) {
      state.SkipWithError("the hand-built controls are not the same tree");
      return;
    }
  }
  const benchsupport::PairedTimes times = benchsupport::timeBeside(
      state, [&] { return OpenBag(); }, [&] { return benchreplica::build(recipe); });
  times.finish(state, "bag", "hand", "us", &bagOpen, &handBuild);
  state.counters["nodes"] = bagNodes;
}
BENCHMARK(BM_BagBesideHandBuiltControls)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return benchreport::runBenchmarks(argc, argv, {}, nullptr, [] {
    const double ratio = handBuild > 0 ? bagOpen / handBuild : 0;
    std::printf(
        "bag with %d items in %d groups (%d nodes): opened %.3f ms, the same controls by hand %.3f ms, ratio %.2f "
        "(goal: at most 2)\n",
        kItems, kGroups, bagNodes, bagOpen * 1e3, handBuild * 1e3, ratio);
    std::printf("%s", benchreport::ratioLine("PacketLayer (bag opened / same controls by hand)", ratio, 2).c_str());
  });
}
