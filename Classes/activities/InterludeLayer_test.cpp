// Story interludes: the row a trigger starts, the speaker and barrage texts,
// the hero speaking in his suit and a pet as its character,
// the barrage paths, the line reveal and what a tap does; then the layer
// over a fixture table, tapped through to its end.
#include "InterludeLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleService.h"
#include "CGamePlay.h"
#include "CoreTestSupport.h"
#include "Global.h"
#include "LinearLayout.h"
#include "NetworkManager.h"
#include "SceneTestSupport.h"
#include "SpineAnimation.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "scheduler/Scheduler.h"

namespace {

using coretest::Row;

struct Sentence {
  int type;
  std::string effigy;
  std::string content;
};

Row interludeRow(int id, int trigger, int condition, std::vector<Sentence> sentences, int position = 0) {
  Row row{{0, std::to_string(id)},
          {1, std::to_string(trigger)},
          {2, std::to_string(condition)},
          {5, std::to_string(position)}};
  for (int k = 0; k < interlude::kSentenceCount; ++k) {
    const bool given = k < static_cast<int>(sentences.size());
    row[7 + 4 * k] = given ? std::to_string(sentences[k].type) : "-1";
    if (given) {
      row[8 + 4 * k] = sentences[k].effigy;
      row[9 + 4 * k] = sentences[k].content;
      row[10 + 4 * k] = "ffffff";
    }
  }
  return row;
}

TEST(InterludeRules, TheFirstMatchingRowStarts) {
  auto table = coretest::LoadRows<tables::InterludeTable>({
      interludeRow(3, 2, 101, {{0, "", "a"}}),
      interludeRow(1, 2, 101, {{0, "", "a"}}),
      interludeRow(2, 2, 102, {{0, "", "a"}}),
      interludeRow(4, 1, 101, {{0, "", "a"}}),
  });
  auto seenOne = [](int id) { return id == 1; };
  struct Case {
    const char* name;
    int trigger, condition;
    bool skipSeen, playedOnce;
    int row;
  };
  const std::vector<Case> cases = {
      {"lowest id first", 2, 101, false, true, 1},
      {"a seen row is passed over", 2, 101, true, true, 3},
      {"another condition", 2, 102, false, true, 2},
      {"no such condition", 2, 103, false, true, -1},
      {"after a story fight, first play", 1, 101, false, true, 4},
      {"after a story fight, played again", 1, 101, false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(interlude::chooseInterlude(table.get(), c.trigger, c.condition, c.skipSeen, seenOne, c.playedOnce),
              c.row);
  }
  EXPECT_EQ(interlude::chooseInterlude(nullptr, 2, 101, false, seenOne, true), -1);
}

TEST(InterludeRules, SpeakersAndBarrageTexts) {
  struct Case {
    const char* effigy;
    bool shown, portrait;
    int petId;
    bool right;
  };
  const std::vector<Case> cases = {
      {"", false, false, 0, false}, {"guanyin01", true, true, 0, false},   {"guanyin-hi;1", true, true, 0, true},
      {"0", true, false, 0, false}, {"50001;1", true, false, 50001, true}, {"50001;0", true, false, 50001, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effigy);
    const interlude::Speaker s = interlude::parseSpeaker(c.effigy);
    EXPECT_EQ(s.shown, c.shown);
    EXPECT_EQ(s.portrait, c.portrait);
    EXPECT_EQ(s.petId, c.petId);
    EXPECT_EQ(s.right, c.right);
  }
  EXPECT_EQ(interlude::parseSpeaker("guanyin-hi;1").picture, "guanyin-hi");
  EXPECT_EQ(interlude::barrageLines("a|b|c|d|e|f|g"), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(interlude::barrageLines("only"), (std::vector<std::string>{"only"}));
}

// Lines start beyond the right edge, leave past the left edge at the
// configured speed, and go round from the right edge.
TEST(InterludeRules, BarrageLinesDriftAcrossAtTheirSpeed) {
  const engine::Size layer(960, 640);
  const engine::Size line(200, 30);
  const std::vector<engine::Point> starts = {{1060, 510}, {1200, 450}, {960, 360}, {1100, 280}, {1160, 200}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const interlude::BarragePath p = interlude::barragePath(i, layer, line, 100);
    EXPECT_EQ(p.start, starts[i]);
    EXPECT_EQ(p.end, engine::Point(-200, starts[i].y));
    EXPECT_EQ(p.restart, engine::Point(960, starts[i].y));
    EXPECT_FLOAT_EQ(p.firstDuration, (starts[i].x + 200) / 100);
    EXPECT_FLOAT_EQ(p.loopDuration, 11.6f);
  }
  const interlude::BarragePath still = interlude::barragePath(0, layer, line, 0);
  EXPECT_EQ(still.firstDuration, 0);
  EXPECT_EQ(still.loopDuration, 0);
}

// Three lines at most show; the rest scroll in one by one.
TEST(InterludeRules, LinesRevealThenScroll) {
  interlude::Reveal r;
  r.lines = 5;
  EXPECT_TRUE(r.revealStep());
  EXPECT_TRUE(r.revealStep());
  EXPECT_FALSE(r.revealStep());
  EXPECT_EQ(r.revealed, 3);
  EXPECT_FALSE(r.fullyShown());
  EXPECT_TRUE(r.scrollStep());
  EXPECT_FALSE(r.scrollStep());
  EXPECT_EQ(r.first, 2);
  EXPECT_TRUE(r.fullyShown());

  interlude::Reveal two;
  two.lines = 2;
  EXPECT_TRUE(two.revealStep());
  EXPECT_FALSE(two.revealStep());
  EXPECT_TRUE(two.fullyShown());
  interlude::Reveal jump;
  jump.lines = 7;
  jump.showAll();
  EXPECT_EQ(jump.first, 4);
  EXPECT_EQ(jump.revealed, 3);
}

TEST(InterludeRules, ATapCompletesAdvancesOrEnds) {
  tables::InterludeTableRecord row;
  for (int k = 0; k < interlude::kSentenceCount; ++k) row.Sentence[k].Content = "text";
  row.Sentence[4].Content = "";
  interlude::Reveal appearing;
  appearing.lines = 2;
  appearing.revealed = 1;
  interlude::Reveal shown = appearing;
  shown.revealed = 2;
  EXPECT_EQ(interlude::tapAction(true, appearing, 0, row), interlude::Tap::kComplete);
  EXPECT_EQ(interlude::tapAction(false, appearing, 0, row), interlude::Tap::kAdvance);
  EXPECT_EQ(interlude::tapAction(true, shown, 0, row), interlude::Tap::kAdvance);
  EXPECT_EQ(interlude::tapAction(true, shown, 3, row), interlude::Tap::kEnd);  // sentence 4 is empty
  EXPECT_EQ(interlude::tapAction(true, shown, 9, row), interlude::Tap::kEnd);  // no eleventh sentence
}

class InterludeLayerTest : public coretest::RunningScene, public ::testing::Test {
protected:
  InterludeLayerTest() : global(network) {
    Global::setShared(&global);
    global.m_pInterludeTable = coretest::LoadRows<tables::InterludeTable>({
        interludeRow(1, 6, 104, {{0, "guanyin01", "first words"}, {0, "", "then more"}}),
        interludeRow(2, 6, 104, {{0, "guanyin01", "the second row"}}),
        interludeRow(3, 5, 7, {{0, "guanyin01;1", "look"}, {1, "", "a|b|c|d|e|f|g"}}),
    });
    engine::setLogHook([this](const std::string& line) { logged.push_back(line); });
  }
  ~InterludeLayerTest() override {
    engine::setLogHook(nullptr);
    Global::setShared(nullptr);
  }

  NetworkManager network;
  Global global;
  coretest::CoreWorld world;
  std::vector<std::string> logged;
};

TEST_F(InterludeLayerTest, TappedThroughItEndsAndIsRemembered) {
  driver.director()->getScheduler()->setTimeScale(2);
  int ended = 0;
  InterludeLayer* layer = InterludeLayer::checkToStartInterlude(
      6, scene, [&] { ++ended; }, 104, true, LinearLayout::ALIGN_CENTER);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->rowId(), 1);
  EXPECT_EQ(layer->getParent(), scene);
  EXPECT_EQ(layer->getZOrder(), InterludeLayer::kZOrder);
  EXPECT_EQ(driver.director()->getScheduler()->getTimeScale(), 1);
  ASSERT_NE(layer->dimLayer, nullptr);
  EXPECT_GT(layer->textLines()->m_lines.size(), 0u);
  driver.frame();

  const engine::Point centre(480, 320);
  driver.tap(centre);  // one line, fully shown: the next sentence
  EXPECT_EQ(layer->sentence(), 1);
  EXPECT_FALSE(layer->portrait()->isVisible());
  EXPECT_EQ(ended, 0);
  driver.tap(centre);
  EXPECT_EQ(ended, 1);
  for (engine::Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<InterludeLayer*>(child), nullptr);
  EXPECT_EQ(global.testArchive("interludeArchive", 1), 1);

  // Seen rows are skipped when asked: row 2 starts next.
  InterludeLayer* next = InterludeLayer::checkToStartInterlude(6, scene, nullptr, 104, true, 0);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->rowId(), 2);
  next->removeFromParent();
  InterludeLayer* again = InterludeLayer::checkToStartInterlude(6, scene, nullptr, 104, false, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->rowId(), 1);
  again->removeFromParent();
}

// A spoken sentence followed by a barrage sentence shows both; seven parts
// give five lines, starting beyond the right edge.
TEST_F(InterludeLayerTest, ABarrageFollowsItsSpokenSentence) {
  InterludeLayer* layer = InterludeLayer::startInterlude(5, 3, scene, nullptr, 0);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->sentence(), 1);
  ASSERT_EQ(layer->barrage().size(), 5u);
  for (engine::Node* line : layer->barrage()) EXPECT_GE(line->getPositionX(), layer->getContentSize().width);
  EXPECT_FALSE(layer->nameLabel()->isVisible());  // trigger 5 shows no name
  layer->removeFromParent();
}

