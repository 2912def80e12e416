// Fuzzes the skeleton and atlas JSON readers: every input is read as both,
// and each either yields data or is refused with an error, without undefined
// behaviour or leaks. The skeleton reader's quick pass must read every
// document it takes to the same data as the full tree does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  engine::spine::Atlas* atlas = engine::spine::Atlas_readAtlas(text.data(), text.size(), "fuzz", &error);
  if (atlas) atlas->findRegion("sword");
  engine::spine::SkeletonJson reader(atlas, 0.5f);
  engine::spine::SkeletonData* skeleton = reader.readSkeletonData(text);
  if (skeleton) {
    skeleton->findBoneIndex("root");
    skeleton->findAnimation("walk");
  }
  engine::spine::SkeletonData* quick = reader.readSkeletonDataQuick(text);
  if (quick) {
    engine::spine::SkeletonData* tree = reader.readSkeletonDataThroughTree(text);
    const std::string difference =
        tree ? engine::spine::testsupport::differenceBetween(*quick, *tree) : "the tree refuses: " + reader.getError();
    if (!difference.empty()) {
      std::fprintf(stderr, "quick and tree readings differ: %s\n", difference.c_str());
      std::abort();
    }
    engine::spine::SkeletonData_dispose(tree);
  }
  engine::spine::SkeletonData_dispose(quick);
  engine::spine::SkeletonData_dispose(skeleton);
  engine::spine::Atlas_dispose(atlas);
  return 0;
}
