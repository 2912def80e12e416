/*
 * Turns table rows into looping creature models and profession numbers into pictures and names,
 * falling back to profession 0 for numbers out of range.
 */
#include "PetViews.h"

#include "DataContract1.pb.h"
#include "DictionaryText.h"
#include "GameTables.h"
#include "SpineAnimation.h"
#include "VisualEffects.h"

namespace {

constexpr const char* kProfessionPictures[] = {
    "CommonRes/phy_dps.png",       "CommonRes/phy_tank.png",   "CommonRes/magic_dps.png",
    "CommonRes/magic_control.png", "CommonRes/fairy_heal.png", "CommonRes/fairy_dps.png",
};
// Must equal the number of pictures above, since it bounds the index into them.
constexpr int kProfessions = 6;
constexpr int kProfessionNameText = 2166;

}  // namespace

SpineAnimation* createCreatureModel(int avatarId, float scale) {
  const tables::CharacterTableRecord* row = findRow(GameTables::current().characters, avatarId);
  if (!row) return nullptr;
  SpineAnimation* model = SpineAnimation::create(row->SkeletonFile.c_str(), row->AtlasFile.c_str(), row->Skin.c_str());
  if (!model) return nullptr;
  model->PlayAnimation("wait", true);
  // ScalePercent is used as a plain factor, with no division by 100: 1.5 with a scale of 2 gives
  // 3.
  model->setScale(row->ScalePercent * scale);
  return model;
}

SpineAnimation* createCreatureModel(const DataContract::CreatureBaseInfo& creature, float scale) {
  SpineAnimation* model = createCreatureModel(static_cast<int>(creature.avatarid()), scale);
  if (model && creature.creaturetype() == 0) dressHeroFigure(model, static_cast<int>(creature.typeid_()), true);
  return model;
}

const char* professionPicture(int profession) {
  return kProfessionPictures[profession >= 0 && profession < kProfessions ? profession : 0];
}

std::string professionName(int profession) {
  // Profession 3 reads text 2169; 7 is out of range and reads 2166.
  return dictionaryText(kProfessionNameText + (profession >= 0 && profession < kProfessions ? profession : 0));
}
