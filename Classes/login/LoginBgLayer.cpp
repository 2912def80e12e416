/*
 * Draws an endlessly scrolling background from six pictures, each shown twice side by side. Every
 * frame moves each pair left at its own speed, and a copy that has left the screen returns on the
 * right of its partner. Both init and update find the sprites by the same tag arithmetic: pair k
 * owns kFirstTag + 2k and the tag after it.
 */
#include "LoginBgLayer.h"

#include <string>

#include "director/Director.h"
#include "sprite/Sprite.h"

namespace {

// The fourth pair is slower than the fifth.
constexpr float kSpeeds[6] = {100, 85, 70, 35, 45, 15};

}  // namespace

// A pair outside 0 to 5 answers 0 instead of reading past the table.
float LoginBgLayer::speed(int pair) { return pair >= 0 && pair < 6 ? kSpeeds[pair] : 0; }

LoginBgLayer* LoginBgLayer::create() {
  auto* layer = new LoginBgLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LoginBgLayer::init() {
  if (!engine::Layer::init()) return false;
  m_fScale = engine::Director::sharedDirector()->getWinSize().height / kPictureHeight;
  for (int i = 0; i < 12; ++i) {
    const std::string file = "CreateCharLayer/Loginlayer-" + std::to_string(i / 2 + 1) + ".png";
    engine::Sprite* sprite = engine::Sprite::create(file.c_str());
    // An empty sprite stands in for a picture that fails to load, so its tag exists and update
    // still finds the pair complete.
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setAnchorPoint(engine::Point(0, 0));
    sprite->setPosition(engine::Point(i % 2 ? kPictureWidth * m_fScale : 0, 0));
    sprite->setScale(m_fScale);
    // Earlier pairs lie in front: i = 0 and 1 get depth 5, i = 10 and 11 get depth 0.
    addChild(sprite, 5 - i / 2, kFirstTag + i);
  }
  scheduleUpdate();
  return true;
}

void LoginBgLayer::update(float dt) {
  const float width = kPictureWidth * m_fScale;
  // Caps a long frame, so the background does not leap after a stall and the single wrap below is
  // enough.
  const float step = dt < kMaxStep ? dt : kMaxStep;
  for (int k = 0; k < 6; ++k) {
    engine::Node* a = getChildByTag(kFirstTag + 2 * k);
    engine::Node* b = getChildByTag(kFirstTag + 2 * k + 1);
    if (!a || !b) continue;
    const float shift = kSpeeds[k] * 0.75f * step;
    for (engine::Node* s : {a, b}) {
      float x = s->getPositionX() - shift;
      // With a width of 1000, a copy at -1001 jumps to 999, just right of its partner at -1.
      if (x < -width) x += 2 * width;
      s->setPositionX(x);
    }
    // The one further left leads; the other follows edge to edge.
    engine::Node* lead = a->getPositionX() <= b->getPositionX() ? a : b;
    engine::Node* follow = lead == a ? b : a;
    // Placing the follower from the leader each frame keeps rounding errors from opening a gap
    // between them.
    follow->setPositionX(lead->getPositionX() + width);
  }
}
