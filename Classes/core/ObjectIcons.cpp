/*
 * Builds the icon nodes for heroes, pets, items, gems, monsters and equipment from rows of the
 * game tables. Each builder picks a frame, lays the picture centred below it at z-order -1, adds
 * corner labels and small icons as children of the frame, and scales the frame so that its
 * children follow. An id without a table row still yields a frame, just without a picture. The Btn
 * functions wrap the finished icon in a menu item through button(), and createObjectIcon chooses
 * between the item, pet and equipment builders by id range.
 */
#include "ObjectIcons.h"

#include <string>
#include <vector>

#include "ConfigTexts.h"
#include "DataContract1.pb.h"
#include "DictionaryText.h"
#include "GameTables.h"
#include "Layout.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"

#include "menu/MenuItem.h"
#include "render/ShaderCache.h"
#include "sprite/ClippingNode.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

using engine::Node;
using engine::Point;
using engine::Size;
using engine::Sprite;

namespace {

const char* const kQualityBg = "petlayer/quality/m-bg.png";
const char* const kQualityPattern = "petlayer/quality/m-pattern.png";
const char* const kLevelFont = "fonts/numbers-22.fnt";
const char* const kNumberFont = "fonts/numbers-24.fnt";

// Dictionary and configuration ids of the corner labels.
constexpr int kLevelTextId = 2027;
constexpr int kEvolutionTextId = 2069;
constexpr int kLevelOffsetConfig = 1027;
constexpr int kEvolutionOffsetConfig = 1035;
constexpr int kQualityNameTextBase = 11013;

// Ids of the currency items that show their quality's name on the icon.
constexpr int kNamedItemFirst = 10011;
constexpr int kNamedItemLast = 10075;

std::string numbered(const char* prefix, int n, const char* suffix) { return prefix + std::to_string(n) + suffix; }

// A sprite of `file`; an empty one for a file that cannot be named (an empty
// picture cell), so that a bad row never leaves a null in the icon.
Sprite* spriteOf(const std::string& file) {
  Sprite* sprite = Sprite::create(file.c_str());
  return sprite ? sprite : Sprite::create();
}

// The first picture gives the icon its rim, and the shared quality background and pattern are
// stacked with it. Quality 3, for example, names "petlayer/quality/m3.png".
Node* frameOf(const std::string& first) { return getComplexSprite({first, kQualityBg, kQualityPattern}, Size(0, 0)); }
Node* qualityFrame(int quality) { return frameOf(numbered("petlayer/quality/m", quality, ".png")); }
Node* plainFrame() { return frameOf("petlayer/quality/mm.png"); }
Node* greyFrame() { return frameOf("petlayer/quality/m_gray.png"); }
Node* backgroundFrame() { return frameOf("CommonRes/bg09.png"); }
// Consists of the mask alone, without background and pattern, because fragmentPicture brings its
// own.
Node* fragmentFrame(int quality) {
  return getComplexSprite({numbered("petlayer/quality/fragment_mask_", quality, ".png")}, Size(0, 0));
}

engine::Point configPosition(int id) { return parsePosition(GameTables::current().configText(id).c_str()); }

// The picture `file`, centred on the frame below its layers, tag 1.
Sprite* addPicture(Node* frame, const std::string& file) {
  Sprite* picture = spriteOf(file);
  Layout(picture, kAnchorCenter, frame, kAnchorCenter, Point(0, 0), true);
  frame->addChild(picture, -1, kIconPictureTag);
  return picture;
}

// Scales `picture` so that it is `margin` points shorter than the frame.
void fit(Node* picture, Node* frame, float margin) {
  // Works in both directions: with a frame 120 high and a margin of 20, a picture 200 high gets
  // scale 0.5 and one 50 high gets 2.0, both ending up 100 high. An empty sprite has height 0 and
  // is left alone, which also avoids the division by zero.
  const float height = picture->getContentSize().height;
  if (height <= 0) return;
  picture->setScale((frame->getContentSize().height - margin) / height);
}

// The whole icon scaled to the wanted width; (0, 0) keeps it as it is.
Node* scaled(Node* frame, const Size& size) {
  // Only the width counts: a frame 120 wide asked for at 60 gets scale 0.5, and its height follows
  // in proportion whatever size.height says.
  const float natural = frame->getContentSize().width;
  if (size != Size(0, 0) && natural > 0) frame->setScale(size.width / natural);
  return frame;
}

// A bitmap-font label at a corner of the frame, moved inward by `offset`.
// A font that cannot be read gives no label.
engine::LabelBMFont* addCornerLabel(Node* frame, const std::string& text, const char* font, int corner,
                                    const Point& offset, int tag = engine::kNodeTagInvalid) {
  engine::LabelBMFont* label = engine::LabelBMFont::create(text.c_str(), font);
  // Callers that go on to use the label have to check for null.
  if (!label) return nullptr;
  Layout(label, corner, frame, corner, offset, true);
  frame->addChild(label, 0, tag);
  return label;
}

// Returns the label so that a caller can recolour or hide it; null when the font cannot be read.
engine::LabelBMFont* addLevelLabel(Node* frame, int level, const char* font) {
  return addCornerLabel(frame, formatDictionaryText(kLevelTextId, {level}), font, kAnchorBottomLeft,
                        configPosition(kLevelOffsetConfig), kIconLevelTag);
}

void addEvolutionLabel(Node* frame, int times) {
  addCornerLabel(frame, formatDictionaryText(kEvolutionTextId, {times}), kNumberFont, kAnchorTopRight,
                 configPosition(kEvolutionOffsetConfig));
}

// Shares the bottom-right corner with the profession icon. The callers here put a count on an item
// icon or on the icon inside createObjectIcon.
void addCountLabel(Node* frame, int count) {
  addCornerLabel(frame, std::to_string(count), kNumberFont, kAnchorBottomRight,
                 Point(kGlobalMargin.x + 2, kGlobalMargin.y * 0.5f));
}

// The profession icon at the bottom-right corner; professions outside 0-5
// have none.
Sprite* addProfessionIcon(Node* frame, int profession, bool notOwned) {
  // Indexed by the profession number, so the range check below has to match the number of entries.
  // A pet that is not owned uses the "-i" variant of the same picture.
  static const char* const kIcons[] = {"phy_dps", "phy_tank", "magic_dps", "magic_control", "fairy_heal", "fairy_dps"};
  if (profession < 0 || profession > 5) return nullptr;
  const std::string file = std::string("CommonRes/") + kIcons[profession] + (notOwned ? "-i.png" : ".png");
  Sprite* icon = spriteOf(file);
  icon->setScale(0.7f);
  Layout(icon, kAnchorBottomRight, frame, kAnchorBottomRight, Point(7, 7), true);
  frame->addChild(icon, 0, kIconProfessionTag);
  return icon;
}

// Sets the shader on this node alone, so a picture and its profession icon each need their own
// call.
void greyed(Node* node) {
  node->setShaderProgram(engine::ShaderCache::sharedShaderCache()->programForKey("ShaderGray"));
}

// The colour multiplies the picture's own, so (1, 1, 1) leaves a nearly black silhouette. A node
// without a colour interface stays as it is.
void tinted(Node* node) {
  if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(node)) rgba->setColor(engine::Color3B(1, 1, 1));
}

