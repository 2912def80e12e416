/*
 * Builds the pictures, backgrounds and entrance animations that screens share, and does the
 * position and scale sums around them. The functions stand alone but build on each other: blur
 * works on the snapshots of getRenderTexture, and createCommonBg extends createCommonBg_, which
 * takes its panels from createDecoBg. The run functions start their action themselves, while
 * flyOutAction and AmplifyAction return one for the caller to run. Those two change the node at
 * once, before the action starts, so the action should be run on that same node.
 */
#include "VisualHelpers.h"

#include <cmath>
#include <string>

#include "ConfigurableNode.h"
#include "CoreHooks.h"
#include "Layout.h"
#include "StringUtil.h"

#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "director/View.h"
#include "node/Scene.h"
#include "render/RenderTexture.h"
#include "render/ShaderCache.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"
#include "views/TableView.h"

using engine::Node;
using engine::Point;
using engine::RenderTexture;
using engine::Size;
using engine::Sprite;

// getRegionSize and the common backgrounds both compute with this margin, so a change here moves
// all of them together.
const Point kGlobalMargin(10, 10);
const Point kGlobalMargin_(6, 6);
const Point kButtonMargin(10, 7);
const Size kLargeButtonSize(116, 115);

// Draws the node into a new texture and returns it. The size is the node's content size unless
// both width and height differ from -1, and fractions of a pixel are cut off. A null node or a
// texture that cannot be made gives null.
RenderTexture* getRenderTexture(Node* node, int width, int height) {
  if (!node) return nullptr;
  Size size = node->getContentSize();
  if (width != -1 && height != -1) size = Size(static_cast<float>(width), static_cast<float>(height));
  const int w = static_cast<int>(size.width);
  const int h = static_cast<int>(size.height);
  RenderTexture* texture =
      RenderTexture::create(w, h, engine::kTexture2DPixelFormat_RGBA8888, engine::kDepth24Stencil8);
  if (!texture) return nullptr;
  texture->setAnchorPoint(Point(0, 0));
  texture->setPosition(Point(0, 0));
  Sprite* shown = texture->getSprite();
  shown->setAnchorPoint(Point(0.5f, 0.5f));
  shown->setPosition(Point(w / 2.0f, h / 2.0f));

  const Point anchor = node->getAnchorPoint();
  const Point position = node->getPosition();
  // The node is drawn with its corner at the texture's origin; its own anchor and position come
  // back once the drawing has ended.
  node->setAnchorPoint(Point(0, 0));
  node->setPosition(Point(0, 0));
  engine::View* view = engine::Director::sharedDirector()->getOpenGLView();
  // The factor is 1 for this drawing only. Afterwards it is set from the view's X scale, not from
  // a saved value.
  view->setRenderScaleFactor(1);
  texture->beginWithClear(0, 0, 0, 0, 1);
  node->visit();
  texture->end();
  node->setAnchorPoint(anchor);
  node->setPosition(position);
  view->setRenderScaleFactor(view->getScaleX());

  shown->setBlendFunc(engine::BlendFunc{engine::kBlendSrcAlpha, engine::kBlendOneMinusSrcAlpha});
  // The rows of a render texture run from the bottom up, so the sprite is flipped to stand
  // upright.
  shown->setFlipY(true);
  return texture;
}

namespace {

// A sprite of the snapshot's texture drawn with the blur program along one
// axis; the snapshot has at least one pixel each way, so the texel size is
// finite.
Sprite* blurPass(RenderTexture* snapshot, bool vertical) {
  engine::Texture2D* texture = snapshot->getSprite()->getTexture();
  texture->setAntiAliasTexParameters();
  Sprite* pass = Sprite::createWithTexture(texture);
  pass->setShaderProgram(engine::ShaderCache::sharedShaderCache()->programForKey("ShaderBlur"));
  // The callback runs at drawing time, after blurPass has returned, so it must hold `vertical` by
  // value. For a sprite 50 high the vertical step is (0, 0.02), one texel.
  pass->setDrawCallback([vertical](Sprite* s) {
    auto* program = dynamic_cast<engine::ShaderProgram*>(s->getShaderProgram());
    if (!program) return;
    const Size& size = s->getContentSize();
    const int location = program->getUniformLocationForName("v_texInvSize");
    if (vertical)
      program->setUniformLocationWith2f(location, 0, 1 / size.height);
    else
      program->setUniformLocationWith2f(location, 1 / size.width, 0);
  });
  return pass;
}

}  // namespace

