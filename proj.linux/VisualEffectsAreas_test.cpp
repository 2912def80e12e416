// The core's visual helpers over the areas that make their pieces: a chat
// emote asked of the core is the social area's emote of that name.
#include <gtest/gtest.h>

#include "SocialScreens.h"
#include "VisualEffects.h"
#include "testing/TestDriver.h"

namespace {

TEST(VisualEffectsAreas, FaceAnimationIsTheEmoteOfItsName) {
  engine::TestDriver::Options options;
  options.packageRoot = GAME_RESOURCES_DIR;
  engine::TestDriver driver(options);
  CFaceAnimation* face = createFaceAnim("smile");
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->getFaceName(), "smile");
}

}  // namespace
