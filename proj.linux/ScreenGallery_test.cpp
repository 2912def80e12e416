#include "ScreenGallery.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenGalleryTest, PictureNamesParseAndOthersAreRefused) {
  const struct {
    const char* name;
    bool ok;
    int screen;
    const char* scene;
  } cases[] = {
      {"01-1010-GameMainScene.png", true, 1010, "GameMainScene"},
      {"/tmp/runs/main_road/12-1035-WorldMapScene.png", true, 1035, "WorldMapScene"},
      {"03--1-LoginBgLayer.png", true, -1, "LoginBgLayer"},
      {"04-0-cross-fade-to-x.png", true, 0, "cross-fade-to-x"},
      {"main_road-failed.png", false, 0, ""},
      {"01-1010-.png", false, 0, ""},
      {"01-1010-Scene.jpg", false, 0, ""},
      {"01-99999999999-Scene.png", false, 0, ""},
      {"steps.tsv", false, 0, ""},
  };
  for (const auto& c : cases) {
    int screen = 0;
    std::string scene;
    EXPECT_EQ(parsePictureName(c.name, &screen, &scene), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(screen, c.screen) << c.name;
    EXPECT_EQ(scene, c.scene) << c.name;
  }
}

TEST(ScreenGalleryTest, TheStepsFileRoundTripsAndADeadRunHasNoResult) {
  const std::string text = stepsFileText({"/x/01-1012-LoadingScene.png", "/x/02-1010-GameMainScene.png"},
                                         {"", "until screen 1010\twith a tab"}, true);
  EXPECT_EQ(text,
            "01-1012-LoadingScene.png\t\n02-1010-GameMainScene.png\tuntil screen 1010 with a tab\nresult\tpassed\n");
  const ScenarioRun run = parseStepsFile("main_road", text);
  EXPECT_TRUE(run.hasResult);
  EXPECT_TRUE(run.passed);
  ASSERT_EQ(run.pictures.size(), 2u);
  EXPECT_EQ(run.pictures[1].first, "02-1010-GameMainScene.png");
  EXPECT_EQ(run.pictures[1].second, "until screen 1010 with a tab");

  const ScenarioRun dead = parseStepsFile("crash", "01-1012-LoadingScene.png\t\n");
  EXPECT_FALSE(dead.hasResult);
  EXPECT_FALSE(dead.passed);
}

TEST(ScreenGalleryTest, OnePicturePerScreenAndSceneTheFirstRunKeepsItAndMissingScreensAreListed) {
  ScenarioRun road{"main_road",
                   true,
                   true,
                   {{"01-1012-LoadingScene.png", ""},
                    {"02-1010-GameMainScene.png", "until screen 1010"},
                    {"03-1035-WorldMapScene.png", "tap map"},
                    {"04-1010-GameMainScene.png", "back"}}};
  ScenarioRun mail{"mail",
                   false,
                   true,
                   {{"01-1010-GameMainScene.png", "start"},
                    {"02-1018-MailScene.png", "tap mail"},
                    {"03-1018-HintOver<script>.png", "tap & wait"},
                    {"mail-failed.png", ""}}};
  const Gallery g = collectGallery({road, mail}, {1010, 1018, 1035, 1044, 1052, 1044});
  ASSERT_EQ(g.entries.size(), 5u);
  EXPECT_EQ(g.entries[0].name(), "1010-GameMainScene.png");
  EXPECT_EQ(g.entries[0].scenario, "main_road");
  EXPECT_EQ(g.entries[0].source, "02-1010-GameMainScene.png");
  EXPECT_EQ(g.entries[0].step, "until screen 1010");
  EXPECT_EQ(g.entries[1].name(), "1012-LoadingScene.png");
  EXPECT_EQ(g.entries[2].scene, "HintOver<script>");
  EXPECT_EQ(g.entries[3].scenario, "mail");
  EXPECT_EQ(g.missing, (std::vector<int>{1044, 1052}));
  EXPECT_EQ(g.failed, (std::vector<std::string>{"mail"}));

  const std::string html = galleryIndexHtml(g);
  EXPECT_NE(html.find("<img src=\"1035-WorldMapScene.png\""), std::string::npos);
  EXPECT_NE(html.find("HintOver&lt;script&gt;"), std::string::npos);
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("tap &amp; wait"), std::string::npos);
  EXPECT_NE(html.find("<li>screen 1052</li>"), std::string::npos);
  EXPECT_NE(html.find("<li>mail</li>"), std::string::npos);
}

}  // namespace