// Blurs a quarter-size snapshot and enlarges the result four times: a node of 400 by 200 is worked
// on at 100 by 50, which costs less and spreads the blur wider. The node's scale is replaced only
// for the snapshot, so its own scale does not show in the result. The int is not used.
Sprite* blur(Node* node, int) {
  if (!node) return Sprite::create();
  const float scaleX = node->getScaleX();
  const float scaleY = node->getScaleY();
  node->setScale(0.25f);
  const Size& size = node->getContentSize();
  RenderTexture* snapshot =
      getRenderTexture(node, static_cast<int>(size.width * 0.25f), static_cast<int>(size.height * 0.25f));
  node->setScaleX(scaleX);
  node->setScaleY(scaleY);
  // A snapshot of no pixels has no texel size to blur by.
  if (!snapshot) return Sprite::create();

  Sprite* pass = blurPass(snapshot, true);
  // Each pass is drawn into a texture of its own before the next one reads it; that is how the two
  // directions add up.
  pass = blurPass(getRenderTexture(pass, -1, -1), false);
  pass = blurPass(getRenderTexture(pass, -1, -1), true);
  Sprite* result = blurPass(getRenderTexture(pass, -1, -1), false);
  result->setScale(4.0f);
  return result;
}

// Grows the node from a tenth to scale 1, whatever scale it had before. The callback comes last in
// the sequence, so it runs when the growth is done.
void runBlurAction(Node* node, float duration, engine::CallFuncN* callback) {
  if (!node) return;
  node->setScale(0.1f);
  engine::FiniteTimeAction* scale = engine::ScaleTo::create(duration, 1, 1);
  if (callback)
    node->runAction(engine::Sequence::createWithTwoActions(scale, callback));
  else
    node->runAction(scale);
}

// The first sprite only fades in, while the second grows and fades in over the same time. The
// callback hangs on the second sprite's action, so without a second sprite it does not run.
void runBlurAction(Sprite* sprite, Sprite* second, engine::CallFuncN* callback, float duration) {
  if (sprite) sprite->runAction(engine::FadeIn::create(duration));
  if (!second) return;
  second->setScale(0.1f);
  engine::FiniteTimeAction* grow =
      engine::Spawn::createWithTwoActions(engine::ScaleTo::create(duration, 1), engine::FadeIn::create(duration));
  if (callback)
    second->runAction(engine::Sequence::createWithTwoActions(grow, callback));
  else
    second->runAction(grow);
}

ConfigurableNode* createDecoBg(DecorateBgId id, const Size& size) {
  return ConfigurableNode::create(size, "cellBg" + std::to_string(id) + ".xml", nullptr);
}

// Stacks pictures: the first file is the base, and the others are centred on it as children, each
// 8 smaller than the one before. For a wanted size of 100 by 80 the layers measure 96 by 76, then
// 88 by 68. A size of (0, 0) keeps the base picture's own size.
engine::Scale9Sprite* getComplexSprite(const std::vector<std::string>& files, const Size& wanted) {
  if (files.empty()) return nullptr;
  engine::Scale9Sprite* base = engine::Scale9Sprite::create(files[0].c_str());
  if (!base) return nullptr;
  Size size = wanted;
  if (size == Size(0, 0)) {
    size = base->getContentSize();
  } else {
    const Size own = base->getContentSize();
    // A border of 15 on each side keeps its size and only the middle stretches; in a picture of 40
    // by 40 that is the inner 10 by 10.
    base->setCapInsets(engine::Rect(15, 15, own.width - 30, own.height - 30));
    base->setPreferredSize(size);
  }
  size = size - Size(4, 4);
  for (size_t i = 1; i < files.size(); ++i) {
    Node* layer = nullptr;
    // The last file is stretched as a whole, while those between it and the base are sliced.
    if (i + 1 == files.size()) {
      Sprite* plain = Sprite::create(files[i].c_str());
      if (!plain) plain = Sprite::create();
      const Size own = plain->getContentSize();
      // A picture of no size cannot be stretched; it stays as it is.
      if (own.width > 0 && own.height > 0) {
        plain->setScaleX(size.width / own.width);
        plain->setScaleY(size.height / own.height);
      }
      layer = plain;
    } else {
      engine::Scale9Sprite* slice = engine::Scale9Sprite::create(files[i].c_str());
      if (!slice) slice = engine::Scale9Sprite::create();
      slice->setPreferredSize(size);
      layer = slice;
    }
    Layout(layer, kAnchorCenter, base, kAnchorCenter, Point(0, 0), true);
    base->addChild(layer, -1);
    size = size - Size(8, 8);
  }
  return base;
}

