// Building a screen of 200 controls from its layout, beside the same 200
// controls created by hand with engine calls and their numbers worked out
// beforehand (BenchReplica.h), in the same run. The screen is built from its
// parsed document, as every reopening and every list cell is; the build
// from a fresh document cache (read, parse, build) is shown beside. The
// passes are timed in the thread's CPU time, so that a busy machine skews
// neither. Goal: at most 2x.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <string>

#include "BenchReplica.h"
#include "BenchReport.h"
#include "ConfigurableDataSource.h"
#include "ConfigurableNode.h"
#include "LayoutDocuments.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/Object.h"
#include "testing/TestDriver.h"

namespace {

double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// 200 controls: panels of a background, a title placed against it, a
// picture and a menu with a button, sized and placed by expressions.
std::string ScreenXml() {
  std::string xml = "<Node name=\"root\" size=\"960,640\"/>\n";
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i), prev = i ? "p" + std::to_string(i - 1) : "root";
    xml += "<NineSliceSprite name=\"p" + n +
           "\" image=\"dialog/frame.png\" size=\"[root.width]/8,60\""
           " relation=\"" +
           prev + "\" anchor=\"TopLeft\" re_anchor=\"" + (i ? "TopRight" : "TopLeft") + "\" offset=\"4,4\">\n";
    xml += "  <Label name=\"t" + n + "\" text=\"#Title " + n +
           "\" font_size=\"18\" color=\"255,220,0\""
           " relation=\"p" +
           n + "\" anchor=\"Top\" re_anchor=\"Top\" offset=\"0,6\"/>\n";
    xml += "  <Sprite name=\"s" + n + "\" image=\"PrepareFightLayer/checked.png\" size=\"[p" + n +
           ".height]/2,"
           "[p" +
           n + ".height]/2\" relation=\"p" + n + "\" anchor=\"Left\" re_anchor=\"Left\" offset=\"8,0\"/>\n";
    xml += "  <Menu name=\"m" + n + "\">\n";
    xml += "    <MenuItemImage name=\"b" + n +
           "\" image=\"social_layer/confirmBtn.png\""
           " selected_image=\"social_layer/confirmBtn_sel.png\" size=\"Max(40:[p" +
           n +
           ".width]/3),24\""
           " relation=\"p" +
           n + "\" anchor=\"BottomRight\" re_anchor=\"BottomRight\" offset=\"6,6\"/>\n";
    xml += "  </Menu>\n</NineSliceSprite>\n";
  }
  return xml;
}

const std::string& Screen() {
  static const std::string xml = ScreenXml();
  return xml;
}

struct BenchEngine {
  BenchEngine() : driver(Options()) {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::setLogHook([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  }
  static engine::TestDriver::Options Options() {
    engine::TestDriver::Options o;
    o.packageRoot = GAME_BUILD_RESOURCES_DIR;
    return o;
  }
  engine::TestDriver driver;
};

BenchEngine& Engine() {
  static BenchEngine e;
  return e;
}

LayoutDocumentCache::Reader ScreenReader() {
  return [](const std::string&, std::string* bytes) {
    *bytes = Screen();
    return true;
  };
}

ConfigurableNode* BuildScreen(LayoutDocumentCache& documents, DefaultConfigurableDataSource* source) {
  ConfigurableNode* node = ConfigurableNode::create(engine::Size(960, 640), "screen.xml", source, documents);
  if (!node || node->getContext().size() != 201) std::abort();  // 200 controls and "root"
  return node;
}

int CountBelow(const engine::Node* node) {
  int n = 0;
  for (const engine::Node* child : node->getChildren()) n += 1 + CountBelow(child);
  return n;
}

double ThreadMs(double seconds) { return seconds * 1e3; }

double cachedBuild = 0, coldBuild = 0, handBuild = 0;  // CPU seconds per screen, last run
int screenNodes = 0;

// Each iteration builds the screen from its parsed document (as every
// reopening and every list cell does), then the same controls by hand.
void BM_ScreenBesideHandBuiltControls(benchmark::State& state) {
  Engine();
  LayoutDocumentCache documents(ScreenReader());
  auto* source = DefaultConfigurableDataSource::create();
  source->retain();
  benchreplica::Recipe recipe;
  {
    ConfigurableNode* screen = BuildScreen(documents, source);
    recipe = benchreplica::record(screen);
    screenNodes = CountBelow(screen);
    source->clean();
    const int handNodes = CountBelow(benchreplica::build(recipe));
    engine::AutoreleasePool::clear();
    if (handNodes != screenNodes) {
      state.SkipWithError("the hand-built controls are not the same tree");
      source->release();
      return;
    }
  }
  double cached = 0, hand = 0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    benchmark::DoNotOptimize(BuildScreen(documents, source));
    source->clean();
    const double t1 = ThreadSeconds();
    benchmark::DoNotOptimize(benchreplica::build(recipe));
    const double t2 = ThreadSeconds();
    cached += t1 - t0;
    hand += t2 - t1;
    engine::AutoreleasePool::clear();  // the nodes go, untimed
  }
  source->release();
  const double n = static_cast<double>(state.iterations());
  cachedBuild = cached / n;
  handBuild = hand / n;
  state.counters["screen_us"] = cachedBuild * 1e6;
  state.counters["hand_us"] = handBuild * 1e6;
  state.counters["ratio"] = handBuild > 0 ? cachedBuild / handBuild : 0;
}
BENCHMARK(BM_ScreenBesideHandBuiltControls)->Unit(benchmark::kMicrosecond);

// Shown beside, not in the ratio: the screen from a fresh document cache
// (read, parse, build), as its first opening pays.
void BM_ScreenFromFreshDocumentCache(benchmark::State& state) {
  Engine();
  auto* source = DefaultConfigurableDataSource::create();
  source->retain();
  double cold = 0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    {
      LayoutDocumentCache fresh(ScreenReader());
      benchmark::DoNotOptimize(BuildScreen(fresh, source));
      source->clean();
      cold += ThreadSeconds() - t0;
      engine::AutoreleasePool::clear();  // the node goes before its cache, untimed
    }
  }
  source->release();
  coldBuild = cold / static_cast<double>(state.iterations());
  state.counters["cold_us"] = coldBuild * 1e6;
}
BENCHMARK(BM_ScreenFromFreshDocumentCache)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return benchreport::runBenchmarks(argc, argv, {}, nullptr, [] {
    const double ratio = handBuild > 0 ? cachedBuild / handBuild : 0;
    std::printf(
        "screen of 200 controls (%d nodes, %zu bytes of layout): built from its parsed layout %.3f ms, "
        "the same controls by hand %.3f ms, ratio %.2f (goal: at most 2); from a fresh document cache "
        "(read, parse, build) %.3f ms\n",
        screenNodes, Screen().size(), ThreadMs(cachedBuild), ThreadMs(handBuild), ratio, ThreadMs(coldBuild));
    std::printf("%s",
                benchreport::ratioLine("ui_bench (screen from its layout / same controls by hand)", ratio, 2).c_str());
  });
}
