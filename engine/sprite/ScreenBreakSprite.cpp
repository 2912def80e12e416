/*
 * Draws a picture with the break effect and tracks how far its pieces have fallen. breakWith
 * starts the clock and schedules updates, update adds up the time, and finish ends the run and
 * calls the completion. The draw callback installed at creation passes getProgress to the shader
 * on each draw.
 */
#include "sprite/ScreenBreakSprite.h"

#include <algorithm>

#include "render/ShaderCache.h"
#include "sprite/Texture2D.h"

namespace engine {

namespace {
// Takes ownership of s: it is deleted on failure and autoreleased on success. Without the break
// program it keeps the one set by initWithTexture.
ScreenBreakSprite* setUp(ScreenBreakSprite* s, Texture2D* t) {
  if (!t || !s->initWithTexture(t, t->getWholeRect())) {
    delete s;
    return nullptr;
  }
  if (auto* p = ShaderCache::sharedShaderCache()->programForKey("Shaderbreak")) s->setShaderProgram(p);
  s->setDrawCallback([](Sprite* self) {
    auto* p = dynamic_cast<ShaderProgram*>(self->getShaderProgram());
    if (p)
      p->setUniformLocationWith1f(p->getUniformLocationForName("u_progress"),
                                  static_cast<ScreenBreakSprite*>(self)->getProgress());
  });
  s->autorelease();
  return s;
}
}  // namespace

ScreenBreakSprite* ScreenBreakSprite::create(Texture2D* texture) { return setUp(new ScreenBreakSprite, texture); }

ScreenBreakSprite* ScreenBreakSprite::create(const char* file) {
  return setUp(new ScreenBreakSprite, TextureCache::sharedTextureCache()->addImage(file));
}

// Starting again while breaking drops the earlier callback without calling it. With neither value
// positive, the new one runs before this function returns.
void ScreenBreakSprite::breakWith(float speed, float acceleration, std::function<void()> done) {
  m_speed = speed;
  m_acceleration = acceleration;
  m_time = 0;
  m_breaking = true;
  m_done = false;
  m_onDone = std::move(done);
  scheduleUpdate();
  if (m_speed <= 0 && m_acceleration <= 0) finish();
}

// At height 320, speed 100 and acceleration 200, one second gives 100 + 100 = 200 fallen, a
// progress of 0.625. A height of zero counts as complete, which also avoids dividing by it.
float ScreenBreakSprite::getProgress() const {
  if (m_done) return 1;
  float h = m_contentSize.height;
  if (h <= 0) return 1;
  float fallen = m_speed * m_time + 0.5f * m_acceleration * m_time * m_time;
  return std::min(1.f, std::max(0.f, fallen / h));
}

void ScreenBreakSprite::update(float dt) {
  if (!m_breaking || m_done) return;
  m_time += dt;
  if (getProgress() >= 1) finish();
}

void ScreenBreakSprite::finish() {
  m_done = true;
  m_breaking = false;
  unscheduleUpdate();
  // The callback may remove (and free) this node: move it out first.
  std::function<void()> cb = std::move(m_onDone);
  // Cleared before the call, so a callback that starts a new break keeps the completion it sets.
  m_onDone = nullptr;
  if (cb) cb();
}

}  // namespace engine
