// Building a screen of 200 controls from its layout file, beside pugixml's
// parse of the same bytes alone (the baseline), in the same run. Each
// iteration times both passes in turn: the parse, then the whole build from
// a fresh document cache (read, parse, creation pass, layout pass). The
// build of an already parsed file (what every list cell pays) is shown
// beside them. Goal: the whole build within 5x of the parse. The passes are
// timed in the thread's CPU time, so that a busy machine skews neither.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <string>

#include <pugixml.hpp>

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
        xml += "<NineSliceSprite name=\"p" + n + "\" image=\"dialog/frame.png\" size=\"[root.width]/8,60\""
               " relation=\"" + prev + "\" anchor=\"TopLeft\" re_anchor=\"" + (i ? "TopRight" : "TopLeft") +
               "\" offset=\"4,4\">\n";
        xml += "  <Label name=\"t" + n + "\" text=\"#Title " + n + "\" font_size=\"18\" color=\"255,220,0\""
               " relation=\"p" + n + "\" anchor=\"Top\" re_anchor=\"Top\" offset=\"0,6\"/>\n";
        xml += "  <Sprite name=\"s" + n + "\" image=\"PrepareFightLayer/checked.png\" size=\"[p" + n + ".height]/2,"
               "[p" + n + ".height]/2\" relation=\"p" + n + "\" anchor=\"Left\" re_anchor=\"Left\" offset=\"8,0\"/>\n";
        xml += "  <Menu name=\"m" + n + "\">\n";
        xml += "    <MenuItemImage name=\"b" + n + "\" image=\"social_layer/confirmBtn.png\""
               " selected_image=\"social_layer/confirmBtn_sel.png\" size=\"Max(40:[p" + n + ".width]/3),24\""
               " relation=\"p" + n + "\" anchor=\"BottomRight\" re_anchor=\"BottomRight\" offset=\"6,6\"/>\n";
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

double pairedParse = 0, pairedBuild = 0;  // CPU seconds per iteration of the last run

void BM_ParseAndBuild(benchmark::State& state) {
    Engine();
    auto* source = DefaultConfigurableDataSource::create();
    source->retain();
    double parse = 0, build = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer(Screen().data(), Screen().size()));
        }
        const double t1 = ThreadSeconds();
        {
            LayoutDocumentCache documents(ScreenReader());
            benchmark::DoNotOptimize(BuildScreen(documents, source));
            source->clean();
            const double t2 = ThreadSeconds();
            parse += t1 - t0;
            build += t2 - t1;
            engine::AutoreleasePool::clear();  // the node goes, untimed
        }
    }
    source->release();
    state.counters["ratio"] = build / parse;
    pairedParse = parse / static_cast<double>(state.iterations());
    pairedBuild = build / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParseAndBuild)->Unit(benchmark::kMicrosecond);

void BM_BuildFromParsedDocument(benchmark::State& state) {
    Engine();
    LayoutDocumentCache documents(ScreenReader());
    auto* source = DefaultConfigurableDataSource::create();
    source->retain();
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildScreen(documents, source));
        source->clean();
        state.PauseTiming();
        engine::AutoreleasePool::clear();
        state.ResumeTiming();
    }
    source->release();
}
BENCHMARK(BM_BuildFromParsedDocument)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return benchreport::runBenchmarks(argc, argv, {}, nullptr, [] {
        std::printf("screen of 200 controls (%zu bytes): pugixml parse %.1f us, whole build %.1f us, ratio %.2f "
                    "(goal: at most 5)\n",
                    Screen().size(), pairedParse * 1e6, pairedBuild * 1e6, pairedBuild / pairedParse);
        std::printf("%s", benchreport::ratioLine("ui_bench (layout build / pugixml parse)",
                                                 pairedParse > 0 ? pairedBuild / pairedParse : 0, 5)
                              .c_str());
    });
}
