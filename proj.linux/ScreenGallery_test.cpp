/*
 * Checks the text and name functions of the gallery on literals, without reading or writing a
 * file. The first three tests take the building blocks one at a time: picture names there and
 * back, the steps file there and back, and the class-to-area map read from header texts. The last
 * test fills its runs by hand, passes them through collectGallery and hands the resulting Gallery
 * to galleryIndexHtml, so its page checks rest on the entries checked just before. The tests share
 * no state and can run in any order.
 */
#include "ScreenGallery.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenGalleryTest, PictureNamesParseAndOthersAreRefused) {
  // Where ok is false the remaining columns are fillers, since the loop below skips them. The
  // number is read with its own sign, so "03--1-LoginBgLayer" gives -1, and the class may hold
  // hyphens itself, as "cross-fade-to-x" does. 99999999999 does not fit a 32-bit int, and that
  // name must be refused.
  const struct {
    const char* name;
    bool ok;
    bool panel;
    int screen;
    const char* word;
  } cases[] = {
      {"01-1010-GameMainScene.png", true, false, 1010, "GameMainScene"},
      {"/tmp/runs/main_road/12-1035-WorldMapScene.png", true, false, 1035, "WorldMapScene"},
      {"03--1-LoginBgLayer.png", true, false, -1, "LoginBgLayer"},
      {"04-0-cross-fade-to-x.png", true, false, 0, "cross-fade-to-x"},
      // A panel's picture has no screen number; a screen may have none.
      {"05-PetSortLayer.png", true, true, kNoScreenNumber, "PetSortLayer"},
      {"06-_Hidden.png", true, true, kNoScreenNumber, "_Hidden"},
      {"07-screen-GrowFundLayer.png", true, false, kNoScreenNumber, "GrowFundLayer"},
      {"main_road-failed.png", false, false, 0, ""},
      {"01-1010-.png", false, false, 0, ""},
      {"01-.png", false, false, 0, ""},
      {"01-1010-Scene.jpg", false, false, 0, ""},
      {"01-99999999999-Scene.png", false, false, 0, ""},
      {"steps.tsv", false, false, 0, ""},
  };
  for (const auto& c : cases) {
    bool panel = false;
    int screen = 0;
    std::string word;
    EXPECT_EQ(parsePictureName(c.name, &panel, &screen, &word), c.ok) << c.name;
    // A refused name says nothing about the three outputs, so they are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(panel, c.panel) << c.name;
    EXPECT_EQ(screen, c.screen) << c.name;
    EXPECT_EQ(word, c.word) << c.name;
  }
  // The names the runs give parse back.
  for (const bool panel : {false, true})
    for (const int screen : {1010, -1, 0, kNoScreenNumber}) {
      // A panel's name has no place for a number, so those pairs cannot come back as given. Of the
      // eight combinations five remain: four screens and one panel.
      if (panel && screen != kNoScreenNumber) continue;
      // Starts as the opposite of the expected value, so a parser that never wrote it would fail
      // the comparison.
      bool backPanel = !panel;
      int back = 0;
      std::string word;
      ASSERT_TRUE(parsePictureName(pictureFileName(7, panel, screen, "EquipInfoLayer"), &backPanel, &back, &word))
          << screen;
      EXPECT_EQ(backPanel, panel);
      EXPECT_EQ(back, screen);
      EXPECT_EQ(word, "EquipInfoLayer");
    }
  // The index is padded to two digits: 3 becomes "03", while 12 below stays as it is.
  EXPECT_EQ(pictureFileName(3, true, kNoScreenNumber, "PetSortLayer"), "03-PetSortLayer.png");
  EXPECT_EQ(pictureFileName(4, false, kNoScreenNumber, "GrowFundLayer"), "04-screen-GrowFundLayer.png");
  EXPECT_EQ(pictureFileName(12, false, 1044, "EquipLayerScene"), "12-1044-EquipLayerScene.png");
}