engine::LabelTTF* createStroke(engine::LabelTTF* label, float, const engine::Color3B&) { return label; }

engine::FontDefinition* createOutlinedFontDefinition(int fontSize, const engine::Color3B& fill,
                                                     const engine::Color3B& outline) {
  // Made with new and handed over as a plain pointer, so it is the caller's to delete.
  auto* def = new engine::FontDefinition;
  def->m_fontName = getDefaultFont();
  def->m_fontSize = fontSize;
  def->m_fontFillColor = fill;
  def->m_stroke.m_strokeEnabled = true;
  def->m_stroke.m_strokeColor = outline;
  return def;
}

// Reloads the rows without moving the list, by keeping the distance to the content's top and not
// to its bottom. At offset -300 with content 500 high, growth to 600 gives -300 + 500 - 600 = -400
// before the limits apply.
void reloadTableView(engine::TableView* view) {
  if (!view) return;
  Point offset = view->getContentOffset();
  offset.y += view->getContentSize().height;
  view->reloadData();
  offset.y -= view->getContentSize().height;
  offset.y = std::min(offset.y, view->maxContainerOffset().y);
  // The minimum wins when the content is shorter than the view.
  offset.y = std::max(offset.y, view->minContainerOffset().y);
  view->setContentOffset(offset, false);
}

Point getTableCellPos(Node* parent, engine::TableView* view, engine::TableViewCell* cell) {
  if (!parent || !view || !cell) return Point(0, 0);
  // The offset and the cell's position are added as they are, so the sum presumes ancestors that
  // are not scaled.
  return parent->convertToWorldSpace(view->getPosition()) + view->getContentOffset() + cell->getPosition();
}

void SetShaderProgramRecursive(Node* node, engine::GLProgram* program) {
  if (!node) return;
  // A label keeps its own program, but its children are still visited.
  if (!dynamic_cast<engine::LabelTTF*>(node)) node->setShaderProgram(program);
  for (Node* child : node->getChildren()) {
    if (!child) break;
    SetShaderProgramRecursive(child, program);
  }
}

namespace {

Point rotated(const Point& v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return Point(v.x * c - v.y * s, v.x * s + v.y * c);
}

float distanceSquared(const Point& a, const Point& b) {
  const Point d = a - b;
  return d.x * d.x + d.y * d.y;
}

}  // namespace

// Finds where a line from p2 touches the circle of this radius around p1. For p1 (0, 0), p2 (5, 0)
// and radius 3 the candidates are (1.8, 2.4) and (1.8, -2.4), and the turn below picks the second.
// A p2 inside the circle gives (0, 0), one on the circle gives p2 itself.
Point tangentPoint(const Point& p1, const Point& p2, float radius) {
  const float d2 = distanceSquared(p1, p2);
  const float r2 = radius * radius;
  if (d2 < r2) return Point(0, 0);
  // Past this line d is above zero and larger than the radius, so the division and acos stay in
  // range.
  if (d2 == r2) return p2;
  const float d = std::sqrt(d2);
  const Point v = (p2 - p1) * (radius / d);
  const float a = std::acos(radius / d);
  const Point t1 = p1 + rotated(v, a);
  const Point t2 = p1 + rotated(v, -a);
  // The side is chosen on both points turned about p1 by 10 radians: the
  // one that then lies farther from p2 (ties: the second).
  const Point turned1 = p1 + rotated(t1 - p1, 10.0f);
  const Point turned2 = p1 + rotated(t2 - p1, 10.0f);
  return distanceSquared(turned1, p2) > distanceSquared(turned2, p2) ? t1 : t2;
}

// Multiplies the node's scale with that of each ancestor; a null node gives (1, 1).
Point getActualScale(Node* node) {
  Point scale(1, 1);
  for (Node* n = node; n; n = n->getParent()) {
    scale.x *= n->getScaleX();
    scale.y *= n->getScaleY();
  }
  return scale;
}

Size getRegionSize() {
  const Size win = engine::Director::sharedDirector()->getWinSize();
  // A window of 1136 by 640 gives (1136 - 136 - 30) / 2 = 485 by 640 - 40 - 50 = 550.
  return Size((win.width - 136 - 3 * kGlobalMargin.x) / 2, win.height - 4 * kGlobalMargin.y - 50);
}

