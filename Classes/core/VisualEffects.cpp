/*
 * Builds item, award and figure visuals out of engine nodes and actions, choosing pictures and
 * effects from game data. The award builders share the label and star helpers below, while the
 * figure functions work on an animation the caller passes in. Hero looks come from table rows, and
 * the aura is chosen by first reducing the creature's gems to a single level.
 */
#include "VisualEffects.h"

#include <cstdio>
#include <memory>
#include <string>

#include "DataContract1.pb.h"
#include "AreaLinks.h"
#include "Layout.h"
#include "SocialService.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "GameTables.h"
#include "Global.h"
#include "VisualHelpers.h"

#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

using engine::Node;
using engine::Point;

// After the delay the node climbs 100 in 0.5 s, holds 0.3 s, climbs 20 in 0.3 s and fades over a
// last 120 in 0.8 s: 240 units in 1.9 s. RemoveSelf must stay last, since it takes the node out of
// its parent.
engine::FiniteTimeAction* createItemDropEffect(float delay) {
  engine::FiniteTimeAction* rise = engine::Sequence::create(
      {engine::Hide::create(), engine::DelayTime::create(delay), engine::Show::create(),
       engine::Spawn::createWithTwoActions(engine::ScaleTo::create(0.5f, 1.2f),
                                           engine::EaseOut::create(engine::MoveBy::create(0.5f, Point(0, 100)), 3.0f)),
       engine::DelayTime::create(0.3f),
       engine::Spawn::createWithTwoActions(engine::ScaleTo::create(0.3f, 1.0f),
                                           engine::MoveBy::create(0.3f, Point(0, 20))),
       engine::Spawn::createWithTwoActions(engine::FadeOut::create(0.8f), engine::MoveBy::create(0.8f, Point(0, 120))),
       engine::RemoveSelf::create(true)});
  // The file name is a literal: it outlives every action that carries it.
  static char kSound[] = "audio/getitem.ogg";
  // This branch runs beside the rise and waits the same delay, so changing one delay without the
  // other would separate the sound from the moment the item shows.
  engine::FiniteTimeAction* sound = engine::Sequence::createWithTwoActions(
      engine::DelayTime::create(delay),
      engine::CallFuncND::create(SoundEffectCallBack::initstance(),
                                 callfuncND_selector(SoundEffectCallBack::callBackePlaySound), kSound));
  return engine::Spawn::createWithTwoActions(rise, sound);
}

void runFlyOutAction(Node* node, float delay, engine::CallFunc* callback) {
  // A guide type of -1 means no step is running. When this returns early the callback is never
  // run, so callers must not depend on it for work that has to happen.
  if (!node || areaLinks().guide()->getCurGuideType() != -1) return;
  node->runAction(flyOutAction(node, delay, callback));
}

namespace {

// The star count as a label in the outlined white font.
engine::LabelTTF* countLabel(int count, int fontSize) {
  // The definition belongs to this function and is freed on return, after the label has been made
  // from it.
  std::unique_ptr<engine::FontDefinition> def(
      createOutlinedFontDefinition(fontSize, engine::Color3B(255, 255, 255), engine::Color3B(0, 0, 0)));
  char text[128];
  std::snprintf(text, sizeof text, "%d", count);
  return engine::LabelTTF::createWithFontDefinition(text, *def);
}

// Falls back to an empty sprite when the picture cannot be loaded, so the callers can lay out and
// scale the result without a null check.
engine::Sprite* starSprite() {
  engine::Sprite* star = engine::Sprite::create("Map/star.png");
  return star ? star : engine::Sprite::create();
}

}  // namespace

engine::MenuItemImage* createStarPrizeItemImage(const DataContract::DungeonInfo* dungeon, int count, int index) {
  const int n = index + 1;
  bool taken = false;
  // Shifting a 32-bit value by 32 or more is undefined, so those indexes are settled before the
  // shift.
  if (dungeon && index >= 32)
    taken = true;
  else if (dungeon && index >= 0)
    taken = (static_cast<uint32_t>(dungeon->taken()) >> index) & 1u;
  // Picture numbers start at 1: index 1 uses day2.png and day2s.png, or day2_o.png and day2s_o.png
  // once taken.
  const std::string stem = "CommonRes/day" + std::to_string(n);
  const std::string normal = stem + (taken ? "_o.png" : ".png");
  const std::string selected = stem + (taken ? "s_o.png" : "s.png");
  engine::MenuItemImage* item = engine::MenuItemImage::create(normal.c_str(), selected.c_str());
  if (!item) return nullptr;

  engine::LabelTTF* label = countLabel(count, 30);
  // The label hangs by its top right corner and the star by its top left from the item's bottom
  // middle, so a longer number grows leftwards, away from the star.
  Layout(label, kAnchorTopRight, item, kAnchorBottom, Point(-7, -5), true);
  label->setScale(1.1f);
  item->addChild(label);
  engine::Sprite* star = starSprite();
  Layout(star, kAnchorTopLeft, item, kAnchorBottom, Point(-3, 0), true);
  star->setScale(1.1f);
  item->addChild(star);
  return item;
}