// Takes an icon as the normal state only, with no selected or disabled picture. Without an icon,
// or when the set-up fails, the new item is deleted here and the result is null; otherwise it is
// autoreleased, so a caller that keeps it must add it to a parent or retain it.
engine::MenuItemImage* button(Node* icon) {
  auto* item = new engine::MenuItemImage;
  if (!icon || !item->initWithNormalSprite(icon, nullptr, nullptr, nullptr, nullptr)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

// A fragment's picture cut at the bottom-left corner so that the frame's
// corner shows through: the picture on the quality background inside a
// clipping node as large as the corner stencil.
Node* fragmentPicture(const std::string& file) {
  Sprite* stencil = spriteOf("petlayer/quality/fragment_mask_corner.png");
  stencil->setAnchorPoint(Point(0, 0));
  stencil->setPosition(Point(0, 0));
  engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
  // Stencil pixels count only when their alpha is above one half. Because the clip is inverted,
  // those pixels are where the content is cut away.
  clip->setAlphaThreshold(0.5f);
  clip->setInverted(true);
  // A clipping node does not take a size from its children. The size is needed for centring the
  // content here, and by fit(), which would skip a node of height 0.
  clip->setContentSize(stencil->getContentSize());

  Sprite* bg = spriteOf(kQualityBg);
  // Brings the background to the stencil's width: 90 over 120 gives 0.75. The pattern is a child
  // of the background and shrinks with it. The check keeps an empty sprite from causing a division
  // by zero.
  if (bg->getContentSize().width > 0) bg->setScale(stencil->getContentSize().width / bg->getContentSize().width);
  Layout(bg, kAnchorCenter, clip, kAnchorCenter, Point(0, 0), true);
  clip->addChild(bg);
  Sprite* pattern = spriteOf(kQualityPattern);
  Layout(pattern, kAnchorCenter, bg, kAnchorCenter, Point(0, 0), true);
  bg->addChild(pattern);
  Sprite* picture = spriteOf(file);
  Layout(picture, kAnchorCenter, clip, kAnchorCenter, Point(0, 0), true);
  // Carries the picture tag inside the clip so that createItemIcon can find the picture itself.
  // The clip gets the same tag within the frame, so a search from the frame finds the clip first.
  clip->addChild(picture, 0, kIconPictureTag);
  return clip;
}

}  // namespace

Node* createPlayerEffigy(const DataContract::CreatureBaseInfo& hero, const Size& size) {
  Node* frame = plainFrame();
  const auto* row = findRow(GameTables::current().playerExp, static_cast<int>(hero.typeid_()));
  // An unknown hero type shows as an empty plain frame in the wanted size.
  if (!row) return scaled(frame, size);
  addPicture(frame, row->Icon);
  addLevelLabel(frame, static_cast<int>(hero.level()), kNumberFont);
  addProfessionIcon(frame, row->Profession, false);
  scaled(frame, size);
  if (row->EvolutionTimes > 0) addEvolutionLabel(frame, row->EvolutionTimes);
  return frame;
}

engine::MenuItemImage* createPlayerEffigyBtn(const DataContract::CreatureBaseInfo& hero, const Size& size) {
  return button(createPlayerEffigy(hero, size));
}

// The flags change frame, picture, labels and small icons independently of each other, but the
// order of the checks decides when several are set.
Node* createPetEffigy(int type, int level, int flags, const Size& size) {
  // Type -1 gives the empty frame in its natural size and ignores the size argument; an unknown
  // type is scaled.
  if (type == -1) return plainFrame();
  const auto* row = findRow(GameTables::current().pets, type);
  if (!row) return scaled(plainFrame(), size);
  const bool notOwned = flags & kPetEffigyNotOwned;
  const bool grey = flags & kPetEffigyGrey;
  Node* frame = nullptr;
  // The first match wins: the background flag beats the plain frame of a pet that is not owned,
  // and that beats the quality frame. kPetEffigyNotOwnedPlain has no effect unless the pet is also
  // flagged as not owned.
  if (flags & kPetEffigyBackground)
    frame = backgroundFrame();
  else if (notOwned && (flags & kPetEffigyNotOwnedPlain))
    frame = plainFrame();
  else
    frame = qualityFrame(row->Quality);

  Sprite* picture = addPicture(frame, row->Icon);
  // Not owned takes precedence over grey, so the picture gets one effect and not both.
  if (notOwned)
    tinted(picture);
  else if (grey)
    greyed(picture);

  // A level of 0 or below means no label, which is how createObjectBtn, passing -1, leaves it out.
  if (level > 0 && !notOwned) {
    engine::LabelBMFont* label = addLevelLabel(frame, level, kLevelFont);
    if (label && (flags & kPetEffigyRedLevel)) label->setColor(engine::Color3B(255, 65, 54));
  }
  // Both flags are needed: kPetEffigyArrowNoProfession alone does not hide the profession icon. It
  // goes by this flag even when the pet turns out to have no next stage and no arrow is drawn.
  const bool arrowOnly = (flags & kPetEffigyEvolveArrow) && (flags & kPetEffigyArrowNoProfession);
  if (!arrowOnly && !(flags & (kPetEffigyNextEvolution | kPetEffigyNoProfession))) {
    Sprite* icon = addProfessionIcon(frame, row->Profession, notOwned);
    if (icon && grey) greyed(icon);
  }
  // A NextId of -1 marks a pet without a further stage, so the arrow is left out even when asked
  // for.
  if ((flags & kPetEffigyEvolveArrow) && row->NextId != -1) {
    Sprite* arrow = spriteOf("petlayer/arrowup.png");
    Layout(arrow, kAnchorTopLeft, frame, kAnchorTopLeft, Point(6, 6), true);
    frame->addChild(arrow);
  }
  if (!(flags & kPetEffigyNoEvolution)) {
    // With kPetEffigyNextEvolution the label shows the stage after this one: a row with 2 shows 3,
    // and a row with 0 shows 1 where it would otherwise have no label.
    const int times = row->EvolutionTimes + ((flags & kPetEffigyNextEvolution) ? 1 : 0);
    if (times > 0) addEvolutionLabel(frame, times);
  }
  return scaled(frame, size);
}

engine::MenuItemImage* createPetEffigyBtn(int type, int level, int flags, const Size& size) {
  return button(createPetEffigy(type, level, flags, size));
}

Node* createItemIcon(const Size& size, int id, int flags, int count) {
  // An id below 1 gives the empty frame in its natural size, without regard to the size argument.
  if (id < 1) return plainFrame();
  const auto* row = findRow(GameTables::current().items, id);
  if (!row) return scaled(plainFrame(), size);
  const bool fragment = row->Flag & tables::kItemFlagFragment;
  Node* frame = nullptr;
  // The first match wins, so the plain and background flags also replace the special frame of a
  // fragment. The picture further down is still cut as a fragment, since that depends on the row
  // alone.
  if (flags & kItemIconPlain)
    frame = plainFrame();
  else if (flags & kItemIconBackground)
    frame = backgroundFrame();
  else if (fragment)
    frame = fragmentFrame(row->Quality);
  else
    frame = qualityFrame(row->Quality);

  Node* picture = nullptr;
  Node* shown = nullptr;  // what is fitted and tinted
  // For a fragment the outer node is the clip and the inner one the actual picture. The tint goes
  // to the inner picture, so the quality background in the clip keeps its colours.
  if (fragment) {
    picture = fragmentPicture(row->Icon);
    shown = picture->getChildByTag(kIconPictureTag);
  } else {
    picture = spriteOf(row->Icon);
    shown = picture;
  }
  // Scales the outer node, so a fragment's background, pattern and picture shrink together. In a
  // frame 120 high a fragment becomes 110 high and a whole item 100.
  if (!(flags & kItemIconNoFit)) fit(picture, frame, fragment ? 10 : 20);
  if (flags & kItemIconTinted) tinted(shown);
  Layout(picture, kAnchorCenter, frame, kAnchorCenter, Point(0, 0), true);
  frame->addChild(picture, -1, kIconPictureTag);

  if (id >= kNamedItemFirst && id <= kNamedItemLast) {
    // The name's text id is the base plus the quality: quality 2 reads text 11015.
    std::string name = dictionaryText(kQualityNameTextBase + row->Quality);
    cutAtUtf8Boundary(name, 127);
    engine::FontDefinition def;
    def.m_fontName = getDefaultFont();
    def.m_fontSize = 24;
    def.m_fontFillColor = engine::Color3B(255, 255, 255);
    def.m_stroke.m_strokeEnabled = true;
    def.m_stroke.m_strokeColor = engine::Color3B(0, 0, 0);
    def.m_stroke.m_strokeSize = 3;
    engine::LabelTTF* label = engine::LabelTTF::createWithFontDefinition(name.c_str(), def);
    // Uses the configured offset of the evolution label, here at the left corner instead of the
    // right, shifted by (-3, 2).
    Layout(label, kAnchorTopLeft, frame, kAnchorTopLeft, configPosition(kEvolutionOffsetConfig) + Point(-3, 2), true);
    frame->addChild(label);
  }
  // A single piece carries no number; the label starts at 2.
  if (count > 1) addCountLabel(frame, count);
  return scaled(frame, size);
}

engine::MenuItemImage* createItemBtn(const Size& size, int id, int flags, int count) {
  return button(createItemIcon(size, id, flags, count));
}

Node* createGemIcon(const Size& size, int id, bool active) {
  Node* frame = getComplexSprite({active ? "CharacterMainLayer/gem_rect2.png" : "CharacterMainLayer/gem_rect2_grey.png",
                                  "CharacterMainLayer/gem_bg.png"},
                                 Size(0, 0));
  const float natural = frame->getContentSize().height;
  if (size != Size(0, 0) && natural > 0) frame->setScale(size.width / natural);
  // Without a gem, or with an id that has no row, the socket stays empty. The picture keeps its
  // own size, as fit() is not called here.
  if (id > 0) {
    if (const auto* row = findRow(GameTables::current().items, id)) addPicture(frame, row->Icon);
  }
  return frame;
}

engine::MenuItemImage* createGemBtn(const Size& size, int id, bool active) {
  return button(createGemIcon(size, id, active));
}

// The portrait takes two lookups: the monster row gives quality and AvatarId, and the character
// row of that id gives the picture file. When the second one is missing, the quality frame is
// shown empty.
Node* createMonsterIcon(const Size& size, int id) {
  const GameTables& t = GameTables::current();
  const auto* monster = findRow(t.monsters, id);
  if (!monster) return scaled(plainFrame(), size);
  Node* frame = qualityFrame(monster->Quality);
  if (id > 0) {
    if (const auto* character = findRow(t.characters, monster->AvatarId)) {
      Sprite* picture = addPicture(frame, character->PortraitFile);
      fit(picture, frame, 20);
    }
  }
  return scaled(frame, size);
}

Node* createEquipIcon(const Size& size, int type, int level, int flags) {
  // A type below 1 is not looked up at all, so row is null and the code below treats it like an
  // unknown type.
  const auto* row = type >= 1 ? findRow(GameTables::current().equips, type) : nullptr;
  Node* frame = nullptr;
  // The first match wins: grey, then background, then plain. The quality frame comes last, and the
  // check for a row before it keeps row->Quality from reading through null.
  if (flags & kEquipIconGrey)
    frame = greyFrame();
  else if (flags & kEquipIconBackground)
    frame = backgroundFrame();
  else if ((flags & kEquipIconPlain) || type < 1 || !row)
    frame = plainFrame();
  else
    frame = qualityFrame(row->Quality);
  // Type -1 returns the frame in its natural size; 0 and unknown types go on and are scaled.
  if (type == -1) return frame;
  if (row) {
    Sprite* picture = addPicture(frame, row->Icon);
    if (flags & kEquipIconTinted) tinted(picture);
    if (!(flags & kEquipIconNoFit)) fit(picture, frame, 20);
    // This flag governs both labels: without it the evolution count is not shown either.
    if (flags & kEquipIconLevel) {
      engine::LabelBMFont* label = addLevelLabel(frame, level, kLevelFont);
      // The level label is created even below level 1, but hidden. It stays in the frame under its
      // tag.
      if (label && level < 1) label->setVisible(false);
      if (row->EvolutionTimes > 0) addEvolutionLabel(frame, row->EvolutionTimes);
    }
  }
  return scaled(frame, size);
}

engine::MenuItemImage* createEquipIconBtn(const Size& size, int type, int level, int flags) {
  return button(createEquipIcon(size, type, level, flags));
}

Node* createLackResItemIcon(const Size& size, int id) {
  const auto* row = findRow(GameTables::current().lackRes, id);
  Node* frame = row ? qualityFrame(row->Quality) : plainFrame();
  // The frame comes back unscaled here, while an unknown positive id gives a plain frame in the
  // wanted size.
  if (id <= 0) return frame;
  if (row) {
    Sprite* picture = addPicture(frame, row->Icon);
    fit(picture, frame, 20);
  }
  return scaled(frame, size);
}

Node* createObjectIcon(const Size& size, int id, int count, bool showName, bool showCount,
                       const ObjectIconFlagPack* pack, int petLevel) {
  // Without a pack a pet shows neither its profession nor its evolution count. A pack replaces
  // these defaults entirely, so a caller that passes one must set both flags itself to keep them
  // hidden.
  ObjectIconFlagPack flags;
  if (pack)
    flags = *pack;
  else
    flags.petFlags = kPetEffigyNoProfession | kPetEffigyNoEvolution;

  Node* holder = Node::create();
  // The holder has the wanted size whatever the icon inside measures, so a caller can lay it out
  // by that size. The name hangs below the icon and is not part of it.
  holder->setContentSize(size);
  const GameTables& t = GameTables::current();
  Node* icon = nullptr;
  std::string name;
  // The id alone decides the kind: up to 19999 an item, from 50000 a pet, and 20000 to 49999
  // equipment. An id without a row leaves the name empty.
  if (id <= 19999) {
    // Passes 0 as the count so that the item builder draws no number; the count is added once at
    // the end, for all three kinds alike.
    icon = createItemIcon(size, id, flags.itemFlags, 0);
    if (const auto* row = findRow(t.items, id)) name = row->Name;
  } else if (id >= 50000) {
    icon = createPetEffigy(id, petLevel, flags.petFlags, size);
    if (const auto* row = findRow(t.pets, id)) name = row->Name;
  } else {
    icon = createEquipIcon(size, id, flags.equipLevel, 0);
    if (const auto* row = findRow(t.equips, id)) name = row->Name;
  }
  Layout(icon, kAnchorBottomLeft, holder, kAnchorBottomLeft, Point(0, 0), true);
  holder->addChild(icon);

  if (showName) {
    engine::FontDefinition def;
    def.m_fontName = getDefaultFont();
    def.m_fontSize = 20;
    def.m_alignment = engine::kTextAlignmentCenter;
    // The name may be a little wider than the icon: for a width of 80 and no extra it wraps at 90.
    // A height of 0 lets the text take as many lines as it needs.
    def.m_dimensions = Size(size.width + 10 + flags.nameExtraWidth, 0);
    def.m_fontFillColor = engine::Color3B(247, 176, 123);
    def.m_stroke.m_strokeEnabled = true;
    def.m_stroke.m_strokeColor = engine::Color3B(67, 46, 27);
    engine::LabelTTF* label = engine::LabelTTF::createWithFontDefinition(name.c_str(), def);
    // The last argument is false because the label is laid out against the icon but added to the
    // holder, as its sibling. In the other calls the reference node is also the parent. As a child
    // of the holder, the text is not shrunk by the icon's scale.
    Layout(label, kAnchorTop, icon, kAnchorBottom, Point(0, kGlobalMargin.y * 0.5f), false);
    holder->addChild(label);
  }
  // Added to the icon and not to the holder, so the number is scaled together with the frame.
  if (showCount && count > 1) addCountLabel(icon, count);
  return holder;
}

engine::MenuItemImage* createObjectBtn(const Size& size, int id, int count, bool showName, bool showCount,
                                       const ObjectIconFlagPack* pack) {
  // A pet level of -1 keeps the level label off, so a pet button made here never shows one.
  return button(createObjectIcon(size, id, count, showName, showCount, pack, -1));
}
