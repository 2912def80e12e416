// Drawing helpers the screens and the toolkit's dialogs share: a snapshot of
// a node into a render texture, a blurred snapshot, the snapshot entrance
// animations, and the decorated backgrounds of layout files "cellBg<n>.xml".
//
// Free functions without state; every node or action they make is an
// ordinary engine object with a pending release, owned by whatever the
// caller attaches it to. Game (drawing) thread only.
//
// The module belongs to the application core's visual helpers but is
// compiled into the toolkit library (see Classes/ui/CMakeLists.txt): the
// toolkit's dialogs call it and it builds layout nodes, and the toolkit must
// not depend on the core.
#pragma once

#include "base/Geometry.h"

class ConfigurableNode;
namespace engine {
class CallFuncN;
class Node;
class RenderTexture;
class Sprite;
}  // namespace engine

// Names a decorated background layout: id n is the file "cellBg<n>.xml".
typedef int DecorateBgId;

// A snapshot of `node` (its full visit with children) into a new render
// texture of width x height, or of the node's content size when either is
// -1. Null for a null node and for a size below one pixel either way.
engine::RenderTexture* getRenderTexture(engine::Node* node, int width, int height);

// A blurred snapshot of `node`, shown at the node's size (a quarter-size
// snapshot blurred in four passes, the last one drawn live, scaled by 4).
// A node too small for a quarter-size snapshot (under 4 points either way,
// zero included) gives an empty sprite. The int is not used.
engine::Sprite* blur(engine::Node* node, int unused);

// Scales `node` from 0.1 to 1 over `duration`, then runs `callback` (may be
// null).
void runBlurAction(engine::Node* node, float duration, engine::CallFuncN* callback);
// Fades `sprite` in over `duration`; meanwhile `second` scales from 0.1 to 1
// while fading in, then runs `callback` (may be null).
void runBlurAction(engine::Sprite* sprite, engine::Sprite* second, engine::CallFuncN* callback, float duration);

// The decorated background `id` at `size`: a layout node of the file
// "cellBg<id>.xml" without a data source.
ConfigurableNode* createDecoBg(DecorateBgId id, const engine::Size& size);
