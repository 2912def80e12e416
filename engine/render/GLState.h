// Stand-ins for the GL calls the game makes outside the scene graph: binding
// a texture to a texture unit inside a draw, reading the viewport, and the
// state steps that follow a re-created GL context. There is no GL here: each
// call is recorded in the draw log (a binding in the open draw entry, the
// other steps as state events), so tests can read what was asked. Game
// thread only.
#pragma once

#include "base/Geometry.h"

namespace engine {

class Texture2D;

// Binds `texture` (may be null) to texture `unit` for the draw in progress.
void bindTexture2DN(unsigned int unit, Texture2D* texture);
// The viewport in force: frame pixels, origin at the bottom left.
Rect currentViewport();
// Context re-creation: the drawing primitives are set up again and the
// cached GL state is forgotten. Recorded as "initDrawPrimitives" and
// "invalidateStateCache".
void initDrawPrimitives();
void invalidateStateCache();

}  // namespace engine