TEST_F(InterludeLayerTest, AMissingRowStartsNothingAndIsLoggedOnce) {
  EXPECT_EQ(InterludeLayer::startInterlude(5, 99, scene, nullptr, 0), nullptr);
  EXPECT_EQ(InterludeLayer::startInterlude(5, 99, scene, nullptr, 0), nullptr);
  int lines = 0;
  for (const std::string& line : logged) lines += line.find("InterludeTable has no row 99") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(InterludeLayer::checkToStartInterlude(6, scene, nullptr, 999, false, 0), nullptr);
}

// The battle area as the interlude asks it for a speaker: a character
// whose skeleton it does not hold as a child, as the fights build one.
class FigureMaker : public BattleService {
public:
  struct Figure : engine::Node, SpineAnimationProtocol {
    ~Figure() override {
      if (skeleton) skeleton->release();
    }
    SpineAnimation* GetSpineAnimation() override { return skeleton; }
    SpineAnimation* skeleton = nullptr;  // retained
  };
  engine::Node* createFigure(int characterId) override {
    asked.push_back(characterId);
    auto* figure = new Figure;
    figure->init();
    figure->autorelease();
    figure->skeleton = SpineAnimation::create("figure.json", "actor/figure.atlas", "");
    if (figure->skeleton) figure->skeleton->retain();
    return figure;
  }
  std::vector<int> asked;
};

