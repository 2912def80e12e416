// The core's default cue service, while no area has installed its cue
// manager: it keeps nothing and draws nothing, but still writes the calls
// the screen-call trace shows.
#include "ScreenCalls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameCues.h"
#include "node/Node.h"
#include "testing/TestDriver.h"

namespace {

TEST(DefaultCueService, KeepsNothingAndRecordsItsCalls) {
  engine::TestDriver driver;
  CueService* game = installGameCues(nullptr);
  CueService& cue = gameCues();
  cue.PushCue(false, 525, 3, -1, false);
  EXPECT_EQ(cue.CensusCueNum(525, -1), 0);
  engine::Node* button = engine::Node::create();
  button->addChild(engine::Node::create(), 0, CueService::kMarkTag);
  cue.RefreshCueUI(button, 525, 1, -1, 0.85f);
  EXPECT_NE(button->getChildByTag(CueService::kMarkTag), nullptr);
  EXPECT_EQ(cue.getGameCueNumberOffset(27), engine::Point(0, -1));
  screenCalls().clear();
  cue.ClearCue(true, 525);
  cue.GameCueInit();
  cue.CheckFightResult(4);
  cue.PushLoveTreeGift();
  EXPECT_EQ(screenCalls(), (std::vector<std::string>{"CGameCue::RefreshBuildMenu", "CGameCue::GameCueInit",
                                                     "CGameCue::CheckFightResult 4", "CGameCue::PushLoveTreeGift"}));
  installGameCues(game);
}

}  // namespace
