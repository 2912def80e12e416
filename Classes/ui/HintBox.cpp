/*
 * Puts a short text in a box on the running scene and reuses that box for later texts. The longest
 * show form decides whether to create, redraw, restart or leave the box alone; the shorter forms
 * fill in defaults and call it. refresh paints background and label into a render texture, and the
 * entrance and closing then run as actions on that texture's sprite, so a picture must exist
 * before either starts. For a held box, m_remaining and m_closing carry the state from emergeHold
 * through update to closeTips.
 */
#include "HintBox.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "CoreHooks.h"
#include "DictionaryText.h"
#include "Layout.h"
#include "StringUtil.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "render/RenderTexture.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"
#include "text/TextMetrics.h"

using engine::Director;
using engine::Point;
using engine::Size;

namespace {

const char* const kBackground = "CommonRes/hint.png";

Point windowCentre() {
  const Size win = Director::sharedDirector()->getWinSize();
  return Point(win.width / 2, win.height / 2);
}

}  // namespace

HintBox* HintBox::create() { return engine::createAutoreleased<HintBox>(); }

HintBox::~HintBox() = default;

bool HintBox::init() {
  if (!engine::Node::init()) return false;
  // Without the per-frame update the hold time would not count down, and closeTips would wait the
  // full hold again.
  scheduleUpdate();
  return true;
}

HintBox* HintBox::current() {
  engine::Scene* scene = Director::sharedDirector()->getRunningScene();
  if (!scene) return nullptr;
  // The tag constant does not fit a signed int, so it is narrowed here to the same 32-bit value
  // the box stores. The cast to HintBox turns another kind of node with that tag into null.
  return dynamic_cast<HintBox*>(scene->getChildByTag(static_cast<int>(kTag)));
}

float HintBox::durationFor(const std::string& text) {
  // Counts characters rather than bytes, with a floor of 8: three characters give 1.5 + 0.8 = 2.3
  // s, nine give 1.5 + 0.9 = 2.4 s.
  return 1.5f + 0.1f * static_cast<float>(std::max<size_t>(engine::text::splitCharacters(text).size(), 8));
}

float HintBox::show(const std::string& text, const Point& position, float duration, int type, int anchorCode, bool hold,
                    bool force) {
  if (isLackResourceLayerUp() && !force) return 0;
  if (text.empty()) return 0;
  engine::Scene* scene = Director::sharedDirector()->getRunningScene();
  if (!scene) return 0;
  HintBox* box = current();
  if (!box) {
    // Text, type and anchor must be set before addChild, because entering the scene calls refresh,
    // which reads all three.
    box = create();
    box->ignoreAnchorPointForPosition(false);
    box->setHint(text);
    box->setType(type);
    box->setTag(kTag);
    box->SetConAnchorPoint(anchorCode);
    scene->addChild(box, INT_MAX, kTag);  // entering draws its picture
  } else if (box->getHint() != text) {
    // A different text redraws the same box, and refresh also drops whatever animation or closing
    // was under way.
    box->setHint(text);
    box->setType(type);
    box->SetConAnchorPoint(anchorCode);
    box->refresh();
  } else if (hold) {
    // Showing the same held text repeatedly must not restart its entrance or hold time, so
    // position and duration are ignored too.
    return 0;
  }
  // The same text without hold arrives here undrawn: the picture, colour and anchor stay as they
  // were, while the position and the timing start anew.
  if (duration <= 0) duration = durationFor(text);
  box->setPosition(position);
  if (hold)
    box->emergeHold(duration);
  else
    box->emerge(duration);
  // For 2.3 s this returns 2.27 s, just after the box is gone: entrance 0.16 s, standing 1.8 s and
  // closing 0.3 s end at 2.26 s.
  return duration - 0.03f;
}

float HintBox::show(const std::string& text, const Point& position, int type, bool hold, bool force) {
  return show(text, position, 0, type, kAnchorCenter, hold, force);
}

float HintBox::show(const std::string& text, int type, bool hold, bool force) {
  return show(text, windowCentre(), 0, type, kAnchorCenter, hold, force);
}

float HintBox::show(const std::string& text, const Point& position, bool hold, bool force) {
  return show(text, position, 0, kTextRed, kAnchorCenter, hold, force);
}

float HintBox::show(const std::string& text, bool hold, bool force) {
  return show(text, windowCentre(), 0, kTextRed, kAnchorCenter, hold, force);
}

float HintBox::show(const std::string& text, int anchorCode, const Point& position, int type, bool hold, bool force) {
  return show(text, position, 0, type, anchorCode, hold, force);
}

float HintBox::show(int dictionaryId, int type, bool hold, bool force) {
  // An id whose dictionary text is empty shows nothing and returns 0, like any empty text.
  return show(dictionaryText(dictionaryId), windowCentre(), 0, type, kAnchorCenter, hold, force);
}

void HintBox::closeHolding() {
  if (HintBox* box = current()) box->closeTips();
}

void HintBox::destroySelf() {
  if (HintBox* box = current()) box->removeFromParentAndCleanup(true);
}

void HintBox::destroy() { removeFromParentAndCleanup(true); }

void HintBox::onEnter() {
  engine::Node::onEnter();
  refresh();
}

// Stops at zero, so a hold that ran out long ago gives closeTips no delay.
void HintBox::update(float dt) { m_remaining = std::max(0.0f, m_remaining - dt); }

void HintBox::SetConAnchorPoint(int anchorCode) {
  m_anchorCode = anchorCode;
  setAnchorPoint(GetAnchorPoint(anchorCode));
}

