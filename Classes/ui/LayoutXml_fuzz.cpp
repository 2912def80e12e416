// Fuzzes layout files: any bytes, built as a layout node (creation and
// layout pass, imports, lists and their cells), refreshed and reloaded, must
// end without a fault and without recursing for ever. The input is the file
// "fuzz.xml" of a cache of its own, beside two fixed files it may import
// ("fixed.xml" and "loop.xml", which imports "fuzz.xml" back); cell
// templates come from the shared cache over an empty resource root.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ConfigurableDataSource.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "LayoutDocuments.h"
#include "ScratchEngineTestSupport.h"
#include "base/Log.h"
#include "base/Object.h"

namespace {

struct FuzzEngine : ScratchEngine {
  FuzzEngine() {
    setDictionaryLookup([](int id) { return "text " + std::to_string(id); });
    engine::setLogHook([](const std::string&) {});  // every bad input logs a line
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzEngine fuzzEngine;
  const std::string input(reinterpret_cast<const char*>(data), size);
  LayoutDocumentCache documents([&input](const std::string& name, std::string* bytes) {
    if (name == "fuzz.xml") {
      *bytes = input;
    } else if (name == "fixed.xml") {
      *bytes =
          "<Node name='root' size='40,30'/><Label name='t' text='#x' relation='root' anchor='Center' "
          "re_anchor='Center'/>";
    } else if (name == "loop.xml") {
      *bytes = "<Import name='back' template='fuzz.xml'/>";
    } else {
      return false;
    }
    return true;
  });
  auto* source = DefaultConfigurableDataSource::create();
  source->retain();
  ConfigurableNode* node = ConfigurableNode::create(engine::Size(480, 320), "fuzz.xml", source, documents);
  if (node) {
    node->setVar("a.offset", "1,2");
    node->setVar("a.size", "[root.width]/2,3");
    node->refresh();
    node->reload();
    node->visit();
  }
  engine::AutoreleasePool::clear();
  source->release();
  return 0;
}
