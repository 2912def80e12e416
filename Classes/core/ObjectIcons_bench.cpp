// A full bag page of 200 item icons built, beside the same node trees built
// from bare engine nodes with their numbers worked out beforehand
// (BenchReplica.h), in the same run. Each iteration builds both pages in
// turn, timed in the thread's CPU time so that a busy machine skews
// neither. Goal: at most 1.3x. Also the draws of a frame of the page and
// the build time per icon.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchReplica.h"
#include "BenchReport.h"
#include "BenchSupport.h"
#include "GameTables.h"
#include "ObjectIcons.h"
#include "SceneTestSupport.h"
#include "base/FileUtils.h"
#include "base/Object.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "testing/TestDriver.h"

namespace {

constexpr int kIcons = 200;  // a bag page: 20 columns of 10 rows

using benchsupport::threadSeconds;

struct BenchWorld : coretest::RunningScene {
  BenchWorld() {
    tables.items = benchsupport::plainLoad<tables::ItemTable>(GAME_RESOURCES_DIR);
    for (const auto& [id, row] : tables.items->records) ids.push_back(id);
    if (ids.empty()) std::abort();
    GameTables::install(&tables);
  }
  int id(int i) const { return ids[static_cast<size_t>(i) % ids.size()]; }
  static engine::Point cell(int i) { return engine::Point(40.0f + 46 * (i % 20), 40.0f + 60 * (i / 20)); }

  GameTables tables;
  std::vector<int> ids;
};

BenchWorld& World() {
  static BenchWorld w;
  return w;
}

double iconBuild = 0, bareBuild = 0;  // seconds per page, last run
int pageDraws = 0, bareDraws = 0, iconNodes = 0, bareNodes = 0;

// A bag page: the icons placed in their cells below one node.
engine::Node* IconPage(BenchWorld& w) {
  engine::Node* page = engine::Node::create();
  for (int i = 0; i < kIcons; ++i) {
    engine::Node* icon = createItemIcon(engine::Size(80, 80), w.id(i), 0, 1 + i % 5);
    icon->setPosition(BenchWorld::cell(i));
    page->addChild(icon);
  }
  return page;
}

// The same page from bare engine nodes, each icon made from its recipe.
engine::Node* BarePage(const std::vector<benchreplica::Recipe>& icons) {
  engine::Node* page = engine::Node::create();
  for (int i = 0; i < kIcons; ++i) {
    engine::Node* icon = benchreplica::build(icons[static_cast<size_t>(i)]);
    icon->setPosition(BenchWorld::cell(i));
    page->addChild(icon);
  }
  return page;
}

int DrawsOf(BenchWorld& w, engine::Node* page) {
  w.scene->addChild(page);
  const int draws = static_cast<int>(benchsupport::drawsOfOneFrame(w.driver));
  w.scene->removeChild(page, true);
  return draws;
}

void BM_BagPageBesideBareNodes(benchmark::State& state) {
  BenchWorld& w = World();
  std::vector<benchreplica::Recipe> recipes;
  {
    engine::Node* page = IconPage(w);
    for (engine::Node* icon : page->getChildren()) recipes.push_back(benchreplica::record(icon));
    iconNodes = benchsupport::countNodesBelow(page);
    pageDraws = DrawsOf(w, page);
    engine::Node* bare = BarePage(recipes);
    bareNodes = benchsupport::countNodesBelow(bare);
    bareDraws = DrawsOf(w, bare);
    engine::AutoreleasePool::clear();
  }
  if (iconNodes != bareNodes || pageDraws != bareDraws) {
    std::fprintf(stderr, "icon page %d nodes %d draws, bare page %d nodes %d draws\n", iconNodes, pageDraws, bareNodes,
                 bareDraws);
    state.SkipWithError("the bare page is not the same tree");
    return;
  }
  const benchsupport::PairedTimes times = benchsupport::timeBeside(
      state, [&] { return IconPage(w); }, [&] { return BarePage(recipes); });
  times.finish(state, "icons", "bare", "us", &iconBuild, &bareBuild);
  state.counters["nodes"] = iconNodes;
  state.counters["draws"] = pageDraws;
}
BENCHMARK(BM_BagPageBesideBareNodes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return benchreport::runBenchmarks(argc, argv, {}, nullptr, [] {
    const double ratio = bareBuild > 0 ? iconBuild / bareBuild : 0;
    std::printf(
        "bag page of %d item icons (%d nodes, %d draws per frame): build %.2f us per icon beside %.2f us "
        "for the same trees from bare engine nodes, ratio %.2f (goal: at most 1.3)\n",
        kIcons, iconNodes, pageDraws, iconBuild * 1e6 / kIcons, bareBuild * 1e6 / kIcons, ratio);
    std::printf(
        "%s", benchreport::ratioLine("icons_bench (bag page of icons / same trees from bare engine nodes)", ratio, 1.3)
                  .c_str());
  });
}
