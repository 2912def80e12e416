// Comparison of two skeleton data objects field by field, floats to the bit
// (so 0 and -0 differ), for the tests and the fuzz target that check the
// skeleton reader's two ways of reading against each other. Header only;
// any thread.
#pragma once

#include <cstring>
#include <sstream>
#include <string>

#include "skeleton/SkeletonData.h"

namespace engine {
namespace spine {
namespace testsupport {

// The first difference as a readable path ("bones[2].x: 1 vs 2"); empty
// when the two are the same.
inline std::string differenceBetween(const SkeletonData& a, const SkeletonData& b) {
  // Holds the text of at most one difference: a helper writes here only when it returns false, and
  // its caller then returns this text without comparing further.
  std::ostringstream out;
  auto floats = [&](const std::string& what, float l, float r) {
    // Comparing bytes also makes two NaNs with the same bits equal, which == would not. The
    // message uses the stream's default six significant digits, so floats that differ only in
    // their last bits can print alike on both sides.
    if (std::memcmp(&l, &r, sizeof l) == 0) return true;
    out << what << ": " << l << " vs " << r;
    return false;
  };
  auto texts = [&](const std::string& what, const std::string& l, const std::string& r) {
    if (l == r) return true;
    out << what << ": \"" << l << "\" vs \"" << r << "\"";
    return false;
  };
  auto ints = [&](const std::string& what, long long l, long long r) {
    if (l == r) return true;
    out << what << ": " << l << " vs " << r;
    return false;
  };
  // Builds path steps: at("bones", 2) gives "bones[2]", and at(".events", 0) after an animation's
  // path gives "animations[1].events[0]".
  auto at = [](const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; };
  if (!floats("x", a.x, b.x) || !floats("y", a.y, b.y) || !floats("width", a.width, b.width) ||
      !floats("height", a.height, b.height))
    return out.str();
  // The sizes have to match before any element is looked at: the loops below run to a's sizes and
  // index b with the same i, so a shorter list in b would be read past its end.
  if (!ints("bones", static_cast<long long>(a.bones.size()), static_cast<long long>(b.bones.size())) ||
      !ints("slots", static_cast<long long>(a.slots.size()), static_cast<long long>(b.slots.size())) ||
      !ints("skins", static_cast<long long>(a.skins.size()), static_cast<long long>(b.skins.size())) ||
      !ints("animations", static_cast<long long>(a.animations.size()), static_cast<long long>(b.animations.size())))
    return out.str();
  for (size_t i = 0; i < a.bones.size(); ++i) {
    const BoneData &l = a.bones[i], &r = b.bones[i];
    const std::string p = at("bones", i);
    if (!texts(p + ".name", l.name, r.name) || !ints(p + ".parent", l.parent, r.parent) ||
        !floats(p + ".x", l.x, r.x) || !floats(p + ".y", l.y, r.y))
      return out.str();
  }
  for (size_t i = 0; i < a.slots.size(); ++i) {
    const SlotData &l = a.slots[i], &r = b.slots[i];
    const std::string p = at("slots", i);
    if (!texts(p + ".name", l.name, r.name) || !ints(p + ".bone", l.bone, r.bone) ||
        !texts(p + ".attachment", l.attachment, r.attachment))
      return out.str();
  }
  for (size_t i = 0; i < a.skins.size(); ++i) {
    const SkinData &l = a.skins[i], &r = b.skins[i];
    const std::string p = at("skins", i);
    if (!texts(p + ".name", l.name, r.name)) return out.str();
    // Compared as a whole, so the message names the skin but not the entry that differs. Nothing
    // has been written to out at this point.
    if (l.attachments != r.attachments) return p + ".attachments differ";
  }
  for (size_t i = 0; i < a.animations.size(); ++i) {
    const AnimationData &l = a.animations[i], &r = b.animations[i];
    const std::string p = at("animations", i);
    // The event counts come last in this chain but still ahead of the loop below, which indexes
    // r.events up to l's size.
    if (!texts(p + ".name", l.name, r.name) || !floats(p + ".duration", l.duration, r.duration) ||
        !ints(p + ".events", static_cast<long long>(l.events.size()), static_cast<long long>(r.events.size())))
      return out.str();
    for (size_t k = 0; k < l.events.size(); ++k) {
      const EventData &le = l.events[k], &re = r.events[k];
      const std::string q = p + at(".events", k);
      if (!texts(q + ".name", le.name, re.name) || !floats(q + ".time", le.time, re.time) ||
          !ints(q + ".int", le.intValue, re.intValue) || !floats(q + ".float", le.floatValue, re.floatValue) ||
          !texts(q + ".string", le.stringValue, re.stringValue))
        return out.str();
    }
  }
  // refCount is not among the compared fields; a caller that cares about it has to check it
  // separately.
  return std::string();
}

}  // namespace testsupport
}  // namespace spine
}  // namespace engine
