#include "SocialService.h"

#include <gtest/gtest.h>

#include "InstalledService.h"

namespace {

// Without the social area the chat is closed and never cued, nothing
// refreshes, no invitation code is made, and the lists are kept apart from
// every screen: what the cache writes is what it reads back.
TEST(SocialService, TheDefaultKeepsItsListsAndAnswersClosed) {
  SocialService area;  // stands for the social area's
  SocialService* before = InstalledService<SocialService>::install(&area);
  SocialService* areas = &socialService();
  installSocialService(nullptr);
  SocialService& fallback = socialService();
  EXPECT_NE(&fallback, areas);
  fallback.friendList().add_info()->mutable_heroinfo()->set_name("a");
  EXPECT_EQ(socialService().friendList().info_size(), 1);
  EXPECT_EQ(socialService().invitationList().info_size(), 0);
  fallback.setWorldChatCue(true);
  fallback.setPrivateChatCue(true);
  EXPECT_FALSE(fallback.worldChatCue());
  EXPECT_FALSE(fallback.privateChatCue());
  EXPECT_FALSE(fallback.chatOpened());
  EXPECT_EQ(fallback.chatChannel(), 0);
  EXPECT_FALSE(fallback.refreshChat(true));
  EXPECT_EQ(fallback.inviteCode(42), "");
  fallback.friendList().Clear();
  installSocialService(areas);
  EXPECT_EQ(&socialService(), areas);
  InstalledService<SocialService>::install(before);
}

}  // namespace
