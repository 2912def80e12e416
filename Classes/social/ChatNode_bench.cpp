// The chat window over 500 received lines of mixed channels (world lines
// with VIP and game-master marks, personal lines to and from the hero,
// spouse lines, system lines; faces in a third of them and name buttons in
// every player's line): the lines arrive (each builds its cell), the window
// is created and opened with one frame drawn, then one more line comes and
// the window is updated with one more frame. Beside it, in the same run,
// the same cells and the same opened window made again from bare engine
// nodes with their numbers worked out beforehand (BenchReplica.h), placed
// in the scene with the same two frames. Timed in the thread's CPU time.
// Goal: at most 2x.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchReplica.h"
#include "BenchReport.h"
#include "BenchSupport.h"
#include "ChatNode.h"
#include "ChatRecord.h"
#include "CoreTestSupport.h"
#include "Global.h"
#include "NetworkManager.h"
#include "SceneTestSupport.h"
#include "SocialServices.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

constexpr int kLines = 500;
constexpr long long kFirstLineTime = 1700000000;  // seconds since 1970

using benchsupport::threadSeconds;

struct ChatBenchWorld : coretest::RunningScene, coretest::CoreWorld {
  ChatBenchWorld() : global(network) {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    Global::setShared(&global);
    GameState::install(&global.m_state);
    installSocialServices();
    for (int id : {2012, 2013, 2123, 4014, 4015, 7184, 7185, 7186}) dictionary[id] = "text" + std::to_string(id);
    DataContract::CreatureBaseInfo& hero = *play.m_userInfo.mutable_heroinfo();
    hero.set_id(1);
    hero.set_name("Loopback");
    hero.set_avatarid(2);
    hero.set_partner(1101);
    play.m_bFriendListLoaded = true;
    DataContract::CreatureBaseInfo& spouse = *play.m_friends.add_info()->mutable_info()->mutable_heroinfo();
    spouse.set_id(1101);
    spouse.set_name("Fern");
  }
  ~ChatBenchWorld() { Global::setShared(nullptr); }

  NetworkManager network;
  Global global;
};

ChatBenchWorld& World() {
  static ChatBenchWorld w;
  return w;
}

// Line i: its sender, receiver (empty for a world line) and content.
struct Line {
  std::string from, to, content;
  bool world;
};
Line lineOf(int i) {
  const std::string faces = i % 3 == 0 ? " {esmile} and {ecry}" : "";
  const std::string text = "line " + std::to_string(i) + " of the evening's talk" + faces;
  switch (i % 6) {
    case 0: return {"Player" + std::to_string(i % 17), "", "{#VIP" + std::to_string(i % 13) + "}" + text, true};
    case 1: return {"Loopback", "", "{#VIP3}" + text, true};
    case 2: return {"Keeper", "", "{#VIP0}{#GM}" + text, true};
    case 3: return {"Player" + std::to_string(i % 11), "Loopback", text, false};
    case 4: return {"Loopback", "Player" + std::to_string(i % 7), text, false};
    default: return {"Fern", "Loopback", text, false};
  }
}

// The line arrives as the chat pushes file it: world lines in the world
// list, personal ones in the personal list (and the world list), the
// spouse's in the spouse list.
void receive(ChatRecords& records, int i) {
  const Line l = lineOf(i);
  ChatRecordUnit* record = ChatRecordUnit::create(kFirstLineTime + i, l.from, l.to, l.content, l.world);
  if (l.world)
    records.addToChatRecordWorld(record);
  else
    records.addToChatRecordPersonal(record, record->m_llTime);
}

// The game's road: the lines, the window opened on the hub's place (tag 2)
// with a frame, one more line and a frame. Returns the window.
ChatNode* OpenWindowOverLines(ChatBenchWorld& w) {
  ChatRecords& records = w.global.m_chatRecords;
  for (int i = 0; i < kLines; ++i) receive(records, i);
  ChatNode* window = ChatNode::sharedInstance();
  w.scene->addChild(window, 203, 2);
  window->chatCreateCallBack();
  window->onShown();
  w.driver.frame(1.0f / 60);
  receive(records, kLines);
  window->updateChat();
  w.driver.frame(1.0f / 60);
  return window;
}

