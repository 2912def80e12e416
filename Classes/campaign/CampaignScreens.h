// The campaign screens the application core reaches, in one include: the
// world map and its map (WorldMapScene.h, MapLayer.h), the tower
// (QibaoTowerLayer.h), the world boss (WorldBossLayer.h) and the trial hub
// (TrialLayer.h). Game thread only.
#pragma once

#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"

#include "MapLayer.h"
#include "QibaoTowerLayer.h"
#include "TrialLayer.h"
#include "WorldBossLayer.h"
#include "WorldMapScene.h"
