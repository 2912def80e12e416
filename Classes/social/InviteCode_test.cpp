#include "InviteCode.h"

#include <gtest/gtest.h>

#include <string>

#include "AreaLinks.h"
#include "SocialService.h"
#include "SocialServices.h"

namespace {

TEST(InviteCode, Base24) {
  char code[8];
  itob24(0, code, sizeof code);
  EXPECT_STREQ(code, "0");
  itob24(24 * 24 - 1, code, sizeof code);
  EXPECT_STREQ(code, "NN");
  itob24(~0ULL, code, 4);  // cut to the buffer
  EXPECT_EQ(std::string(code).size(), 3u);
}

// The code the core shares is the social area's, once the area is installed.
TEST(InviteCode, TheSharedCodeIsTheAreas) {
  areaLinks();  // the areas' first installation is done
  installSocialService(nullptr);
  EXPECT_EQ(socialService().inviteCode(123456789), "");
  installSocialServices();
  char code[32];
  itob24(123456789, code, sizeof code);
  EXPECT_EQ(socialService().inviteCode(123456789), code);
}

}  // namespace
