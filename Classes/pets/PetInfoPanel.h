// The creature info panel of the lineup (and later of fostering, evolution
// and upgrade): stuffInfoNode fills a panel layout's controls ("image",
// "name", "level", "profession", "professionName", "tupo", "starContainer"
// and "petInfoRect.rect") from a creature: its model, texts, quality frame
// and stars. A panel without one of the controls is drawn without it.
//
// Free functions; tables from GameTables::current(). Game thread only.
#pragma once

#include "DataContract1.pb.h"

class ConfigurableNode;

namespace infopanel {

// The quality frame's tag in "petInfoRect.rect".
constexpr int kQualityFrameTag = 100;
constexpr float kModelScale = 1.3f;
constexpr float kStarScale = 0.8f;
constexpr float kStarTop = 7;

// A pet of quality q shows q + 2 stars; star i's left edge, for stars of
// scaled width `starWidth` centred on a panel `panelWidth` wide.
inline int starCount(int quality) { return quality + 2; }
float starLeft(int i, int count, float starWidth, float panelWidth);

}  // namespace infopanel

// `flags` are the lineup's creature flags: bit 0 draws the model as a dark
// silhouette (not the player's own); bits 0 and 2 together (the placeholder
// of an empty slot) hide every text as well.
void stuffInfoNode(ConfigurableNode* panel, const DataContract::CreatureBaseInfo& creature, int flags);