// Hides the node at once and returns the action that brings it in, so the node stays hidden until
// that action is run. From scale 2 it starts at 1.4, swells to 2.1 and settles at 2.
engine::FiniteTimeAction* flyOutAction(Node* node, float delay, engine::CallFunc* callback) {
  const float s = node ? node->getScale() : 1.0f;
  if (node) {
    node->setVisible(false);
    node->setScale(0.7f * s);
  }
  // Show comes first here, behind any delay, so the node stays unseen while it waits.
  engine::FiniteTimeAction* pop = engine::Sequence::create(
      {engine::Show::create(), engine::EaseIn::create(engine::ScaleTo::create(0.15f, 1.05f * s), 4.0f),
       engine::ScaleTo::create(0.05f, s)});
  engine::FiniteTimeAction* entrance = engine::Spawn::createWithTwoActions(engine::FadeIn::create(0.1f), pop);
  std::vector<engine::FiniteTimeAction*> steps;
  if (delay != 0) steps.push_back(engine::DelayTime::create(delay));
  steps.push_back(entrance);
  if (callback) steps.push_back(callback);
  return engine::Sequence::create(steps);
}

namespace {

// A configuration value as a real number; `fallback` for a missing record.
float configReal(int id, float fallback) {
  const std::string data = configData(id);
  // The fallback serves an empty record only; a text that is no number reads as 0.
  return data.empty() ? fallback : FromString<float>(data);
}

}  // namespace

// Centres the node, sets its starting scale from the configuration and returns the zoom to scale
// 1. With none of the three records it starts at 1 and takes no time. A null node still gets an
// action, and the other two parameters are not used.
engine::ScaleTo* AmplifyAction(Node* node, Node*, float) {
  const float scaleX = configReal(1054, 1);
  const float scaleY = configReal(1055, 1);
  const float duration = configReal(1056, 0);
  if (node) {
    // Centred as the running scene's children see it: the scene ignores
    // its anchor for its position, so its box seen from outside would
    // put the centre on the window's corner.
    Layout(node, kAnchorCenter, engine::Director::sharedDirector()->getRunningScene(), kAnchorCenter, Point(0, 0),
           true);
    // A layer's position is its corner, whatever its anchor: the centre
    // goes there only when the corner moves back by half the layer (the
    // anchor stays the centre, so the zoom grows from the middle).
    if (node->isIgnoreAnchorPointForPosition()) {
      const Size size = node->getContentSize();
      // A layer of 200 by 100 whose centre belongs at (480, 320) is moved to (380, 270).
      node->setPosition(node->getPosition() - Point(size.width / 2, size.height / 2));
    }
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);
  }
  return engine::ScaleTo::create(duration, 1, 1);
}

void runAmplifyAcion(Node* node, Node* second, float unused) {
  if (!node) return;
  node->runAction(AmplifyAction(node, second, unused));
}

// Adds two panels, the whole window first and the region over it. In a window of 1136 by 640 the
// region is 990 by 570 at (10, 10).
void createCommonBg_(Node* node) {
  if (!node) return;
  const Size win = engine::Director::sharedDirector()->getWinSize();
  const Point m = kGlobalMargin;
  ConfigurableNode* outer = createDecoBg(1, win);
  outer->setAnchorPoint(Point(0, 0));
  outer->setPosition(Point(0, 0));
  node->addChild(outer);
  ConfigurableNode* region = createDecoBg(2, Size(win.width - m.x - 136, win.height - 2 * m.y - 50));
  region->setAnchorPoint(Point(0, 0));
  region->setPosition(Point(m.x, m.y));
  node->addChild(region);
}

void createCommonBg(Node* node) {
  if (!node) return;
  createCommonBg_(node);
  // The region is the last child createCommonBg_ added.
  Node* region = node->getChildren().back();
  const Size win = engine::Director::sharedDirector()->getWinSize();
  const Point m = kGlobalMargin;
  ConfigurableNode* inner =
      createDecoBg(6, Size(m.x + (win.width - 136 - 3 * m.x) / 2 - 3 * m.x, win.height - 4 * m.y - 50 + m.y));
  Layout(inner, kAnchorTopLeft, region, kAnchorTopLeft, kGlobalMargin_, true);
  // The inner panel is the region's child, not the node's, so it moves along with the region.
  region->addChild(inner);
}
