#include "InviteCode.h"

#include <gtest/gtest.h>

#include <string>

#include "AreaLinks.h"
#include "SocialService.h"
#include "SocialServices.h"

namespace {

std::string code(uint64_t id) {
  char buf[128] = {};
  itob24(id, buf, sizeof buf);
  return buf;
}

// Every id, up to the largest, reads back from its code.
TEST(InviteCode, EveryIdReadsBackFromItsCode) {
  const uint64_t p8 = 110075314176ULL;  // 24^8
  struct Case {
    uint64_t id;
    const char* code;
  } cases[] = {
      {0, "0"}, {23, "N"}, {24, "10"}, {p8 - 1, "NNNNNNNN"}, {p8, "100000000"}, {~0ULL, "L12EE5FN0JI1IF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(code(c.id), c.code) << c.id;
    uint64_t back = 1;
    EXPECT_TRUE(parseInviteCode(c.code, back)) << c.code;
    EXPECT_EQ(back, c.id) << c.code;
    EXPECT_EQ(b24toi(c.code, 0), c.id) << c.code;
  }
}

TEST(InviteCode, CodesOutsideTheAlphabetOrBeyondSixtyFourBitsAreRefused) {
  for (const char* bad : {"", "O", "1a", "12 3", "-1", "L12EE5FN0JI1IG", "100000000000000"}) {
    uint64_t id = 5;
    EXPECT_FALSE(parseInviteCode(bad, id)) << bad;
    EXPECT_EQ(id, 0u) << bad;
    EXPECT_EQ(b24toi(bad, 128), 0u) << bad;
  }
  // Leading zeros change nothing.
  EXPECT_EQ(b24toi("00010", 0), 24u);
}

TEST(InviteCode, TheBufferCutsTheCode) {
  char buf[4];
  itob24(~0ULL, buf, sizeof buf);
  EXPECT_STREQ(buf, "L12");
}

// The code the core shares is the social area's, once the area is installed.
TEST(InviteCode, TheSharedCodeIsTheAreas) {
  areaLinks();  // the areas' first installation is done
  installSocialService(nullptr);
  EXPECT_EQ(socialService().inviteCode(123456789), "");
  installSocialServices();
  EXPECT_EQ(socialService().inviteCode(123456789), code(123456789));
}

}  // namespace
