/*
 * Builds the banner for a gained object and hands it to the running scene. The first create
 * derives icon and text from the object id and resets the matching server-data mask; the second
 * takes both ready-made. Both end in showBanner, which lays out icon and label and starts the drop
 * effect. The returned object keeps no link to the banner, so it may go while the banner is still
 * on screen.
 */
#include "GainItemEffect.h"

#include <algorithm>
#include <climits>

#include "DictionaryText.h"
#include "GameState.h"
#include "GameTables.h"
#include "Layout.h"
#include "ObjectIcons.h"
#include "StringUtil.h"
#include "VisualEffects.h"
#include "actions/Action.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

// Follows a gained item's or piece's name in the banner.
constexpr int kGainedSuffixText = 2189;

}  // namespace

using engine::Node;
using engine::Point;
using engine::Size;

GainItemEffect* GainItemEffect::create(int64_t objectId, int64_t count, float delay, float xOffset) {
  auto* effect = new GainItemEffect();
  if (!effect->init()) {
    delete effect;
    return nullptr;
  }
  effect->autorelease();

  const Size size(kIconSize, kIconSize);
  const GameTables& t = GameTables::current();
  // Type ids are ints: a larger id has no row and shows an empty frame.
  const int id = objectId >= INT_MIN && objectId <= INT_MAX ? static_cast<int>(objectId) : -1;
  Node* icon = nullptr;
  std::string text;
  // The id range decides the kind: 50000 and up is a pet, below 20000 an item, and what lies
  // between is equipment. So 19999 is an item and 20000 equipment. An id without a row leaves the
  // text empty.
  if (objectId >= 50000) {
    icon = createPetEffigy(id, -1, 0, size);
    GameState::current().resetNetMask(DataContract::MASK_ALL_PETS_INFO);
    if (const auto* row = findRow(t.pets, id)) text = row->Name;
    // Replaces whatever count the caller gave, as showBanner leaves out a negative one.
    count = -1;
  } else if (objectId < 20000) {
    icon = createItemIcon(size, id, 0, -1);
    GameState::current().resetNetMask(DataContract::MASK_BAG_INFO);
    if (const auto* row = findRow(t.items, id)) text = row->Name + dictionaryText(kGainedSuffixText);
  } else {
    // The icon shows no count (showCount false); its count argument is an int.
    icon = createObjectIcon(size, id, static_cast<int>(std::clamp<int64_t>(count, INT_MIN, INT_MAX)), false, false,
                            nullptr, -1);
    GameState::current().resetNetMask(DataContract::MASK_EQUIP_LIST);
    if (const auto* row = findRow(t.equips, id)) text = row->Name + dictionaryText(kGainedSuffixText);
  }
  // Gets the full 64-bit count; only the icon's argument was clamped.
  showBanner(icon, text, count, delay, xOffset);
  return effect;
}

// Touches neither the tables nor the masks; a null icon is allowed and moves the text to the
// icon's place.
GainItemEffect* GainItemEffect::create(Node* icon, const std::string& text, int64_t count, float delay, float xOffset) {
  auto* effect = new GainItemEffect();
  if (!effect->init()) {
    delete effect;
    return nullptr;
  }
  effect->autorelease();
  showBanner(icon, text, count, delay, xOffset);
  return effect;
}

void GainItemEffect::showBanner(Node* icon, const std::string& text, int64_t count, float delay, float xOffset) {
  engine::Director* director = engine::Director::sharedDirector();
  engine::Scene* scene = director->getRunningScene();
  // Without a running scene nothing is shown, yet create still returns its object.
  if (!scene) return;
  const Size window = director->getWinSize();
  engine::Sprite* banner = engine::Sprite::create("CommonRes/itemdrops.png");
  // An empty sprite takes the place of an image that can't be loaded, so icon and label still have
  // a parent.
  if (!banner) banner = engine::Sprite::create();
  banner->setAnchorPoint(Point(0.5f, 0.5f));
  banner->setPosition(Point(window.width * 0.5f + xOffset, window.height * 0.5f - 80));
  // Hidden at first, so that it isn't seen in the middle of the screen before its delay is over.
  banner->setVisible(false);
  if (icon) {
    Layout(icon, kAnchorCenter, banner, kAnchorLeft, Point(54, 0), true);
    banner->addChild(icon);
  }
  // A count of 0 is still shown: "Name" with 0 gives "Name0", with -1 just "Name".
  const std::string shown = count < 0 ? text : text + std::to_string(count);
  engine::LabelTTF* label = engine::LabelTTF::create(shown.c_str(), getDefaultFont(), 28);
  // The label starts 10 to the right of the icon, or 54 from the banner's left edge when there is
  // none.
  if (icon)
    Layout(label, kAnchorLeft, icon, kAnchorRight, Point(10, 0), false);
  else
    Layout(label, kAnchorLeft, banner, kAnchorLeft, Point(54, 0), true);
  banner->addChild(label);
  banner->runAction(createItemDropEffect(delay));
  // From here the scene holds the banner.
  scene->addChild(banner, kZOrder);
}
