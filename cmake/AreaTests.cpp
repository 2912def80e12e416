// Linked into each area's test program (game_area in GameTargets.cmake):
// before the first test, the process's screens are the stand-ins of
// NavigatorTestSupport.h, on which the area under test then adds its own
// screens, links and services, as its start-up does in the game. The other
// areas are neither linked nor registered: their screens open stand-ins and
// their services answer with the core's defaults. The build names the
// area's registration (GAME_AREA_HEADER, GAME_AREA_REGISTER).
#include <gtest/gtest.h>

#include GAME_AREA_HEADER
#include "NavigatorTestSupport.h"

namespace {

class OneArea : public ::testing::Environment {
public:
  void SetUp() override {
    // Lives for the whole program: screens may open others until its end.
    static navtest::StandInScreens* screens = new navtest::StandInScreens();
    GAME_AREA_REGISTER(screens->nav);
  }
};

// gtest owns the environment.
[[maybe_unused]] const ::testing::Environment* const kOneArea = ::testing::AddGlobalTestEnvironment(new OneArea);

}  // namespace
