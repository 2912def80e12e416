// The creature info panel: stars by quality and their centred places, the
// quality frame, the silhouette of a creature that is not the player's own,
// the placeholder that shows only the silhouette, and the evolution label.
#include "PetInfoPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "PlayTestSupport.h"
#include "SpineAnimation.h"
#include "base/FileUtils.h"
#include "text/Label.h"

namespace {

TEST(InfoPanelRules, StarsByQualityAreCentredOnThePanel) {
  EXPECT_EQ(infopanel::starCount(3), 5);
  EXPECT_EQ(infopanel::starCount(1), 3);
  // Five stars 20 wide on a panel 300 wide: from 100 in steps of 20.
  std::vector<float> left;
  for (int i = 0; i < 5; ++i) left.push_back(infopanel::starLeft(i, 5, 20, 300));
  EXPECT_EQ(left, (std::vector<float>{100, 120, 140, 160, 180}));
  // The integer part is taken: 3 stars 25.6 wide on 101 start at 12.
  EXPECT_FLOAT_EQ(infopanel::starLeft(0, 3, 25.6f, 101), 12);
  EXPECT_FLOAT_EQ(infopanel::starLeft(1, 3, 25.6f, 101), 37);
}

class InfoPanelTest : public ::testing::Test {
protected:
  InfoPanelTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    w.figureRows({10});
    w.tables.pets = tables::test::LoadRows<tables::PetTable>(
        {{{0, "50001"}, {3, "3"}, {32, "2"}, {37, "0"}}, {{0, "50002"}, {3, "2"}, {32, "1"}, {37, "2"}}});
    w.dictionary[2027] = "Lv.%d";
    w.dictionary[2216] = "+";
    panel = ConfigurableNode::create(engine::Size(380, 420), "petLayer/petInfo.xml");
    panel->retain();
  }
  ~InfoPanelTest() override { panel->release(); }

  DataContract::CreatureBaseInfo pet(int type) const {
    DataContract::CreatureBaseInfo c;
    c.set_name("Fire");
    c.set_typeid_(static_cast<uint32_t>(type));
    c.set_avatarid(10);
    c.set_level(7);
    c.set_creaturetype(1);
    return c;
  }
  engine::LabelTTF* label(const char* name) const { return panel->findControl<engine::LabelTTF>(name); }
  SpineAnimation* model() const {
    engine::Node* image = panel->findControl("image");
    return image && image->getChildrenCount() ? dynamic_cast<SpineAnimation*>(image->getChildren().front()) : nullptr;
  }
  size_t stars() const { return panel->findControl("starContainer")->getChildrenCount(); }
  engine::Node* frame() const {
    return panel->getByNameChain("petInfoRect.rect")->getChildByTag(infopanel::kQualityFrameTag);
  }

  playtest::PlayWorld w;
  ConfigurableNode* panel = nullptr;
};

TEST_F(InfoPanelTest, APetShowsItsTextsFrameAndStars) {
  stuffInfoNode(panel, pet(50001), 0);
  ASSERT_NE(model(), nullptr);
  EXPECT_NE(model()->getColor().r, 1);
  EXPECT_EQ(std::string(label("name")->getString()), "Fire");
  EXPECT_EQ(std::string(label("level")->getString()), "Lv.7");
  EXPECT_FALSE(label("tupo")->isVisible());  // EvolutionTimes 0
  EXPECT_EQ(stars(), 5u);
  EXPECT_NE(frame(), nullptr);

  // Drawing again replaces the frame and the stars.
  stuffInfoNode(panel, pet(50002), 0);
  EXPECT_EQ(stars(), 4u);
  EXPECT_TRUE(label("tupo")->isVisible());
  EXPECT_EQ(std::string(label("tupo")->getString()), "+2");
  EXPECT_EQ(panel->getByNameChain("petInfoRect.rect")->getChildrenCount(), 1u);
}

TEST_F(InfoPanelTest, NotOwnIsASilhouetteAndThePlaceholderShowsNothingElse) {
  stuffInfoNode(panel, pet(50001), 1);
  ASSERT_NE(model(), nullptr);
  EXPECT_EQ(model()->getColor().r, 1);
  EXPECT_TRUE(label("name")->isVisible());
  EXPECT_EQ(stars(), 5u);

  stuffInfoNode(panel, pet(50001), 5);
  ASSERT_NE(model(), nullptr);
  EXPECT_EQ(model()->getColor().r, 1);
  for (const char* name : {"name", "level", "professionName", "tupo"}) EXPECT_FALSE(label(name)->isVisible()) << name;
  EXPECT_FALSE(panel->findControl("profession")->isVisible());
  EXPECT_EQ(stars(), 0u);
  EXPECT_EQ(frame(), nullptr);

  // The hero: no stars, no quality frame.
  DataContract::CreatureBaseInfo hero = pet(1);
  hero.set_creaturetype(0);
  stuffInfoNode(panel, hero, 0);
  EXPECT_TRUE(label("name")->isVisible());
  EXPECT_EQ(stars(), 0u);
  EXPECT_EQ(frame(), nullptr);
}

// The hero's model wears the suit, weapons and hat of its type; a pet's
// model keeps the skin of its character row and wears nothing.
TEST_F(InfoPanelTest, TheHerosModelWearsItsTypesSuit) {
  w.tables.playerExp = tables::test::LoadRows<tables::PlayerExpTable>(
      {{{0, "1"}, {88, "weapon/sword1.png"}, {91, "hat/hat1.png"}, {92, "2"}}});
  DataContract::CreatureBaseInfo hero = pet(1);
  hero.set_creaturetype(0);
  stuffInfoNode(panel, hero, 0);
  ASSERT_NE(model(), nullptr);
  EXPECT_EQ(model()->getSkinName(), "2");
  EXPECT_EQ(model()->getAttachment("right-weapon"), "weapon/sword1.png");
  EXPECT_EQ(model()->getAttachment("hat"), "hat/hat1.png");

  // A pet of the same type number is not dressed as the hero.
  stuffInfoNode(panel, pet(1), 0);
  ASSERT_NE(model(), nullptr);
  EXPECT_EQ(model()->getAttachment("hat"), "");
}

}  // namespace