void CloseWindow(ChatBenchWorld& w) {
  w.scene->removeChildByTag(2, true);
  ChatNode::releaseSharedInstance();
  w.global.m_chatRecords.clearChatRecord();
  w.global.m_chatRecords.m_bUnreadPrivate = w.global.m_chatRecords.m_bUnreadConsort = false;
  engine::AutoreleasePool::clear();
}

// The same by hand: the cells of every line and the opened window from
// their recipes, the window placed where the game's stands, and the same
// two frames.
void BareWindowOverLines(ChatBenchWorld& w, const std::vector<benchreplica::Recipe>& cells,
                         const benchreplica::Recipe& window) {
  std::vector<engine::Node*> built;
  built.reserve(cells.size());
  for (const benchreplica::Recipe& cell : cells) {
    engine::Node* node = benchreplica::build(cell);
    node->retain();
    built.push_back(node);
  }
  w.scene->addChild(benchreplica::build(window), 203, 2);
  w.driver.frame(1.0f / 60);
  w.driver.frame(1.0f / 60);
  for (engine::Node* node : built) node->release();
}

int windowNodes = 0, bareNodes = 0, windowDraws = 0, bareDraws = 0;
double gameTime = 0, bareTime = 0;  // seconds per opening, last run

void BM_ChatWindowBesideBareNodes(benchmark::State& state) {
  ChatBenchWorld& w = World();
  std::vector<benchreplica::Recipe> cells;
  benchreplica::Recipe windowRecipe;
  {
    // Each line's cell is recorded as the line builds it, before any
    // table holds it.
    for (int i = 0; i <= kLines; ++i) {
      const Line l = lineOf(i);
      ChatRecordUnit* record = ChatRecordUnit::create(kFirstLineTime + i, l.from, l.to, l.content, l.world);
      cells.push_back(benchreplica::record(record->m_pCell));
    }
    engine::AutoreleasePool::clear();
    ChatNode* window = OpenWindowOverLines(w);
    windowRecipe = benchreplica::record(window);
    windowNodes = benchsupport::countNodesBelow(window);
    windowDraws = static_cast<int>(benchsupport::drawsOfOneFrame(w.driver));
    CloseWindow(w);
    BareWindowOverLines(w, cells, windowRecipe);
    bareNodes = benchsupport::countNodesBelow(w.scene->getChildByTag(2));
    bareDraws = static_cast<int>(benchsupport::drawsOfOneFrame(w.driver));
    w.scene->removeChildByTag(2, true);
    engine::AutoreleasePool::clear();
  }
  if (windowNodes != bareNodes) {
    std::fprintf(stderr, "window %d nodes, bare window %d nodes\n", windowNodes, bareNodes);
    state.SkipWithError("the bare window is not the same tree");
    return;
  }
  benchsupport::PairedTimes times;
  for (auto _ : state) {
    const double t0 = threadSeconds();
    benchmark::DoNotOptimize(OpenWindowOverLines(w));
    const double t1 = threadSeconds();
    CloseWindow(w);
    const double t2 = threadSeconds();
    BareWindowOverLines(w, cells, windowRecipe);
    const double t3 = threadSeconds();
    w.scene->removeChildByTag(2, true);
    engine::AutoreleasePool::clear();
    times.subject += t1 - t0;
    times.baseline += t3 - t2;
  }
  times.finish(state, "chat_window", "bare", "us", &gameTime, &bareTime);
  state.counters["nodes"] = windowNodes;
  state.counters["draws"] = windowDraws;
}
BENCHMARK(BM_ChatWindowBesideBareNodes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return benchreport::runBenchmarks(argc, argv, {}, nullptr, [] {
    const double ratio = bareTime > 0 ? gameTime / bareTime : 0;
    std::printf(
        "chat window over %d lines opened and one appended (%d nodes, %d draws per frame; bare %d draws): "
        "%.1f us beside %.1f us for the same cells and window from bare engine nodes, ratio %.2f "
        "(goal: at most 2)\n",
        kLines, windowNodes, windowDraws, bareDraws, gameTime * 1e6, bareTime * 1e6, ratio);
    std::printf("%s", benchreport::ratioLine("chat_window_bench (chat window over 500 lines / same labels from bare "
                                             "engine nodes)",
                                             ratio, 2.0)
                          .c_str());
  });
}