Node* createStarPrizeImage(int count) {
  Node* node = Node::create();
  engine::Sprite* picture = engine::Sprite::create("CommonRes/day3.png");
  if (!picture) picture = engine::Sprite::create();
  picture->setScale(0.7f);
  node->addChild(picture);
  // A child's scale does not alter its parent's content size, so the reduced size is set by hand.
  // It has to precede the Layout call, which centres the picture within this node.
  node->setContentSize(picture->getContentSize() * 0.7f);
  Layout(picture, kAnchorCenter, node, kAnchorCenter, Point(0, 0), true);

  engine::LabelTTF* label = countLabel(count, 24);
  // The last argument is false here because the picture is a sibling of the label and star; it is
  // true where the reference node is their parent.
  Layout(label, kAnchorTopRight, picture, kAnchorBottom, Point(-7, 0), false);
  node->addChild(label);
  engine::Sprite* star = starSprite();
  star->setScale(0.9f);
  Layout(star, kAnchorTopLeft, picture, kAnchorBottom, Point(-3, -5), false);
  node->addChild(star);
  return node;
}

CFaceAnimation* createFaceAnim(const std::string& faceName) { return socialService().createFaceAnim(faceName); }

namespace {

// The offset of `bone` from the animation's origin at its scale; none
// without the bone.
Point boneOffset(SpineAnimation* animation, const std::string& bone) {
  Point at;
  if (!animation->getBonePosition(bone, &at)) return Point(0, 0);
  return Point(at.x * animation->getScaleX(), at.y * animation->getScaleY());
}

// The gem level the aura shows: the lowest level (gem id mod 10) over the
// sockets, 0 when an equipment slot is empty or a socket holds no gem, -1
// without equipment. The search stops once the level is 2 or lower.
int gemAuraLevel(const DataContract::CreatureBaseInfo& creature) {
  constexpr uint32_t kEmptySocket = 0xFFFFFFFFu;
  int level = -1;
  for (const DataContract::EquipmentInfo& equip : creature.equip()) {
    // A single empty slot rules the aura out, whatever the gems seen so far.
    if (equip.id() == 0) return 0;
    for (uint32_t gem : equip.diamonds()) {
      if (gem == kEmptySocket) return 0;
      // The last decimal digit is the level: gems 104, 103 and 205 give 4, 3 and 5, so the result
      // is 3.
      const int gemLevel = static_cast<int>(gem % 10);
      if (level < 0 || gemLevel < level) level = gemLevel;
    }
    // Later items are not looked at after this, so an empty slot among them goes unnoticed; the
    // caller treats every level below 3 alike.
    if (level <= 2) break;
  }
  return level;
}

}  // namespace

void updateCharacterEffect(SpineAnimation* animation, const DataContract::CreatureBaseInfo& creature) {
  if (!animation) return;
  const int level = gemAuraLevel(creature);
  // Removal comes before the level test, so a creature whose gems have dropped below level 3 loses
  // its old aura.
  animation->removeChildByTag(kGemAuraTag, true);
  if (level < 3) return;
  // Level 3 takes the first look and levels 4 to 9 the second; both skeletons draw from the same
  // atlas.
  const bool first = level == 3;
  SpineAnimation* aura = SpineAnimation::create(first ? "manbaoshidengji_LV2.json" : "manbaoshidengji_LV3.json",
                                                "actor/manbaoshidengji_LV2.atlas", "");
  // Files that cannot be read give no aura (the engine logs nothing).
  if (!aura) return;
  aura->effectId = first ? 4029 : 4030;
  aura->setTag(kGemAuraTag);
  aura->setAnchorPoint(Point(0.5f, 0));
  aura->setPosition(boneOffset(animation, "#center#"));
  animation->addChild(aura, -1);
  aura->runAction(SpineAnimationOperator::sharedOperator()->CreateAnimationAction(
      "animation", aura->getAnimationLength("animation"), true));
}

void dressHeroFigure(SpineAnimation* animation, int heroType, bool showWeapons) {
  const auto* row = findRow(GameTables::current().playerExp, heroType);
  if (!row || !animation) return;
  animation->SetSkin("");
  animation->SetSkin(row->Skin.c_str());
  // Clearing comes first because empty table cells are skipped below; otherwise a weapon of the
  // previous hero would remain in its slot.
  for (const char* slot : {"left-weapon", "right-weapon", "other-weapon", "hat"}) animation->SetAttachment(slot, "");
  if (showWeapons) {
    if (!row->LeftWeapon.empty()) animation->SetAttachment("left-weapon", row->LeftWeapon.c_str());
    if (!row->RightWeapon.empty()) animation->SetAttachment("right-weapon", row->RightWeapon.c_str());
    if (!row->RightWeapon2.empty()) animation->SetAttachment("other-weapon", row->RightWeapon2.c_str());
  }
  // No emptiness check is needed: an empty hat name sets the slot to the same empty value as the
  // loop above.
  animation->SetAttachment("hat", row->Hat.c_str());
}

void mountHeroWeaponEffects(SpineAnimation* animation, int heroType) {
  // Mount rows have ten entries; figures use the first nine.
  constexpr int kMountsApplied = 9;
  const auto* row = findRow(GameTables::current().playerExp, heroType);
  Global* global = Global::sharedGlobal();
  // A mount id of -1 marks a hero without weapon effects. The row is tested before its field is
  // read, and the table pointer before it is dereferenced below.
  if (!row || !animation || row->EffectMount == -1 || !global || !global->m_pEffectMountTable) return;
  const auto* mounts = tables::FindRecord(*global->m_pEffectMountTable, row->EffectMount);
  if (!mounts) return;
  for (int i = 0; i < kMountsApplied; ++i) {
    const auto& m = mounts->Mount[i];
    if (m.Name.empty()) continue;
    animation->moveBone(m.Name, m.Parent, engine::Point(static_cast<float>(m.OffsetX), static_cast<float>(m.OffsetY)));
  }
}