Point HintBox::GetConAnchorPoint() const { return GetAnchorPoint(m_anchorCode); }

void HintBox::refresh() {
  if (m_texture) {
    // The old sprite's actions may end in destroy, which would take the box away from under its
    // new text, so they are stopped before the texture goes.
    m_texture->getSprite()->stopAllActions();
    m_texture->removeFromParentAndCleanup(true);
    m_texture = nullptr;
  }
  m_remaining = 0;
  m_closing = false;

  engine::Texture2D* image = engine::TextureCache::sharedTextureCache()->addImage(kBackground);
  const Size imageSize = image ? image->getContentSize() : Size(0, 0);
  engine::LabelTTF* label =
      engine::LabelTTF::create(m_hint.c_str(), getDefaultFont(), 24, Size(0, 0), engine::kTextAlignmentCenter,
                               engine::kVerticalTextAlignmentCenter);
  const Size labelSize = label->getContentSize();
  engine::Scale9Sprite* background =
      engine::Scale9Sprite::create(kBackground, engine::Rect(0, 0, imageSize.width, imageSize.height),
                                   engine::Rect(12, 12, imageSize.width - 24, imageSize.height - 24));
  // Leaving early keeps m_texture null; enter and closeTips test for that and do nothing.
  if (!background) return;
  const bool multiline = m_hint.find('\n') != std::string::npos;
  // The margins are totals for both sides: a 100 x 30 label gets a 150 x 42 box on one line, or
  // 136 x 50 when the text has a line break.
  background->setPreferredSize(multiline ? Size(labelSize.width + 36, labelSize.height + 20)
                                         : Size(labelSize.width + 50, labelSize.height + 12));
  background->setAnchorPoint(Point(0, 0));
  background->setPosition(getAnchorPosition(this, kAnchorBottomLeft, true));
  // Any other type keeps the label's own default colour.
  if (m_type == kTextRed)
    label->setColor(engine::Color3B(255, 65, 54));
  else if (m_type == kTextGreen)
    label->setColor(engine::Color3B(46, 204, 64));
  label->setAnchorPoint(Point(0.5f, 0.5f));
  // Centring reads the background's size, so it has to follow setPreferredSize.
  label->setPosition(getAnchorPosition(background, kAnchorCenter, true));
  background->addChild(label);

  const Size size = background->getContentSize();
  m_texture = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  if (!m_texture) return;
  const Point anchor = GetConAnchorPoint();
  m_texture->setAnchorPoint(anchor);
  m_texture->setPosition(Point(0, 0));
  engine::Sprite* picture = m_texture->getSprite();
  picture->setAnchorPoint(anchor);
  picture->setPosition(Point(0, 0));
  m_texture->begin();
  // The background is visited between begin and end and is not added to the box; from then on the
  // texture alone shows the text.
  background->visit();
  m_texture->end();
  picture->setBlendFunc(engine::BlendFunc{engine::kBlendSrcAlpha, engine::kBlendOneMinusSrcAlpha});
  // The entrance grows from this scale: 0.8 to 1.05, then back to 1.0.
  picture->setScale(0.8f);
  // A render texture holds its image bottom up, so the sprite is flipped to show the text upright.
  picture->setFlipY(true);
  addChild(m_texture);
  setContentSize(m_texture->getContentSize());
}

// The closing steps are appended to the sequence that runs them rather than
// nested in one of their own: a nested sequence can end a hair short of its
// last instant (rounding of the outer sequence's time) and so skip it.
void HintBox::appendClosing(std::vector<engine::FiniteTimeAction*>& steps) {
  steps.push_back(
      engine::Spawn::createWithTwoActions(engine::ScaleTo::create(0.3f, 0.5f), engine::FadeOut::create(0.3f)));
  // Removal comes last, after the 0.3 s of shrinking and fading have finished.
  steps.push_back(engine::CallFunc::create(this, callfunc_selector(HintBox::destroy)));
}

void HintBox::enter(float duration, bool close) {
  if (!m_texture) return;
  engine::Sprite* picture = m_texture->getSprite();
  // A restart may interrupt a fade, so the old sequence is stopped and full opacity restored
  // before the new one runs.
  picture->stopAllActions();
  picture->setOpacity(255);
  // An explicit duration under 0.5 s stands no time at all.
  std::vector<engine::FiniteTimeAction*> steps = {
      engine::ScaleTo::create(0.06f, 1.05f), engine::DelayTime::create(0.04f), engine::ScaleTo::create(0.06f, 1.0f),
      engine::DelayTime::create(std::max(0.0f, duration - 0.5f))};
  if (close) appendClosing(steps);
  picture->runAction(engine::Sequence::create(steps));
}

void HintBox::emerge(float duration) { enter(duration, true); }

void HintBox::emergeHold(float duration) {
  enter(duration, false);
  // The count starts at this call and includes the entrance: 2.3 s gives 1.8 s. A duration under
  // 0.5 s makes it negative until the next update raises it to 0.
  m_remaining = duration - 0.5f;
  m_closing = false;
}

void HintBox::closeTips() {
  // A second call would otherwise add another closing sequence beside the first.
  if (!m_texture || m_closing) return;
  m_closing = true;
  std::vector<engine::FiniteTimeAction*> steps = {engine::DelayTime::create(m_remaining)};
  appendClosing(steps);
  // Runs beside an entrance that has not finished, since nothing is stopped here. Closed 1 s into
  // a 1.8 s hold, the box waits 0.8 s and then fades.
  m_texture->getSprite()->runAction(engine::Sequence::create(steps));
}
