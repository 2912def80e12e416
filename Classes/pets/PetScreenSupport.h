// What the pet screens share: the game's server proxy and its error hint,
// the running guide, the cached pet list and a pet's table row, and a plain
// label in the default font. Free functions over the game's singletons, so
// they hold nothing themselves. Game thread only.
#pragma once

#include <string>

#include "GameQuonType.pb.h"

class GuideService;
class MyServerProxy;
namespace engine {
class Array;
class Layer;
class LabelTTF;
class Sprite;
struct Color3B;
}  // namespace engine
namespace tables {
struct PetTableRecord;
}

namespace petscreen {

// The side menu panel of a pet screen opened over another: its back button
// pops the scene; `extra` menu items (may be null) hang from its top. Laid
// at `layer`'s top-right corner and added to it; null when it cannot be
// built.
engine::Sprite* addPopSceneMenuPanel(engine::Layer* layer, engine::Array* extra);

// The standard hint for a server error code.
void showServerError(int code);
// Null while no guide is installed.
GuideService* runningGuide();
// The pets of the last pet-list reply.
const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>& cachedPets();
// The pet's PetTable row, else null.
const tables::PetTableRecord* petRow(const DataContract::CreatureBaseInfo& pet);
// A label of `size` points in the default font, coloured; null when the
// engine cannot make it.
engine::LabelTTF* label(const std::string& text, int size, const engine::Color3B& colour);

}  // namespace petscreen
