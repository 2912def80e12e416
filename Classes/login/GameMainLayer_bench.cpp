// One frame of the hub (hero and four pets with their plates and bubble
// cycles, the fog, the ambient animation, the top menu, the special-activity
// column, the menu panel, the status bar and the fight-power counter): its
// time, its draws, and the hub's own per-frame update time (the frame less
// a frame of the same scene with the game's per-frame updates off), timed
// in the thread's CPU time. No goal: the hub's figures are printed for
// what they are.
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
    config = {{2031, "5"},
              {2032, "10"},
              {2033, "20"},
              {2034, "30"},
              {2004, "120;0"},
              {2009, "1.0"},
              {2057, "0.3"},
              {2058, "2;4"},
              {2059, "1;3"},
              {5002, "10"},
              {9200, "99"},
              {3209, "99"},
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
double hubFrame = 0, engineOnlyFrame = 0, hubDraws = 0;  // seconds per frame and draws, last run

// Each iteration steps one frame of the hub, then one of the same scene with
// the game's own per-frame updates off (BenchSupport.h): the difference is
// the hub's own update time.
void BM_HubFrame(benchmark::State& state) {
  HubBenchWorld& w = World();
  w.driver.director()->replaceScene(GameMainLayer::scene());
  w.driver.frames(30);  // built, counting done, bubbles started
  engine::Node* scene = w.driver.runningScene();
  hubNodes = benchsupport::countNodesBelow(scene);
  hubDraws = static_cast<double>(benchsupport::drawsOfOneFrame(w.driver));
  benchsupport::PairedTimes times;
  for (auto _ : state) {
    const double t0 = benchsupport::threadSeconds();
    w.driver.frame(1.0f / 60);
    const double t1 = benchsupport::threadSeconds();
    benchsupport::GameUpdatesOff off(scene);
    const double t2 = benchsupport::threadSeconds();
    w.driver.frame(1.0f / 60);
    const double t3 = benchsupport::threadSeconds();
    times.subject += t1 - t0;
    times.baseline += t3 - t2;
  }
  times.finish(state, "hub_frame", "engine_only", "us", &hubFrame, &engineOnlyFrame);
  state.counters["nodes"] = hubNodes;
  state.counters["draws"] = hubDraws;
}
BENCHMARK(BM_HubFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return benchreport::runBenchmarks(argc, argv, {}, nullptr, [] {
    std::printf(
        "hub frame %.2f us (%d nodes, %.0f draws per frame); the same scene with the game's per-frame "
        "updates off %.2f us, so the hub's own update %.2f us per frame\n",
        hubFrame * 1e6, hubNodes, hubDraws, engineOnlyFrame * 1e6, (hubFrame - engineOnlyFrame) * 1e6);
  });
}
