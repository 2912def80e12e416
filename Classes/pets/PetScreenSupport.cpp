/*
 * Gives the pet screens thin helpers over the global game state, looking up the singletons, tables
 * and hooks on each call and keeping nothing between calls.
 */
#include "PetScreenSupport.h"

#include "AreaLinks.h"
#include "GameState.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "GameTables.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "RecordHelpers.h"
#include "StringUtil.h"
#include "text/Label.h"

namespace petscreen {

engine::Sprite* addPopSceneMenuPanel(engine::Layer* layer, engine::Array* extra) {
  // The layer is touched only after the panel exists, so a failed build leaves it unchanged.
  engine::Sprite* panel = buildMenuPanel(popSceneMenuConfig(), extra, false, false);
  if (!panel) return nullptr;
  Layout(panel, kAnchorTopRight, layer, kAnchorTopRight, engine::Point(0, 0), true);
  layer->addChild(panel);
  return panel;
}

// Does nothing while no hint hook is set.
void showServerError(int code) {
  Global* global = Global::sharedGlobal();
  if (global && global->showErrorHint) global->showErrorHint(code);
}

// The hook itself may be unset, so it is tested before the call.
GuideService* runningGuide() { return areaLinks().guide ? areaLinks().guide() : nullptr; }

const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>& cachedPets() {
  return GameState::current().allPets.pets();
}

// Looks the row up by type id, not by the pet's own id.
const tables::PetTableRecord* petRow(const DataContract::CreatureBaseInfo& pet) {
  return findRow(GameTables::current().pets, static_cast<int>(pet.typeid_()));
}

engine::LabelTTF* label(const std::string& text, int size, const engine::Color3B& colour) {
  engine::LabelTTF* l = engine::LabelTTF::create(text.c_str(), getDefaultFont(), static_cast<float>(size));
  if (l) l->setColor(colour);
  return l;
}

}  // namespace petscreen
