/*
 * Draws one creature into a panel that may have been drawn before, so the old model, quality frame
 * and stars are cleared first. The flags then decide whether the model is tinted and whether
 * drawing stops after it. Otherwise the type id picks a row from the pet or the hero table, and
 * that row supplies the profession and evolution count and, for a pet, the frame and stars.
 */
#include "PetInfoPanel.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameTables.h"
#include "Layout.h"
#include "LineupRules.h"
#include "PetViews.h"
#include "RecordHelpers.h"
#include "SpineAnimation.h"
#include "TextFormat.h"
#include "menu/MenuItem.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr int kLevelText = 2027;      // "Lv.%d"
constexpr int kEvolutionText = 2216;  // followed by the evolution count
const engine::Color3B kSilhouette(1, 1, 1);

template <class T>
T* control(ConfigurableNode* panel, const std::string& name) {
  return panel->findControl<T>(name);
}

void show(engine::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

void setText(engine::LabelTTF* label, const std::string& text) {
  if (label) label->setString(text.c_str());
}

}  // namespace

namespace infopanel {

// Half of the width the stars leave over goes before the first one: 4 stars 20 wide on 300 start
// at (300 - 80) / 2 = 110, the next at 130. A row wider than the panel starts negative and sticks
// out on both sides.
float starLeft(int i, int count, float starWidth, float panelWidth) {
  return std::trunc(starWidth * static_cast<float>(i) + (panelWidth - starWidth * static_cast<float>(count)) * 0.5f);
}

}  // namespace infopanel

void stuffInfoNode(ConfigurableNode* panel, const DataContract::CreatureBaseInfo& creature, int flags) {
  if (!panel) return;
  engine::Node* image = panel->findControl("image");
  SpineAnimation* model = nullptr;
  if (image) {
    image->removeAllChildren();
    model = createCreatureModel(creature, infopanel::kModelScale);
    if (model) {
      Layout(model, kAnchorBottom, image, kAnchorBottom, engine::Point(0, 0), true);
      image->addChild(model);
    }
  }
  engine::Node* rect = nullptr;
  if (auto* frame = panel->findControl<ConfigurableNode>("petInfoRect")) rect = frame->findControl("rect");
  // Removed by tag, so other children of the rect stay. This comes before the placeholder return,
  // or an emptied slot would keep the last creature's frame.
  if (rect) rect->removeChildByTag(infopanel::kQualityFrameTag, true);
  engine::Node* stars = panel->findControl("starContainer");
  if (stars) stars->removeAllChildren();
  if (model && (flags & lineup::kFlagNotOwn)) model->setColor(kSilhouette);

  auto* name = control<engine::LabelTTF>(panel, "name");
  auto* level = control<engine::LabelTTF>(panel, "level");
  auto* profession = control<engine::MenuItemImage>(panel, "profession");
  auto* professionLabel = control<engine::LabelTTF>(panel, "professionName");
  auto* tupo = control<engine::LabelTTF>(panel, "tupo");
  const bool placeholder = lineup::isPlaceholder(flags);
  // Set both ways, since an earlier placeholder draw may have hidden them on this panel.
  for (engine::Node* n : {static_cast<engine::Node*>(name), static_cast<engine::Node*>(level),
                          static_cast<engine::Node*>(profession), static_cast<engine::Node*>(professionLabel)})
    show(n, !placeholder);
  if (placeholder) {
    show(tupo, false);
    return;
  }
  setText(name, creature.name());
  setText(level, formatDictionaryText(kLevelText, {static_cast<int>(creature.level())}));

  // Both stay 0 when the type id is below 1 or its table has no such row; the evolution label is
  // then hidden.
  int job = 0;
  int evolution = 0;
  const int typeId = static_cast<int>(creature.typeid_());
  if (typeId >= 1 && creature.creaturetype() != 0) {
    if (const tables::PetTableRecord* row = findRow(GameTables::current().pets, typeId)) {
      job = row->Profession;
      evolution = row->EvolutionTimes;
      char file[64];
      std::snprintf(file, sizeof file, "petlayer/quality/b%d.png", row->Quality);
      engine::Scale9Sprite* quality = rect ? engine::Scale9Sprite::create(file) : nullptr;
      if (quality) {
        quality->setContentSize(rect->getContentSize());
        Layout(quality, kAnchorBottomLeft, rect, kAnchorBottomLeft, engine::Point(0, 0), true);
        rect->addChild(quality, 0, infopanel::kQualityFrameTag);
      }
      const int count = infopanel::starCount(row->Quality);
      for (int i = 0; stars && i < count; ++i) {
        engine::Sprite* star = engine::Sprite::create("Lottery/star.png");
        if (!star) break;
        star->setScale(infopanel::kStarScale);
        // The content size is unscaled, so the star's scale is applied before centring. Places are
        // computed from the panel's width but laid from the container's left edge, so centring
        // counts on the two edges coinciding.
        const float w = star->getContentSize().width * infopanel::kStarScale;
        const float left = infopanel::starLeft(i, count, w, panel->getContentSize().width);
        Layout(star, kAnchorTopLeft, stars, kAnchorTopLeft, engine::Point(left, infopanel::kStarTop), true);
        stars->addChild(star);
      }
    }
  } else if (typeId >= 1) {
    // The hero's type id is looked up in its own table; this branch adds no frame or stars.
    if (const tables::PlayerExpTableRecord* row = findRow(GameTables::current().playerExp, typeId)) {
      job = row->Profession;
      evolution = row->EvolutionTimes;
    }
  }
  show(tupo, typeId >= 1 && evolution > 0);
  // At 0 the old text stays in the label, which the line above has just hidden.
  if (evolution > 0) setText(tupo, dictionaryText(kEvolutionText) + std::to_string(evolution));
  if (profession) profession->setNormalImage(engine::Sprite::create(professionPicture(job)));
  setText(professionLabel, professionName(job));
}