TEST(ScreenGalleryTest, TheStepsFileRoundTripsAndADeadRunHasNoResult) {
  // The folder part must drop out of the picture names. The tab inside the second step has to
  // become a space, because a tab separates the two fields of a line; the empty step still leaves
  // its tab behind the file name.
  const std::string text = stepsFileText({"/x/01-1012-LoadingScene.png", "/x/02-1010-GameMainScene.png"},
                                         {"", "until screen 1010\twith a tab"}, true);
  EXPECT_EQ(text,
            "01-1012-LoadingScene.png\t\n02-1010-GameMainScene.png\tuntil screen 1010 with a tab\nresult\tpassed\n");
  const ScenarioRun run = parseStepsFile("main_road", text);
  EXPECT_EQ(run.scenario, "main_road");
  EXPECT_TRUE(run.hasResult);
  EXPECT_TRUE(run.passed);
  // Stops here on a wrong count, as the next lines index the second element.
  ASSERT_EQ(run.pictures.size(), 2u);
  EXPECT_EQ(run.pictures[1].first, "02-1010-GameMainScene.png");
  EXPECT_EQ(run.pictures[1].second, "until screen 1010 with a tab");

  // The text ends after a picture line, as when a run dies. A missing result must read as not
  // passed, and hasResult tells it apart from a run that reported "failed".
  const ScenarioRun dead = parseStepsFile("crash", "01-1012-LoadingScene.png\t\n");
  EXPECT_FALSE(dead.hasResult);
  EXPECT_FALSE(dead.passed);

  // A sweep row names its run.
  const ScenarioRun sweep = parseStepsFile(
      "sweep-PetList", stepsFileText({"01-PetLayer.png"}, {"Sweep/PetList: opened"}, false, "Sweep/PetList"));
  // The name in the file wins over the folder "sweep-PetList", which lets a run keep a slash in
  // its name.
  EXPECT_EQ(sweep.scenario, "Sweep/PetList");
  EXPECT_FALSE(sweep.passed);
  ASSERT_EQ(sweep.pictures.size(), 1u);
}

TEST(ScreenGalleryTest, ClassesTakeTheAreaOfTheHeaderThatDefinesThem) {
  // The headers cover the forms a definition takes: a plain struct, a class marked final whose
  // base list runs over two lines, and an indented one whose body is not closed. The forward
  // declaration and the mention in a comment must both be passed over.
  const auto areas = classAreas({
      {"pets",
       "#pragma once\nclass PetSortDelegate;\nclass PetSortLayer : public engine::Layer {\n};\n"
       "struct PetRow {\n  int id;\n};\n"},
      {"items",
       "class EquipInfoLayer final : public DefaultConfigurableDataSource,\n  public Other {};\n"
       "// a class PetSortDelegate in a comment is no definition\n"},
      {"core", "  class InfoDialog : public engine::Layer {\n"},
  });
  EXPECT_EQ(areas.at("PetSortLayer"), "pets");
  EXPECT_EQ(areas.at("PetRow"), "pets");
  EXPECT_EQ(areas.at("EquipInfoLayer"), "items");
  EXPECT_EQ(areas.at("InfoDialog"), "core");
  // If either were counted, PetSortDelegate would get the area "pets" or "items".
  EXPECT_EQ(areas.count("PetSortDelegate"), 0u);
}

