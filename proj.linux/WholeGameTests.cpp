// Linked into the test programs whose tests play on the real screens of
// every area: before the first test, every area adds its screens to the
// process's navigator, as the host's start-up does. A test that wants
// other screens installs a navigator of its own (installNavigator).
#include <gtest/gtest.h>

#include "GameAreas.h"
#include "Navigator.h"

namespace {

class WholeGame : public ::testing::Environment {
public:
  void SetUp() override { registerGameAreas(navigator()); }
};

// gtest owns the environment.
[[maybe_unused]] const ::testing::Environment* const kWholeGame = ::testing::AddGlobalTestEnvironment(new WholeGame);

}  // namespace
