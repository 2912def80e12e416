// Plays arbitrary battle records: the input is a DataContract::BattleMsg in
// the wire format, or else in the text format (the seed corpus is the
// readable fixtures of the tests). Each record is played against the demo
// tables to its end with stepped frames, at most a bounded number of them:
// no record may crash, hang the playback or grow memory without bound.
#include <google/protobuf/text_format.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "DemoBattleSupport.h"
#include "base/Log.h"
#include "text/Label.h"

namespace {

DemoBattle& world() {
  static DemoBattle* battle = [] {
    engine::setLogHook([](const std::string&) {});
    return new DemoBattle(GAME_RESOURCES_DIR);
  }();
  return *battle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DataContract::BattleMsg record;
  if (!record.ParseFromArray(data, static_cast<int>(size))) {
    record.Clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!google::protobuf::TextFormat::ParseFromString(text, &record)) return 0;
  }
  DemoBattle& battle = world();
  battle.start(record);
  // Ten minutes of playback at 30 frames per second.
  battle.runToEnd(18000);
  battle.leave();
  // The bitmap-font cache is a function-level static map: left filled, its
  // fonts would be lost when the map goes at exit.
  engine::BMFontConfiguration::purgeCache();
  return 0;
}