TEST(ScreenGalleryTest, OnePicturePerClassTheFirstRunKeepsItGroupedByAreaAndMissingScreensAreListed) {
  ScenarioRun road{"main_road",
                   true,
                   true,
                   {{"01-1012-LoadingScene.png", ""},
                    {"02-1010-GameMainScene.png", "until screen 1010"},
                    {"03-1035-WorldMapScene.png", "tap map"},
                    {"04-1010-GameMainScene.png", "back"},
                    {"05-ChatLayer.png", "tap chatBtn"}}};
  // A failed run still gives its pictures to the gallery. "mail-failed.png" has no leading index,
  // so it is skipped, and the markup in the HintOver name is there for the escaping checks on the
  // page.
  ScenarioRun mail{"mail",
                   false,
                   true,
                   {{"01-1010-GameMainScene.png", "start"},
                    {"02-1018-MailScene.png", "tap mail"},
                    {"03-HintOver<script>.png", "tap & wait"},
                    {"mail-failed.png", ""}}};
  // Both classes already shown by earlier runs lose here: MailScene to the mail run, WorldMapScene
  // to the numbered picture of main_road.
  ScenarioRun sweep{"Sweep/PetSort",
                    true,
                    true,
                    {{"01-1018-MailScene.png", "Sweep/Mail: opened"},
                     {"02-PetSortLayer.png", "Sweep/PetSort > x"},
                     {"03-screen-WorldMapScene.png", "Sweep/WorldMap: opened"}}};
  // A screen another run saw without its number, or as a panel, keeps the
  // picture that numbers it.
  ScenarioRun early{
      "early", true, true, {{"01-screen-LoadingScene.png", "start"}, {"02-WorldMapScene.png", "tap map"}}};
  // HintOver is left out on purpose of the table, which gives it an empty area and the last place.
  const std::map<std::string, std::string> areas = {{"GameMainScene", "core"}, {"WorldMapScene", "campaign"},
                                                    {"MailScene", "social"},   {"ChatLayer", "social"},
                                                    {"PetSortLayer", "pets"},  {"LoadingScene", "login"}};
  // The order of the runs decides which picture stays, so early comes first to be displaced. 1044
  // is given twice and must be reported once; 1012 is not among the known screens, yet its picture
  // is still listed.
  const Gallery g = collectGallery({early, road, mail, sweep}, {1010, 1018, 1035, 1044, 1052, 1044}, areas);
  std::vector<std::string> names;
  for (const GalleryEntry& e : g.entries) names.push_back(e.name());
  // By area in the game's order, screens before panels; unknown classes last.
  EXPECT_EQ(names, (std::vector<std::string>{"1012-LoadingScene.png", "1035-WorldMapScene.png", "PetSortLayer.png",
                                             "1018-MailScene.png", "ChatLayer.png", "1010-GameMainScene.png",
                                             "HintOver<script>.png"}));
  // early reached LoadingScene first but without a number, so the picture numbered 1012 replaces
  // it. For WorldMapScene the panel picture of early gives way to 1035 in the same manner.
  EXPECT_EQ(g.entries[0].scenario, "main_road");
  EXPECT_EQ(g.entries[1].scenario, "main_road");
  EXPECT_EQ(g.entries[1].step, "tap map");
  EXPECT_EQ(g.entries[5].scenario, "main_road");
  EXPECT_EQ(g.entries[5].source, "02-1010-GameMainScene.png");
  EXPECT_EQ(g.entries[5].step, "until screen 1010");
  EXPECT_EQ(g.entries[3].scenario, "mail");
  EXPECT_EQ(g.entries[2].scenario, "Sweep/PetSort");
  EXPECT_TRUE(g.entries[2].panel());
  EXPECT_EQ(g.entries[6].area, "");
  EXPECT_EQ(g.missing, (std::vector<int>{1044, 1052}));
  EXPECT_EQ(g.failed, (std::vector<std::string>{"mail"}));

  const std::string html = galleryIndexHtml(g);
  // The screens are 1012, 1035, 1018 and 1010; the panels are PetSortLayer, ChatLayer and
  // HintOver.
  EXPECT_NE(html.find("7 pictures: 4 screens and 3 panels"), std::string::npos) << html;
  EXPECT_NE(html.find("<img src=\"1035-WorldMapScene.png\""), std::string::npos);
  // A heading that is absent gives npos, the largest value, and so fails as the left side of one
  // of these two comparisons.
  EXPECT_LT(html.find("<h2>campaign</h2>"), html.find("<h2>pets</h2>"));
  EXPECT_LT(html.find("<h2>pets</h2>"), html.find("PetSortLayer.png"));
  EXPECT_NE(html.find("Sweep/PetSort &gt; x"), std::string::npos);
  EXPECT_NE(html.find("HintOver&lt;script&gt;"), std::string::npos);
  // Searches the whole page, so the raw name may not slip through in the image's attribute either.
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("tap &amp; wait"), std::string::npos);
  EXPECT_NE(html.find("<li>screen 1052</li>"), std::string::npos);
  EXPECT_NE(html.find("<li>mail</li>"), std::string::npos);
}

}  // namespace
