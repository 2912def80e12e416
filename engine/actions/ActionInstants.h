// Instant actions: visibility, removal, flips, placement and calls back into
// the game. A call-func retains the object whose selector it calls.
// Game thread only.
#pragma once

#include <functional>

#include "actions/Action.h"

namespace engine {

// Implemented by nodes that can be mirrored: sprites (labels included) and
// skeleton nodes.
class Flippable {
public:
  virtual ~Flippable() = default;
  virtual void setFlipX(bool flip) = 0;
  virtual void setFlipY(bool flip) = 0;
  virtual bool isFlipX() const = 0;
  virtual bool isFlipY() const = 0;
};

class Show : public ActionInstant {
public:
  static Show* create();
  bool init() { return true; }
  void update(float t) override;
  ActionInstant* reverse() override;
  Object* copyWithZone(Zone*) override { return create(); }
};

class Hide : public ActionInstant {
public:
  static Hide* create();
  bool init() { return true; }
  void update(float t) override;
  ActionInstant* reverse() override;
  Object* copyWithZone(Zone*) override { return create(); }
};

class ToggleVisibility : public ActionInstant {
public:
  static ToggleVisibility* create();
  bool init() { return true; }
  void update(float t) override;
  ToggleVisibility* reverse() override { return create(); }
  Object* copyWithZone(Zone*) override { return create(); }
};

// Removes its target from the parent, with or without cleanup.
class RemoveSelf : public ActionInstant {
public:
  static RemoveSelf* create(bool cleanup = true);
  explicit RemoveSelf(bool cleanup) : m_cleanup(cleanup) {}
  bool init() { return true; }
  void update(float t) override;
  RemoveSelf* reverse() override { return create(m_cleanup); }
  Object* copyWithZone(Zone*) override { return create(m_cleanup); }

private:
  bool m_cleanup;
};

class FlipX : public ActionInstant {
public:
  static FlipX* create(bool x);
  explicit FlipX(bool x) : m_flip(x) {}
  bool init() { return true; }
  void update(float t) override;
  FlipX* reverse() override { return create(!m_flip); }
  Object* copyWithZone(Zone*) override { return create(m_flip); }

private:
  bool m_flip;
};

class FlipY : public ActionInstant {
public:
  static FlipY* create(bool y);
  explicit FlipY(bool y) : m_flip(y) {}
  bool init() { return true; }
  void update(float t) override;
  FlipY* reverse() override { return create(!m_flip); }
  Object* copyWithZone(Zone*) override { return create(m_flip); }

private:
  bool m_flip;
};

class Place : public ActionInstant {
public:
  static Place* create(const Point& pos);
  explicit Place(const Point& p) : m_pos(p) {}
  bool init() { return true; }
  void update(float t) override;
  Place* reverse() override { return create(m_pos); }
  Object* copyWithZone(Zone*) override { return create(m_pos); }

private:
  Point m_pos;
};

// Calls a selector of a target object, or a function object.
class CallFunc : public ActionInstant {
public:
  static CallFunc* create(Object* target, SEL_CallFunc selector);
  static CallFunc* create(std::function<void()> fn);
  ~CallFunc() override;
  bool init() { return true; }
  void update(float t) override;
  virtual void execute();
  ActionInstant* reverse() override { return static_cast<ActionInstant*>(copy()); }
  Object* copyWithZone(Zone* zone) override;
  Object* getTargetCallback() const { return m_callTarget; }

protected:
  void setCallTarget(Object* target);
  Object* m_callTarget = nullptr;
  SEL_CallFunc m_selector = nullptr;
  std::function<void()> m_fn;
};

// Calls a selector (or function) with the node running the action.
class CallFuncN : public CallFunc {
public:
  static CallFuncN* create(Object* target, SEL_CallFuncN selector);
  static CallFuncN* create(std::function<void(Node*)> fn);
  void execute() override;
  Object* copyWithZone(Zone* zone) override;

private:
  SEL_CallFuncN m_selectorN = nullptr;
  std::function<void(Node*)> m_fnN;
};

// Calls a selector with the node and a data pointer given at creation.
class CallFuncND : public CallFunc {
public:
  static CallFuncND* create(Object* target, SEL_CallFuncND selector, void* data);
  static CallFuncND* create(std::function<void(Node*, void*)> fn, void* data);
  void execute() override;
  Object* copyWithZone(Zone* zone) override;
  void* getData() const { return m_data; }

private:
  SEL_CallFuncND m_selectorND = nullptr;
  std::function<void(Node*, void*)> m_fnND;
  void* m_data = nullptr;
};

// Grid instants: kept for their place in sequences; they change nothing.
class StopGrid : public ActionInstant {
public:
  static StopGrid* create();
  bool init() { return true; }
  StopGrid* reverse() override { return create(); }
  Object* copyWithZone(Zone*) override { return create(); }
};

class ReuseGrid : public ActionInstant {
public:
  static ReuseGrid* create(int times);
  explicit ReuseGrid(int times) : m_times(times) {}
  bool init() { return true; }
  ReuseGrid* reverse() override { return create(m_times); }
  Object* copyWithZone(Zone*) override { return create(m_times); }
  int getTimes() const { return m_times; }

private:
  int m_times;
};

}  // namespace engine
