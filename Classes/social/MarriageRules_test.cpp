// The proposal's rings and their cells, and the love tree's intimacy bar,
// buff line, gift sides and counters.
#include "MarriageRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProposeAnimNode.h"

namespace {

TEST(MarriageRules, TheRingListSkipsWhatIsNotANumber) {
  EXPECT_EQ(ringList("8201;8202;8203"), (std::vector<int>{8201, 8202, 8203}));
  EXPECT_EQ(ringList(""), std::vector<int>{});
  EXPECT_EQ(ringList("8201;;x;8203;"), (std::vector<int>{8201, 8203}));
}

// Cell i stands (i - 1) places off the centre: three rings centre the
// middle one, two or four do not.
TEST(MarriageRules, RingCellsStandOneCellAndMarginApart) {
  struct Case {
    int rings;
    std::vector<float> offsets;
  } cases[] = {
      {2, {-295, 0}},
      {3, {-200, 0, 200}},
      {4, {-152.5f, 0, 152.5f, 305}},
  };
  for (const Case& c : cases) {
    const float cw = (640 - 70) / static_cast<float>(c.rings);
    for (int i = 0; i < c.rings; ++i)
      EXPECT_FLOAT_EQ(ringCellOffset(i, cw, 10), c.offsets[static_cast<size_t>(i)]) << c.rings << " rings, cell " << i;
  }
}

TEST(MarriageRules, TheIntimacyBarIsClampedToEmptyAndFull) {
  struct Case {
    int intimacy;
    float fraction;
  } cases[] = {{-5, 0}, {0, 0}, {30, 0.25f}, {120, 1}, {121, 1}, {100000, 1}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(intimacyFraction(c.intimacy), c.fraction) << c.intimacy;
  EXPECT_EQ(coupleIntimacy(40, 25), 25);
}

TEST(MarriageRules, OnlyAnExactlyListedIntimacyNamesABuff) {
  const std::string config = "10:3;60:4;60:5;bad;70:x";
  EXPECT_EQ(intimacyBuff(config, 10), 3);
  EXPECT_EQ(intimacyBuff(config, 60), 4);  // the first listed
  EXPECT_EQ(intimacyBuff(config, 30), -1);
  EXPECT_EQ(intimacyBuff(config, 70), -1);
  EXPECT_EQ(intimacyBuff("", 10), -1);
}

TEST(MarriageRules, EachPartnerPicksAndAnimatesHisOwnSideOnly) {
  // Six slots: 0-2 the husband's, 3-5 the wife's.
  EXPECT_TRUE(mayPick(false, 2, 6));
  EXPECT_FALSE(mayPick(false, 3, 6));
  EXPECT_TRUE(mayPick(true, 3, 6));
  EXPECT_FALSE(mayPick(true, 0, 6));
  EXPECT_EQ(giftImage(0, 6, false), "social_layer/gift_boy.png");
  EXPECT_EQ(giftImage(2, 6, true), "social_layer/gift2_boy.png");
  EXPECT_EQ(giftImage(3, 6, false), "social_layer/gift_girl.png");
  EXPECT_EQ(giftImage(5, 6, true), "social_layer/gift2_girl.png");
  EXPECT_EQ(giftAnimation(1, 6, false, false), "boy.json");
  EXPECT_EQ(giftAnimation(1, 6, true, false), "boy2.json");
  EXPECT_EQ(giftAnimation(1, 6, true, true), "");
  EXPECT_EQ(giftAnimation(4, 6, false, true), "girl_normal.json");
  EXPECT_EQ(giftAnimation(4, 6, true, true), "girl2.json");
  EXPECT_EQ(giftAnimation(4, 6, false, false), "");
  EXPECT_EQ(waterings(10, 3), 7);
  EXPECT_EQ(waterings(10, 12), 0);
}

// The bubble grows by bytes but shows whole characters only.
TEST(MarriageRules, TheBubbleTypesWholeCharacters) {
  const std::string text = "我爱你 ok";  // three 3-byte characters, then ASCII
  EXPECT_EQ(typedPrefix(text, 0), "");
  EXPECT_EQ(typedPrefix(text, 2), "");
  EXPECT_EQ(typedPrefix(text, 3), "我");
  EXPECT_EQ(typedPrefix(text, 5), "我");
  EXPECT_EQ(typedPrefix(text, 9), "我爱你");
  EXPECT_EQ(typedPrefix(text, 11), "我爱你 o");
  EXPECT_EQ(typedPrefix(text, 100), text);
  EXPECT_EQ(typedPrefix("😀a", 3), "");  // a four-byte character waits
  EXPECT_EQ(typedPrefix("😀a", 4), "😀");
}

}  // namespace