TEST_F(InterludeLayerTest, TheHeroSpeaksInHisSuitAndAPetAsItsCharacter) {
  engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
  FigureMaker maker;
  installBattleService(&maker);
  world.setConfig({{1502, "1.5"}});
  world.tables.playerExp = coretest::LoadRows<tables::PlayerExpTable>(
      {{{0, "1"}, {88, "weapon/sword1.png"}, {90, "weapon/shield1.png"}, {91, "hat/hat1.png"}, {92, "1"}}});
  world.tables.pets = coretest::LoadRows<tables::PetTable>({{{0, "7"}, {1, "Pip"}, {34, "6"}}});
  auto* hero = CGamePlay::getInstance()->m_userInfo.mutable_heroinfo();
  hero->set_avatarid(5);
  hero->set_typeid_(1);
  hero->set_name("Hero");
  global.m_pInterludeTable =
      coretest::LoadRows<tables::InterludeTable>({interludeRow(9, 6, 300, {{0, "0", "I speak"}, {0, "7;1", "and I"}})});
  InterludeLayer* layer = InterludeLayer::checkToStartInterlude(6, scene, nullptr, 300, false, 0);
  ASSERT_NE(layer, nullptr);
  auto* figure = dynamic_cast<SpineAnimation*>(layer->figure());
  ASSERT_NE(figure, nullptr) << "the hero's character's skeleton";
  EXPECT_EQ(figure->getParent(), layer);
  EXPECT_EQ(maker.asked, std::vector<int>{5});
  EXPECT_EQ(figure->getSkinName(), "1") << "dressed in the hero type's suit";
  EXPECT_EQ(figure->getAttachment("right-weapon"), "weapon/sword1.png");
  EXPECT_EQ(figure->getAttachment("hat"), "hat/hat1.png");
  EXPECT_EQ(std::string(layer->nameLabel()->getString()), "Hero");
  EXPECT_FLOAT_EQ(figure->getScaleY(), 1.5f) << "its own scale (1) times the configured factor";

  driver.frame();
  layer->onTap();  // one line, fully shown: the next sentence
  ASSERT_EQ(layer->sentence(), 1);
  auto* pet = dynamic_cast<SpineAnimation*>(layer->figure());
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(maker.asked, (std::vector<int>{5, 6})) << "the pet's avatar";
  EXPECT_EQ(pet->getSkinName(), "") << "a pet wears no suit";
  EXPECT_EQ(std::string(layer->nameLabel()->getString()), "Pip");
  EXPECT_LT(pet->getScaleX(), 0) << "on the right, mirrored";
  layer->removeFromParent();
  installBattleService(nullptr);
}

}  // namespace
