// Fuzzes the skeleton and atlas JSON readers: every input is read as both,
// and each either yields data or is refused with an error, without undefined
// behaviour or leaks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "skeleton/SkeletonData.h"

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
  engine::spine::SkeletonData_dispose(skeleton);
  engine::spine::Atlas_dispose(atlas);
  return 0;
}
