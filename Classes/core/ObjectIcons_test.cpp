/*
 * Builds icons through the functions of ObjectIcons.h from a handful of table rows, then reads the
 * finished node trees back and compares them with what each argument should show. The fixture
 * fills the tables, dictionary and configuration texts first, since the builders look everything
 * up there while they run. A test then calls a builder, and describe() flattens the icon into a
 * Shown record by tag, label text, picture file and z order. Some icons are also put on the
 * running scene for a frame, so that a tree that looks right but cannot be drawn is caught too.
 * Scales and positions are checked on the nodes themselves.
 */
#include "ObjectIcons.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "DataContract1.pb.h"
#include "SceneTestSupport.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/ClippingNode.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "testing/TestDriver.h"
#include "text/Label.h"

using engine::Node;
using engine::Size;

namespace {

// Adds a row under `id` and returns it for the caller to fill in. The table owns the record
// through a pointer, so the reference survives further rows being added, but it dies when the same
// id is added again or the table is dropped.
template <class Table, class Record>
Record& addRow(std::unique_ptr<Table>& table, int id) {
  // Made for the first row only, so that later rows join the ones already there.
  if (!table) table = std::make_unique<Table>(nullptr, 0u);
  auto record = std::make_unique<Record>();
  record->Id = id;
  // Taken before the move, because `record` is null afterwards.
  Record& r = *record;
  table->records[id] = std::move(record);
  return r;
}

// The file stem of a texture's picture: "petlayer/quality/m3.png" -> "m3".
std::string stem(const engine::Texture2D* texture) {
  // A null texture gives the empty stem, which then fails a comparison instead of crashing the
  // test.
  if (!texture) return "";
  std::string file = texture->getFile();
  // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole name is kept.
  // In the same way a name without a dot keeps its full length below.
  file = file.substr(file.find_last_of('/') + 1);
  return file.substr(0, file.rfind('.'));
}

// A null node or one that is not a Sprite gives "", so callers can pass any child without checking
// it first.
std::string spriteStem(Node* node) {
  auto* sprite = dynamic_cast<engine::Sprite*>(node);
  return sprite ? stem(sprite->getTexture()) : "";
}

// What an icon shows, read back from its nodes.
struct Shown {
  std::string frame;  // stem of the outer frame's picture
  int layers = 0;     // inner frame layers (m-bg, m-pattern)
  bool picture = false;
  // The picture's colour is exactly (1, 1, 1).
  bool tinted = false;
  std::string pictureShader;
  std::string level;  // text of the level label, "" for none
  bool levelVisible = false;
  bool levelRed = false;
  std::string evolution;  // text of the evolution label
  // Text of an untagged bitmap font label that does not start with '+'.
  std::string count;
  std::string profession;  // stem of the profession icon
  bool professionGrey = false;
  bool arrow = false;
};

// Sorts the children of an icon into the fields of Shown. The order of the branches matters: the
// tagged parts are taken first, then labels without a tag, then the arrow by its picture, and only
// what is left is counted as a frame layer by its z order. A child that fits no branch, such as
// the LabelTTF of a quality name, is passed over.
Shown describe(Node* icon) {
  Shown s;
  auto* frame = dynamic_cast<engine::Scale9Sprite*>(icon);
  // An icon whose root is not a Scale9Sprite, null included, comes back as an empty Shown, so its
  // frame stem is "".
  if (!frame) return s;
  s.frame = stem(frame->getTexture());
  for (Node* child : frame->getChildren()) {
    auto* label = dynamic_cast<engine::LabelBMFont*>(child);
    if (child->getTag() == kIconPictureTag) {
      s.picture = true;
      Node* shown = child;
      // A fragment's picture sits inside a clipping node and both carry the picture tag. Colour
      // and shader belong to the inner sprite, so the search goes one level down.
      if (auto* clip = dynamic_cast<engine::ClippingNode*>(child)) shown = clip->getChildByTag(kIconPictureTag);
      // Components run from 0 to 255, so (1, 1, 1) is almost black; an untinted picture is (255,
      // 255, 255).
      if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(shown))
        s.tinted = rgba->getColor() == engine::Color3B(1, 1, 1);
      s.pictureShader = shown->shaderKey();
    } else if (child->getTag() == kIconLevelTag && label) {
      s.level = label->getString();
      // Kept apart from the text, because a label can exist and be hidden: equipment at level 0
      // reads "Lv.0" with levelVisible false.
      s.levelVisible = label->isVisible();
      s.levelRed = label->getColor() == engine::Color3B(255, 65, 54);
    } else if (child->getTag() == kIconProfessionTag) {
      s.profession = spriteStem(child);
      s.professionGrey = child->shaderKey() == "ShaderGray";
    } else if (label) {
      (label->getString()[0] == '+' ? s.evolution : s.count) = label->getString();
    } else if (spriteStem(child) == "arrowup") {
      s.arrow = true;
    } else if (child->getZOrder() == -1) {
      // Reached only by children without a known tag, label or arrow picture, so a picture placed
      // at z order -1 would not be counted as a layer.
      ++s.layers;
    }
  }
  return s;
}

