// One frame of the hub (hero and four pets with their plates and bubble
// cycles, the fog, the ambient animation, the top menu, the special-activity
// column, the menu panel, the status bar and the fight-power counter) beside
// one frame of the engine with the same number of bare nodes, in the same
// run. Frames are timed in the thread's CPU time. Goal: the hub's frame
// within 2x of the bare nodes' and under 1 ms.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <map>
#include <string>

#include "BenchReport.h"
#include "CoreTestSupport.h"
#include "GameMainLayer.h"
#include "Global.h"
#include "SceneTestSupport.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

double ThreadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int countNodes(engine::Node* node) {
    int n = 0;
    for (engine::Node* child : node->getChildren()) n += 1 + countNodes(child);
    return n;
}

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

double hubFrame = 0, bareFrame = 0;  // seconds per frame, last run
int hubNodes = 0;

void BM_HubFrame(benchmark::State& state) {
    HubBenchWorld& w = World();
    w.driver.director()->replaceScene(GameMainLayer::scene());
    w.driver.frames(30);  // built, counting done, bubbles started
    hubNodes = countNodes(w.driver.runningScene());
    double total = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        w.driver.frame(1.0f / 60);
        total += ThreadSeconds() - t0;
    }
    hubFrame = total / static_cast<double>(state.iterations());
    state.counters["frame_us"] = hubFrame * 1e6;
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
    double total = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        w.driver.frame(1.0f / 60);
        total += ThreadSeconds() - t0;
    }
    bareFrame = total / static_cast<double>(state.iterations());
    state.counters["frame_us"] = bareFrame * 1e6;
}
BENCHMARK(BM_BareNodesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return benchreport::runBenchmarks(argc, argv, {}, nullptr, [] {
        std::printf("hub frame %.1f us (%d nodes) beside %.1f us for as many bare nodes, ratio %.2f "
                    "(goal: at most 2, and under 1000 us)\n",
                    hubFrame * 1e6, hubNodes, bareFrame * 1e6, hubFrame / bareFrame);
    });
}
