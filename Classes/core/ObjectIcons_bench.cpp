// A full bag page: building 200 item icons (per icon), and the frame of a
// screen holding them beside the engine's frame of 200 bare sprites of the
// same pictures, in the same run (the baseline). Each iteration of the frame
// benchmark draws one frame of each screen in turn, timed in the thread's
// CPU time so that a busy machine skews neither. Goal: the icon screen's
// frame within 2x of the bare sprites'. The drawn nodes of each screen are
// counted too, so that the frame time per drawn node can be compared.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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

double buildPerIcon = 0;                 // seconds, last run
double iconFrame = 0, spriteFrame = 0;  // seconds per frame, last run
int iconNodes = 0;                       // nodes of the icon screen below its holder

void BM_BuildBagPageOfItemIcons(benchmark::State& state) {
    BenchWorld& w = World();
    double total = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        for (int i = 0; i < kIcons; ++i)
            benchmark::DoNotOptimize(createItemIcon(engine::Size(80, 80), w.id(i), 0, 1 + i % 5));
        total += threadSeconds() - t0;
        engine::AutoreleasePool::clear();  // the icons go, untimed
    }
    buildPerIcon = total / static_cast<double>(state.iterations()) / kIcons;
    state.counters["us_per_icon"] = buildPerIcon * 1e6;
}
BENCHMARK(BM_BuildBagPageOfItemIcons)->Unit(benchmark::kMicrosecond);

void BM_FrameOfIconScreenBesideBareSprites(benchmark::State& state) {
    BenchWorld& w = World();
    engine::Node* icons = engine::Node::create();
    engine::Node* sprites = engine::Node::create();
    for (int i = 0; i < kIcons; ++i) {
        engine::Node* icon = createItemIcon(engine::Size(80, 80), w.id(i), 0, 1 + i % 5);
        icon->setPosition(BenchWorld::cell(i));
        icons->addChild(icon);
        const auto* row = findRow(w.tables.items, w.id(i));
        engine::Sprite* sprite = engine::Sprite::create(row->Icon.c_str());
        sprite->setPosition(BenchWorld::cell(i));
        sprites->addChild(sprite);
    }
    iconNodes = benchsupport::countNodesBelow(icons);
    w.scene->addChild(icons);
    w.scene->addChild(sprites);
    benchsupport::PairedTimes times;
    for (auto _ : state) {
        icons->setVisible(true);
        sprites->setVisible(false);
        const double t0 = threadSeconds();
        w.driver.frame(1.0f / 60);
        const double t1 = threadSeconds();
        icons->setVisible(false);
        sprites->setVisible(true);
        w.driver.frame(1.0f / 60);
        const double t2 = threadSeconds();
        times.subject += t1 - t0;
        times.baseline += t2 - t1;
    }
    w.scene->removeChild(icons, true);
    w.scene->removeChild(sprites, true);
    times.finish(state, "icon_frame", "sprite_frame", "us", &iconFrame, &spriteFrame);
    state.counters["icon_nodes"] = iconNodes;
}
BENCHMARK(BM_FrameOfIconScreenBesideBareSprites)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return benchreport::runBenchmarks(argc, argv, {}, nullptr, [] {
        std::printf("bag page of %d item icons: build %.2f us per icon; frame %.1f us beside %.1f us for %d bare "
                    "sprites, ratio %.2f (goal: at most 2); per drawn node (%d in the icons) %.2f us beside %.2f us, "
                    "ratio %.2f\n",
                    kIcons, buildPerIcon * 1e6, iconFrame * 1e6, spriteFrame * 1e6, kIcons, iconFrame / spriteFrame,
                    iconNodes, iconFrame * 1e6 / iconNodes, spriteFrame * 1e6 / kIcons,
                    (iconFrame / iconNodes) / (spriteFrame / kIcons));
        std::printf("%s", benchreport::ratioLine("icons_bench (icon screen frame / bare sprites)",
                                                 spriteFrame > 0 ? iconFrame / spriteFrame : 0, 2)
                              .c_str());
    });
}