// GoogleTest makes a new fixture for each test, so rows that a test adds, changes or drops do not
// reach the next one. RunningScene supplies the scene and the driver that draw() uses.
class ObjectIconsTest : public ::testing::Test, protected coretest::RunningScene {
protected:
  ObjectIconsTest() {
    // The expected labels follow from these formats: level 5 through "Lv.%d" reads "Lv.5", and one
    // evolution through "+%d" reads "+1".
    world.dictionary = {{2027, "Lv.%d"}, {2069, "+%d"}, {11017, "Legend"}};
    world.setConfig({{1027, "6;6"}, {1035, "-6;6"}});

    // No row is added here for 50002, yet the arrow is expected on 50001: a next id in the pet's
    // own row is enough.
    pet(50001, 3, 2, 50002, 1);  // can evolve, evolved once
    pet(50003, 1, 4, -1, 0);     // last of its line, never evolved
    item(101, 2, 0, "Potion");
    item(201, 3, tables::kItemFlagFragment, "Shard");
    item(10011, 4, 0, "Gold pile");
    auto& e = addRow<tables::EquipTable, tables::EquipTableRecord>(world.tables.equips, 20001);
    e.Quality = 2;
    e.EvolutionTimes = 1;
    e.Icon = "equip/20001.png";
    e.Name = "Sword";
  }

  // `next` is the id of the following pet in the line, with -1 for the last one. `evolutions` is
  // the number on the evolution label, where 0 means no label.
  void pet(int id, int quality, int profession, int next, int evolutions) {
    auto& p = addRow<tables::PetTable, tables::PetTableRecord>(world.tables.pets, id);
    p.Quality = quality;
    p.Profession = profession;
    p.NextId = next;
    p.EvolutionTimes = evolutions;
    p.Icon = "pet/" + std::to_string(id) + ".png";
    p.Name = "Pet " + std::to_string(id);
  }
  void item(int id, int quality, int flag, const std::string& name) {
    auto& i = addRow<tables::ItemTable, tables::ItemTableRecord>(world.tables.items, id);
    i.Quality = quality;
    i.Flag = flag;
    // Item 10011 borrows the picture item/1.png; the others use their own id, as in item/101.png.
    i.Icon = "item/" + std::to_string(id == 10011 ? 1 : id) + ".png";
    i.Name = name;
  }

  // Shows `node` on the scene for a frame: a built icon must draw.
  void draw(Node* node) {
    scene->addChild(node);
    driver.frame();
    // Once the node's pending release has run, the scene is its only owner and this call can free
    // it. The tests therefore take their last look at a node before they draw it.
    scene->removeChild(node, true);
  }

  // The tables, dictionary and configuration the builders read. Tests change it midway, and the
  // next icon built must follow the change.
  coretest::CoreWorld world;
};

