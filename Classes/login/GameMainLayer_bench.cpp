// One frame of the hub (hero and four pets with their plates and bubble
// cycles, the fog, the ambient animation, the top menu, the special-activity
// column, the menu panel, the status bar and the fight-power counter) beside
// one frame of the engine with the same number of bare nodes, in the same
// run. Frames are timed in the thread's CPU time, read at the start and
// the end of each run only (a clock read costs about as much as a frame of
// bare nodes). Goal: the hub's frame within 2x of the bare nodes' and
// under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "BenchReport.h"
#include "BenchSupport.h"
#include "CoreTestSupport.h"
#include "GameMainLayer.h"
#include "Global.h"
#include "SceneTestSupport.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

struct HubBenchWorld : coretest::RunningScene, coretest::CoreWorld {
    HubBenchWorld() {
        engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
        config = {{2031, "5"}, {2032, "10"}, {2033, "20"}, {2034, "30"}, {2004, "120;0"}, {2009, "1.0"},
                  {2057, "0.3"}, {2058, "2;4"}, {2059, "1;3"}, {5002, "10"}, {9200, "99"}, {3209, "99"},
                  {5029, "1;manbaoshidengji_LV2.json;actor/manbaoshidengji_LV2.atlas;300;420;1;1.0"}};
        Global::sharedGlobal()->configuration = [this](int id) {
            auto it = config.find(id);
            return it == config.end() ? std::string() : it->second;
        };
        tables.pets = tables::test::LoadRows<tables::PetTable>({});
        tables.playerExp = tables::test::LoadRows<tables::PlayerExpTable>({});
        tables.equips = tables::test::LoadRows<tables::EquipTable>({});
        tables.evolutionReq = tables::test::LoadRows<tables::EvolutionReqTable>({});
        tables.characters = tables::test::LoadRows<tables::CharacterTable>({});
        auto pet = std::make_unique<tables::PetTableRecord>();
        pet->Id = 50001;
        pet->MaxLevel = 60;
        pet->NextId = -1;
        tables.pets->records[50001] = std::move(pet);
        heroAttr(DataContract::Gold, 100);
        heroAttr(DataContract::Power, 1000);
        DataContract::CreatureBaseInfo* hero = play.m_userInfo.mutable_heroinfo();
        hero->set_id(1);
        hero->set_name("Hero");
        hero->set_avatarid(0);
        hero->set_level(30);
        hero->set_typeid_(1);
        for (uint64_t id = 2001; id <= 2004; ++id) {
            addPet(id, 50001);
            DataContract::CreatureBaseInfo* p = play.m_userInfo.add_petinfo();
            p->set_id(id);
            p->set_name("");
            p->set_avatarid(0);
            p->set_typeid_(50001);
            p->set_level(10);
        }
        play.m_nPvPMedal = play.m_nPvPCount = play.m_nTaskMedal = 0;
        Global::sharedGlobal()->m_nServerTime = 1700000000;
    }
    std::map<int, std::string> config;
};

HubBenchWorld& World() {
    static HubBenchWorld w;
    return w;
}

int hubNodes = 0;

void BM_HubFrame(benchmark::State& state) {
    HubBenchWorld& w = World();
    w.driver.director()->replaceScene(GameMainLayer::scene());
    w.driver.frames(30);  // built, counting done, bubbles started
    hubNodes = benchsupport::countNodesBelow(w.driver.runningScene());
    for (auto _ : state) w.driver.frame(1.0f / 60);
    state.counters["nodes"] = hubNodes;
}
BENCHMARK(BM_HubFrame)->Unit(benchmark::kMicrosecond);

void BM_BareNodesFrame(benchmark::State& state) {
    HubBenchWorld& w = World();
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < hubNodes; ++i) {
        engine::Node* node = engine::Node::create();
        node->setPosition(engine::Point(static_cast<float>(i % 40) * 24, static_cast<float>(i / 40) * 24));
        scene->addChild(node);
    }
    w.driver.director()->replaceScene(scene);
    w.driver.frames(2);
    for (auto _ : state) w.driver.frame(1.0f / 60);
}
BENCHMARK(BM_BareNodesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchreport::MedianReporter reporter;
    return benchreport::runBenchmarks(argc, argv, {}, &reporter, [&reporter] {
        const double hub = reporter.cpuTime("BM_HubFrame"), bare = reporter.cpuTime("BM_BareNodesFrame");
        const double ratio = bare > 0 ? hub / bare : 0;
        reporter.print(benchreport::format(
            "hub frame %.2f us (%d nodes) beside %.2f us for as many bare nodes, ratio %.2f "
            "(goal: at most 2, and under 1000 us)\n",
            hub, hubNodes, bare, ratio));
        reporter.print(benchreport::ratioLine("GameMainLayer_bench (hub frame / bare nodes)", ratio, 2,
                                              "frame under 1000 us", hub > 0 && hub < 1000));
    });
}
