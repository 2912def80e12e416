/*
 * Forwards each call to the shared draw log and keeps no state here, so currentViewport() returns
 * whatever viewport that log holds.
 */
#include "render/GLState.h"

#include "render/DrawLog.h"

namespace engine {

void bindTexture2DN(unsigned int unit, Texture2D* texture) { DrawLog::shared()->recordTextureBinding(unit, texture); }

Rect currentViewport() { return DrawLog::shared()->viewport(); }

void initDrawPrimitives() { DrawLog::shared()->recordStateEvent("initDrawPrimitives"); }

void invalidateStateCache() { DrawLog::shared()->recordStateEvent("invalidateStateCache"); }

}  // namespace engine