// Runs one pet through single flags and the combinations where one flag changes the meaning of
// another. 0x08 and 0x20 alone leave the icon as it is with no flags, since they act only together
// with 0x01 and 0x10.
TEST_F(ObjectIconsTest, PetEffigyFlagsChooseFrameLabelsAndMarks) {
  struct Case {
    int type, flags;
    Shown expected;
  };
  // Fills in what all the cases share, two frame layers and a picture, and derives levelVisible
  // from the text. A label that exists but is hidden can therefore not be written as a case here.
  auto shown = [](std::string frame, bool tinted, std::string shader, std::string level, bool red,
                  std::string evolution, std::string profession, bool grey, bool arrow) {
    Shown s;
    s.frame = frame;
    s.layers = 2;
    s.picture = true;
    s.tinted = tinted;
    s.pictureShader = shader;
    s.level = level;
    s.levelVisible = !level.empty();
    s.levelRed = red;
    s.evolution = evolution;
    s.profession = profession;
    s.professionGrey = grey;
    s.arrow = arrow;
    return s;
  };
  // The shader key of a picture that is not greyed.
  const std::string normal = "ShaderPositionTextureColor";
  // Two rows are easy to misread. With 0x02 the label goes from "+1" to "+2" and the profession
  // icon disappears. With 0x110, not owned and grey together, the picture is tinted and keeps the
  // normal shader while the profession icon is still grey, so grey gives way on the picture only.
  const std::vector<Case> cases = {
      {50001, 0, shown("m3", false, normal, "Lv.5", false, "+1", "magic_dps", false, false)},
      {50001, 0x01, shown("m3", false, normal, "Lv.5", false, "+1", "magic_dps", false, true)},
      {50001, 0x01 | 0x08, shown("m3", false, normal, "Lv.5", false, "+1", "", false, true)},
      {50001, 0x08, shown("m3", false, normal, "Lv.5", false, "+1", "magic_dps", false, false)},
      {50001, 0x02, shown("m3", false, normal, "Lv.5", false, "+2", "", false, false)},
      {50001, 0x04, shown("m3", false, normal, "Lv.5", true, "+1", "magic_dps", false, false)},
      {50001, 0x10, shown("m3", true, normal, "", false, "+1", "magic_dps-i", false, false)},
      {50001, 0x10 | 0x20, shown("mm", true, normal, "", false, "+1", "magic_dps-i", false, false)},
      {50001, 0x20, shown("m3", false, normal, "Lv.5", false, "+1", "magic_dps", false, false)},
      {50001, 0x40, shown("m3", false, normal, "Lv.5", false, "", "magic_dps", false, false)},
      {50001, 0x80, shown("bg09", false, normal, "Lv.5", false, "+1", "magic_dps", false, false)},
      {50001, 0x100, shown("m3", false, "ShaderGray", "Lv.5", false, "+1", "magic_dps", true, false)},
      {50001, 0x110, shown("m3", true, normal, "", false, "+1", "magic_dps-i", true, false)},
      {50001, 0x400, shown("m3", false, normal, "Lv.5", false, "+1", "", false, false)},
      {50001, 0x440, shown("m3", false, normal, "Lv.5", false, "", "", false, false)},
      // The last pet of its line shows no arrow; never evolved, no label.
      {50003, 0x01, shown("m1", false, normal, "Lv.5", false, "", "fairy_heal", false, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pet " << c.type << " flags 0x" << std::hex << c.flags);
    // Level 5 throughout, and size (0, 0) so that the natural scale of 1 can be checked at the
    // end.
    Node* icon = createPetEffigy(c.type, 5, c.flags, Size(0, 0));
    const Shown s = describe(icon);
    EXPECT_EQ(s.frame, c.expected.frame);
    EXPECT_EQ(s.layers, 2);
    EXPECT_TRUE(s.picture);
    EXPECT_EQ(s.tinted, c.expected.tinted);
    EXPECT_EQ(s.pictureShader, c.expected.pictureShader);
    EXPECT_EQ(s.level, c.expected.level);
    EXPECT_EQ(s.levelVisible, c.expected.levelVisible);
    EXPECT_EQ(s.levelRed, c.expected.levelRed);
    EXPECT_EQ(s.evolution, c.expected.evolution);
    EXPECT_EQ(s.count, "");
    EXPECT_EQ(s.profession, c.expected.profession);
    EXPECT_EQ(s.professionGrey, c.expected.professionGrey);
    EXPECT_EQ(s.arrow, c.expected.arrow);
    EXPECT_EQ(icon->getScale(), 1.0f);
  }
}

TEST_F(ObjectIconsTest, PetEffigyOfNoPetIsThePlainFrameWhateverTheFlags) {
  // 0x80 alone would give a real pet the background frame, and the wider masks switch on many
  // flags at once; type -1 has to be decided before any of them.
  for (int flags : {0, 0x80, 0x1ff, 0x7ff}) {
    Node* icon = createPetEffigy(-1, 9, flags, Size(48, 48));
    const Shown s = describe(icon);
    EXPECT_EQ(s.frame, "mm") << flags;
    EXPECT_FALSE(s.picture);
    EXPECT_EQ(s.level, "");
    // 48 is half the frame's width of 96, but type -1 ignores the wanted size. An unknown pet id
    // differs: its empty frame is scaled to 0.5.
    EXPECT_EQ(icon->getScale(), 1.0f);
  }
  // Level 0 shows no level label.
  EXPECT_EQ(describe(createPetEffigy(50001, 0, 0, Size(0, 0))).level, "");
}

// Items and equipment share flag values but not their precedence. With 0x0a, plain and background
// together, an item takes the plain frame "mm" and equipment takes the background "bg09". Grey
// goes before both on equipment, as 0x2a shows.
TEST_F(ObjectIconsTest, ItemAndEquipmentFlagsChooseFrameFitTintAndLabels) {
  struct Case {
    const char* what;
    // A function instead of a finished node, so that each icon is built inside the loop under its
    // own trace.
    std::function<Node*()> build;
    std::string frame;
    int layers;
    bool tinted;
    float pictureScale;  // 0: not checked
    std::string level, evolution, count;
    bool levelVisible;
  };
  // Frames are 96 high, the pictures 80: fitted pictures are 76 (or 86 for
  // fragments) high.
  const float fitted = 76.0f / 80, fragmentFit = 86.0f / 88;
  // Equipment at level 0 with 0x10 still gets its level label, only hidden, and its "+1" stays.
  // Without 0x10 neither label is built, whatever the level. An item's count of 0 or 1 gives no
  // label.
  const std::vector<Case> cases = {
      {"item", [] { return createItemIcon(Size(0, 0), 101, 0, 1); }, "m2", 2, false, fitted, "", "", "", false},
      {"item x2", [] { return createItemIcon(Size(0, 0), 101, 0, 2); }, "m2", 2, false, fitted, "", "", "2", false},
      {"item no fit", [] { return createItemIcon(Size(0, 0), 101, 0x01, 0); }, "m2", 2, false, 1, "", "", "", false},
      {"item plain", [] { return createItemIcon(Size(0, 0), 101, 0x02, 0); }, "mm", 2, false, fitted, "", "", "",
       false},
      {"item tinted", [] { return createItemIcon(Size(0, 0), 101, 0x04, 0); }, "m2", 2, true, fitted, "", "", "",
       false},
      {"item background", [] { return createItemIcon(Size(0, 0), 101, 0x08, 0); }, "bg09", 2, false, fitted, "", "", "",
       false},
      {"item plain over background", [] { return createItemIcon(Size(0, 0), 101, 0x0a, 0); }, "mm", 2, false, fitted,
       "", "", "", false},
      {"fragment", [] { return createItemIcon(Size(0, 0), 201, 0, 0); }, "fragment_mask_3", 0, false, fragmentFit, "",
       "", "", false},
      {"equipment", [] { return createEquipIcon(Size(0, 0), 20001, 3, 0); }, "m2", 2, false, fitted, "", "", "", false},
      {"equipment level", [] { return createEquipIcon(Size(0, 0), 20001, 3, 0x10); }, "m2", 2, false, fitted, "Lv.3",
       "+1", "", true},
      {"equipment level 0", [] { return createEquipIcon(Size(0, 0), 20001, 0, 0x10); }, "m2", 2, false, fitted, "Lv.0",
       "+1", "", false},
      {"equipment no fit, tinted", [] { return createEquipIcon(Size(0, 0), 20001, 0, 0x05); }, "m2", 2, true, 1, "", "",
       "", false},
      {"equipment grey first", [] { return createEquipIcon(Size(0, 0), 20001, 0, 0x2a); }, "m_gray", 2, false, fitted,
       "", "", "", false},
      {"equipment background before plain", [] { return createEquipIcon(Size(0, 0), 20001, 0, 0x0a); }, "bg09", 2,
       false, fitted, "", "", "", false},
      {"equipment plain", [] { return createEquipIcon(Size(0, 0), 20001, 0, 0x02); }, "mm", 2, false, fitted, "", "",
       "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* icon = c.build();
    const Shown s = describe(icon);
    EXPECT_EQ(s.frame, c.frame);
    EXPECT_EQ(s.layers, c.layers);
    // Stops the test here, because the scale check below dereferences the picture.
    ASSERT_TRUE(s.picture);
    EXPECT_EQ(s.tinted, c.tinted);
    EXPECT_FLOAT_EQ(icon->getChildByTag(kIconPictureTag)->getScale(), c.pictureScale);
    EXPECT_EQ(s.level, c.level);
    EXPECT_EQ(s.levelVisible, c.levelVisible);
    EXPECT_EQ(s.evolution, c.evolution);
    EXPECT_EQ(s.count, c.count);
    EXPECT_EQ(s.profession, "");
  }
}

// Checks the clipping node that holds a fragment's picture, down to the stencil that cuts it.
TEST_F(ObjectIconsTest, FragmentPictureIsCutAtTheFramesCorner) {
  Node* icon = createItemIcon(Size(0, 0), 201, 0, 0);
  auto* clip = dynamic_cast<engine::ClippingNode*>(icon->getChildByTag(kIconPictureTag));
  // The checks below dereference `clip`, so the test ends here if the picture was not wrapped.
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(spriteStem(clip->getStencil()), "fragment_mask_corner");
  // Inverted, so the picture shows everywhere except under the corner shape.
  EXPECT_TRUE(clip->isInverted());
  EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.5f);
  EXPECT_EQ(clip->getContentSize(), Size(88, 88));
  EXPECT_EQ(spriteStem(clip->getChildByTag(kIconPictureTag)), "201");
  EXPECT_EQ(clip->getAnchorPoint(), engine::Point(0.5f, 0.5f));
  // The middle of the 96 by 96 frame, which centres the picture because the anchor is its own
  // middle.
  EXPECT_EQ(clip->getPosition(), engine::Point(48, 48));
  draw(icon);
}

// Item 10011 carries an extra LabelTTF that an ordinary item such as 101 must not have. The check
// goes by node type, since describe() does not report such labels.
TEST_F(ObjectIconsTest, NamedCurrencyItemsShowTheirQualityName) {
  Node* icon = createItemIcon(Size(0, 0), 10011, 0, 0);
  engine::LabelTTF* name = nullptr;
  for (Node* child : icon->getChildren())
    if (auto* l = dynamic_cast<engine::LabelTTF*>(child)) name = l;
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getAnchorPoint(), engine::Point(0, 1));
  // Configuration 1035 (-6, 6) plus (-3, 2), inward from the top-left.
  EXPECT_EQ(name->getPosition(), engine::Point(-9, 96 - 8));
  EXPECT_EQ(describe(createItemIcon(Size(0, 0), 101, 0, 0)).frame, "m2");
  // Nothing but its pending release keeps this icon alive. That is enough, because no frame runs
  // during the loop.
  for (Node* child : createItemIcon(Size(0, 0), 101, 0, 0)->getChildren())
    EXPECT_EQ(dynamic_cast<engine::LabelTTF*>(child), nullptr);
}

// Each builder runs twice, at its natural size and at 48 by 60. The two sides differ on purpose: a
// scale taken from the wanted height would be 60 / 96 = 0.625 instead of 48 / 96 = 0.5.
TEST_F(ObjectIconsTest, WantedSizeScalesTheWholeIconByWidth) {
  struct Case {
    const char* what;
    std::function<Node*(const Size&)> build;
    // For gems the wanted width is divided by the frame's height, so 48 gives 48 / 72, about
    // 0.667.
    float natural;  // the width (gems: height) the scale is taken from
  };
  DataContract::CreatureBaseInfo hero;
  hero.set_typeid_(1);
  hero.set_level(7);
  // Keyed by the hero's type id 1 and not by the level 7 set above.
  addRow<tables::PlayerExpTable, tables::PlayerExpTableRecord>(world.tables.playerExp, 1).Icon = "hero/1.png";
  const std::vector<Case> cases = {
      {"pet", [](const Size& s) { return createPetEffigy(50001, 1, 0, s); }, 96},
      {"item", [](const Size& s) { return createItemIcon(s, 101, 0, 3); }, 96},
      {"equipment", [](const Size& s) { return createEquipIcon(s, 20001, 1, 0x10); }, 96},
      {"gem", [](const Size& s) { return createGemIcon(s, 101, true); }, 72},
      {"hero", [&hero](const Size& s) { return createPlayerEffigy(hero, s); }, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.build(Size(0, 0))->getScale(), 1.0f);
    Node* icon = c.build(Size(48, 60));
    EXPECT_FLOAT_EQ(icon->getScaleX(), 48 / c.natural);
    EXPECT_FLOAT_EQ(icon->getScaleY(), 48 / c.natural);
    draw(icon);
  }
}

// Looks up ids without a row, first beside filled tables and then with no tables at all. Both must
// give the same empty frame, scaled to the wanted size, which must still draw.
TEST_F(ObjectIconsTest, MissingRowsGiveAnEmptyFrameAndNoCrash) {
  DataContract::CreatureBaseInfo stranger;
  stranger.set_typeid_(999);
  // The pet case passes 0x1ff, which includes the background flag, and still expects "mm": a
  // missing row overrides the flags that choose a frame.
  const std::vector<std::pair<const char*, std::function<Node*()>>> builders = {
      {"pet", [] { return createPetEffigy(59999, 3, 0x1ff, Size(48, 48)); }},
      {"item", [] { return createItemIcon(Size(48, 48), 999, 0, 5); }},
      {"equipment", [] { return createEquipIcon(Size(48, 48), 29999, 3, 0x10); }},
      {"monster", [] { return createMonsterIcon(Size(48, 48), 77); }},
      {"lacking resource", [] { return createLackResItemIcon(Size(48, 48), 77); }},
      {"hero", [&stranger] { return createPlayerEffigy(stranger, Size(48, 48)); }},
  };
  for (int pass = 0; pass < 2; ++pass) {
    // The second pass has no tables at all (not loaded yet).
    if (pass == 1) world.tables = GameTables();
    for (const auto& [what, build] : builders) {
      SCOPED_TRACE(testing::Message() << what << (pass ? " without tables" : ""));
      Node* icon = build();
      ASSERT_NE(icon, nullptr);
      const Shown s = describe(icon);
      EXPECT_EQ(s.frame, "mm");
      EXPECT_FALSE(s.picture);
      EXPECT_EQ(s.level, "");
      EXPECT_EQ(s.count, "");
      // 48 / 96: unlike type -1, a missing row still honours the wanted size.
      EXPECT_FLOAT_EQ(icon->getScale(), 0.5f);
      draw(icon);
    }
    // Kept out of the list above because a gem has its own frame, here the inactive one, where the
    // others fall back to "mm".
    Node* gem = createGemIcon(Size(36, 36), 999, false);
    EXPECT_EQ(describe(gem).frame, "gem_rect2_grey");
    EXPECT_FALSE(describe(gem).picture);
    // One unknown id for each range createObjectIcon tells apart: item, equipment and pet.
    for (int id : {999, 29999, 59999}) {
      Node* holder = createObjectIcon(Size(48, 48), id, 4, true, true, nullptr, 2);
      ASSERT_NE(holder, nullptr) << id;
      ASSERT_EQ(holder->getChildrenCount(), 2u) << id;  // the empty frame and an empty name
      EXPECT_FALSE(describe(holder->getChildren()[0]).picture) << id;
      draw(holder);
      ASSERT_NE(createObjectBtn(Size(48, 48), id, 4, true, true, nullptr), nullptr) << id;
    }
  }
}

TEST_F(ObjectIconsTest, MonsterAndLackingResourceIconsFitTheirPictures) {
  // The picture is found in two steps: the monster's AvatarId 7 selects the character row, whose
  // PortraitFile names the file. The reference is kept so that the link can be broken at the end
  // of the test.
  auto& monster = addRow<tables::MonsterTable, tables::MonsterTableRecord>(world.tables.monsters, 300001);
  monster.Quality = 3;
  monster.AvatarId = 7;
  addRow<tables::CharacterTable, tables::CharacterTableRecord>(world.tables.characters, 7).PortraitFile =
      "portrait/monster_slime.png";
  auto& lack = addRow<tables::LackResRedirectTable, tables::LackResRedirectTableRecord>(world.tables.lackRes, 2);
  lack.Quality = 4;
  lack.Icon = "item/2.png";

  // Both are built at natural size, so the fitted scale is 76 / 80 = 0.95 as for items.
  for (Node* icon : {createMonsterIcon(Size(0, 0), 300001), createLackResItemIcon(Size(0, 0), 2)}) {
    const Shown s = describe(icon);
    EXPECT_TRUE(s.picture);
    EXPECT_FLOAT_EQ(icon->getChildByTag(kIconPictureTag)->getScale(), 76.0f / 80);
  }
  EXPECT_EQ(describe(createMonsterIcon(Size(0, 0), 300001)).frame, "m3");
  EXPECT_EQ(spriteStem(createMonsterIcon(Size(0, 0), 300001)->getChildByTag(kIconPictureTag)), "monster_slime");
  EXPECT_EQ(describe(createLackResItemIcon(Size(0, 0), 2)).frame, "m4");
  // A monster whose character model is missing keeps its frame, empty.
  monster.AvatarId = 8;
  // The monster's own row still exists, so the frame keeps quality 3 and does not fall back to
  // "mm"; only the picture is lost.
  const Shown s = describe(createMonsterIcon(Size(48, 48), 300001));
  EXPECT_EQ(s.frame, "m3");
  EXPECT_FALSE(s.picture);
}

// Sends one id from each range through createObjectIcon, with and without a pack, and checks the
// holder, the icon in it and the name below.
TEST_F(ObjectIconsTest, ObjectIconPicksTheBuilderByIdAndAddsNameAndCount) {
  struct Case {
    int id;
    const ObjectIconFlagPack* pack;
    std::string frame, name, profession, evolution;
  };
  // Only the plain item flag and 30 of extra name width are set. The pet flags are 0, which
  // replaces the default that hides profession and evolution, so the same pack that makes item 101
  // plain brings "magic_dps" and "+1" back on pet 50001.
  const ObjectIconFlagPack plainItem{0x02, 0, 0, 30};
  const std::vector<Case> cases = {
      {101, nullptr, "m2", "Potion", "", ""},
      {101, &plainItem, "mm", "Potion", "", ""},
      {20001, nullptr, "m2", "Sword", "", ""},
      // Without a pack a pet shows neither profession nor evolution.
      {50001, nullptr, "m3", "Pet 50001", "", ""},
      {50001, &plainItem, "m3", "Pet 50001", "magic_dps", "+1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << (c.pack ? " with a pack" : ""));
    Node* holder = createObjectIcon(Size(80, 80), c.id, 3, true, true, c.pack, 4);
    EXPECT_EQ(holder->getContentSize(), Size(80, 80));
    // The children are indexed below: the icon comes first, the name second.
    ASSERT_EQ(holder->getChildrenCount(), 2u);
    Node* icon = holder->getChildren()[0];
    EXPECT_EQ(icon->getAnchorPoint(), engine::Point(0, 0));
    EXPECT_EQ(icon->getPosition(), engine::Point(0, 0));
    const Shown s = describe(icon);
    EXPECT_EQ(s.frame, c.frame);
    // The count is found inside the icon and not on the holder, for pets and equipment too, whose
    // own builders take no count.
    EXPECT_EQ(s.count, "3");
    EXPECT_EQ(s.profession, c.profession);
    EXPECT_EQ(s.evolution, c.evolution);
    auto* name = dynamic_cast<engine::LabelTTF*>(holder->getChildren()[1]);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), c.name);
    EXPECT_EQ(name->getAnchorPoint(), engine::Point(0.5f, 1));
    // Under the icon (80 high once scaled), half a margin below it.
    EXPECT_EQ(name->getPosition(), engine::Point(40, -5));
    // 90 without a pack and 90 + 30 = 120 with this one.
    EXPECT_EQ(name->getContentSize().width, 90 + (c.pack ? 30 : 0));
  }
  // Asked for neither: the icon alone, whatever the count.
  Node* bare = createObjectIcon(Size(80, 80), 101, 3, false, false, nullptr, -1);
  ASSERT_EQ(bare->getChildrenCount(), 1u);
  EXPECT_EQ(describe(bare->getChildren()[0]).count, "");
  // A count of 1 shows no label even when it is asked for.
  EXPECT_EQ(describe(createObjectIcon(Size(80, 80), 101, 1, false, true, nullptr, -1)->getChildren()[0]).count, "");
}

