// Drawing helpers the screens and the toolkit's dialogs share: a snapshot of
// a node into a render texture, a blurred snapshot, the snapshot entrance
// animations, stacked nine-slice frames, the decorated backgrounds of layout
// files "cellBg<n>.xml" and the common background of the content region, the
// pop-out and zoom-in entrances of panels, outlined fonts, and small geometry
// helpers (tangent point, accumulated scale, table cell position, keeping a
// table view's scroll position across a reload).
//
// Free functions without state; every node or action they make is an
// ordinary engine object with a pending release, owned by whatever the
// caller attaches it to. Game (drawing) thread only.
//
// Part of the toolkit: it stands on the engine and the layouts only. The
// helpers that reach into the core's own records and sounds (the drop
// effect, the star awards of a dungeon) are the core's (VisualEffects.h).
#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "text/Label.h"

class ConfigurableNode;
namespace engine {
class ActionInterval;
class CallFunc;
class CallFuncN;
class FiniteTimeAction;
class GLProgram;
class LabelTTF;
class Node;
class RenderTexture;
class Scale9Sprite;
class ScaleTo;
class Sprite;
class TableView;
class TableViewCell;
}  // namespace engine

// Layout constants shared by screens and icons (points).
extern const engine::Point kGlobalMargin;    // (10, 10): content region, labels on icons
extern const engine::Point kGlobalMargin_;   // (6, 6): inner margin of the common background
extern const engine::Point kButtonMargin;    // (10, 7)
extern const engine::Size kLargeButtonSize;  // (116, 115)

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

// Frames stacked inside each other, returned as the outermost nine-slice
// sprite of files[0]. A zero `size` keeps the base at its own size;
// otherwise the base gets cap insets of 15 points and that size. Each inner
// frame is 4 (then 8 more each) points smaller and centred below the base
// (z -1); the last file is a plain sprite stretched to its size, the others
// nine-slice sprites. Null for an empty list.
engine::Scale9Sprite* getComplexSprite(const std::vector<std::string>& files, const engine::Size& size);

// Returns `label` unchanged: no outline is drawn.
engine::LabelTTF* createStroke(engine::LabelTTF* label, float size, const engine::Color3B& color);
// A new font definition owned by the caller (delete it): the default font at
// `fontSize` with `fill`, outlined in `outline` (width 3), centred, top
// aligned.
engine::FontDefinition* createOutlinedFontDefinition(int fontSize, const engine::Color3B& fill,
                                                     const engine::Color3B& outline);

// Reloads the view's data and keeps the scroll position measured from the
// top of the content (clamped to the view's offsets); x stays. Null does
// nothing.
void reloadTableView(engine::TableView* view);
// The parent's world-space conversion of the view's position, plus the
// view's content offset, plus the cell's position.
engine::Point getTableCellPos(engine::Node* parent, engine::TableView* view, engine::TableViewCell* cell);
// Sets `program` on the node and every descendant except TTF labels (whose
// children are still visited). Null does nothing.
void SetShaderProgramRecursive(engine::Node* node, engine::GLProgram* program);

// A touching point, on the circle of `radius` around p1, of a tangent
// through p2: (0, 0) when p2 is inside the circle, p2 when on it.
engine::Point tangentPoint(const engine::Point& p1, const engine::Point& p2, float radius);
// The products of the horizontal and of the vertical scales of the node and
// all its ancestors; (1, 1) for null.
engine::Point getActualScale(engine::Node* node);
// The standard content region of the window.
engine::Size getRegionSize();

// The pop-out entrance of a panel (not run): the node is hidden at 0.7 of
// its scale now and pops in after `delay` seconds, then `callback` runs
// (may be null).
engine::FiniteTimeAction* flyOutAction(engine::Node* node, float delay, engine::CallFunc* callback);
// The zoom-in entrance of a pop-up: centres the node on the running scene,
// sets its start scale and returns the scale to (1, 1). Start scales and
// duration are configuration values 1054, 1055 and 1056; a missing one
// gives the entrance without zoom (scale 1, duration 0). `second` and the
// float are not used.
engine::ScaleTo* AmplifyAction(engine::Node* node, engine::Node* second, float unused);
void runAmplifyAcion(engine::Node* node, engine::Node* second, float unused);

// The standard background layers of the content region (decorated
// backgrounds 1, 2 and 6) added to `node`; createCommonBg_ adds the first
// two only. Null does nothing.
void createCommonBg(engine::Node* node);
void createCommonBg_(engine::Node* node);
