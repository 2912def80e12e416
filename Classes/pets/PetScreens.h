// The pet screens the area's registration and its screens reach one another
// by: one include for them all. Game thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "DataContract1.pb.h"
#include "CPetFormationShare.h"
#include "DecomposeDataLayer.h"
#include "FosterLayer.h"
#include "EncyclopediaLayer.h"
#include "FormationLayer.h"
#include "PetCell.h"
#include "PetLayer.h"
#include "PetLineupLayer.h"
#include "PetSortLayer.h"
#include "PetEvolutionLayer.h"
#include "PetUpGradeLayer.h"
#include "PetEquipSort.h"
#include "node/Layer.h"
#include "node/Scene.h"