// A button's normal image is the icon itself, so describe() can read it like any other icon.
TEST_F(ObjectIconsTest, ButtonsShowTheIconBuiltWithTheSameArguments) {
  DataContract::CreatureBaseInfo hero;
  hero.set_typeid_(1);
  addRow<tables::PlayerExpTable, tables::PlayerExpTableRecord>(world.tables.playerExp, 1).Icon = "hero/1.png";
  const std::vector<std::pair<engine::MenuItemImage*, std::string>> buttons = {
      {createPetEffigyBtn(50001, 2, 0, Size(48, 48)), "m3"}, {createItemBtn(Size(48, 48), 101, 0, 2), "m2"},
      {createGemBtn(Size(48, 48), 101, true), "gem_rect2"},  {createEquipIconBtn(Size(48, 48), 20001, 1, 0), "m2"},
      {createPlayerEffigyBtn(hero, Size(48, 48)), "mm"},
  };
  for (const auto& [button, frame] : buttons) {
    ASSERT_NE(button, nullptr) << frame;
    EXPECT_EQ(describe(button->getNormalImage()).frame, frame);
    // Needed beside the frame check: the hero's frame is "mm", the same as that of an icon whose
    // row is missing, and only the picture tells them apart.
    EXPECT_TRUE(describe(button->getNormalImage()).picture) << frame;
    EXPECT_EQ(button->getContentSize(), button->getNormalImage()->getContentSize()) << frame;
  }
  engine::MenuItemImage* object = createObjectBtn(Size(80, 80), 101, 2, true, true, nullptr);
  ASSERT_NE(object, nullptr);
  // Here the normal image is the holder of the wanted size with the icon inside, so its size is
  // checked instead of a frame.
  EXPECT_EQ(object->getNormalImage()->getContentSize(), Size(80, 80));
}

}  // namespace
