// Opening the player's lineup (screen 1052) with a full team of four pets
// and 100 pets in the collection: the layer with its layout, lineup bar,
// info panel, model and detail panel, built on the hero; beside the same
// node tree made again from bare engine nodes with its numbers worked out
// beforehand (BenchReplica.h), in the same run, both timed in the thread's
// CPU time. The world is the game's after its start: the preload list read
// ahead. Goal: at most 1.8x.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchReplica.h"
#include "BenchReport.h"
#include "BenchSupport.h"
#include "PetLineupLayer.h"
#include "PlayTestSupport.h"
#include "base/FileUtils.h"
#include "base/Object.h"

namespace {

constexpr int kTeamPets = 4;
constexpr int kCollection = 100;
constexpr double kGoal = 1.8;

struct LineupBenchWorld {
  LineupBenchWorld() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    w.figureRows({0, 10, 11, 12, 13});
    // The start's table thread has read the preload list's skeletons by
    // the time the player opens a lineup.
    benchsupport::readPreloadListAhead();
    w.setConfig({{2031, "5"}, {2032, "10"}, {2033, "20"}, {2034, "30"}, {2042, "50004"}, {1041, "1"}});
    std::vector<tables::test::Row> pets;
    for (int type = 50001; type <= 50010; ++type)
      pets.push_back({{0, std::to_string(type)}, {1, "pet " + std::to_string(type)}, {3, "3"}, {32, "1"}});
    w.tables.pets = tables::test::LoadRows<tables::PetTable>(pets);
    DataContract::UserInfo& user = w.play.m_userInfo;
    DataContract::CreatureBaseInfo* hero = user.mutable_heroinfo();
    hero->set_id(1);
    hero->set_name("Hero");
    hero->set_avatarid(0);
    hero->set_level(40);
    hero->set_position(0);
    hero->set_typeid_(1);
    for (int i = 0; i < kCollection; ++i) {
      DataContract::CreatureBaseInfo& pet = w.addPet(1000 + static_cast<uint64_t>(i), 50001 + i % 10);
      pet.set_name("pet " + std::to_string(i));
      pet.set_avatarid(10 + static_cast<uint32_t>(i % 4));
      pet.set_level(10 + static_cast<uint32_t>(i % 30));
      pet.set_creaturetype(1);
      if (i < kTeamPets) {
        DataContract::CreatureBaseInfo* entry = user.add_petinfo();
        *entry = pet;
        entry->set_position(2 + 2 * static_cast<uint32_t>(i));
      }
    }
  }
  playtest::PlayWorld w;
};

LineupBenchWorld& World() {
  static LineupBenchWorld world;
  return world;
}

PetLineupLayer* OpenLineup() {
  LineupBenchWorld& world = World();
  PetLineupLayer* layer = PetLineupLayer::create(world.w.play.m_userInfo, 0, nullptr, lineup::kOwnLineup);
  if (!layer) std::abort();
  return layer;
}

double lineupOpen = 0, handBuild = 0;  // CPU seconds per opening, last run
int lineupNodes = 0;

void BM_LineupBesideHandBuiltControls(benchmark::State& state) {
  World();
  benchreplica::Recipe recipe;
  {
    PetLineupLayer* layer = OpenLineup();
    recipe = benchreplica::record(layer);
    lineupNodes = benchsupport::countNodesBelow(layer);
    const int handNodes = benchsupport::countNodesBelow(benchreplica::build(recipe));
    PetLineupLayer::m_pPetLineupLayer = nullptr;
    engine::AutoreleasePool::clear();
    if (handNodes != lineupNodes) {
      state.SkipWithError("the hand-built controls are not the same tree");
      return;
    }
  }
  // The lineup asks the server for the pet and equipment lists again; with
  // no server here each ask logs instead, counted and not written.
  benchsupport::LogLinesCounted log;
  const benchsupport::PairedTimes times = benchsupport::timeBeside(
      state, [&] { return OpenLineup(); }, [&] { return benchreplica::build(recipe); });
  times.finish(state, "lineup", "hand", "us", &lineupOpen, &handBuild);
  state.counters["nodes"] = lineupNodes;
  state.counters["log_lines_per_open"] =
      state.iterations() > 0 ? static_cast<double>(log.lines()) / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_LineupBesideHandBuiltControls)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return benchreport::runBenchmarks(argc, argv, {}, nullptr, [] {
    const double ratio = handBuild > 0 ? lineupOpen / handBuild : 0;
    std::printf(
        "lineup with a team of %d pets and %d pets owned (%d nodes): opened %.3f ms, the same controls by hand "
        "%.3f ms, ratio %.2f (goal: at most %.1f)\n",
        kTeamPets, kCollection, lineupNodes, lineupOpen * 1e3, handBuild * 1e3, ratio, kGoal);
    std::printf("%s",
                benchreport::ratioLine("PetLineup (lineup opened / same controls by hand)", ratio, kGoal).c_str());
  });
}
