#include "HubService.h"

#include <gtest/gtest.h>

#include "AreaLinks.h"

namespace {

struct RecordingHub : HubService {
  bool refreshChat(bool cue) override {
    lastCue = cue;
    return true;
  }
  bool lastCue = false;
};

// Without the login area no hub is up, so a chat refresh falls through to
// the next screen; an installed hub takes it.
TEST(HubService, NoHubIsUpUntilOneIsInstalled) {
  areaLinks();  // the areas' first installation is done
  HubService* areas = &hubService();
  installHubService(nullptr);
  EXPECT_FALSE(hubService().refreshChat(true));
  hubService().showUnreadChatMark();
  hubService().openFightPower();
  hubService().refreshStatusBar();
  hubService().receiveNewMessage(1);
  hubService().forgetMenuPaneOffset();

  RecordingHub recording;
  installHubService(&recording);
  EXPECT_TRUE(hubService().refreshChat(true));
  EXPECT_TRUE(recording.lastCue);
  installHubService(areas);
}

}  // namespace
