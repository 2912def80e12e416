// Reference-counted base of every engine object, the end-of-frame
// autorelease pool, the member-selector types of callbacks, and the two
// containers (object array, string dictionary) that hold retained objects.
// Game thread only. An object starts with one reference; `autorelease` hands
// that reference to the pool, which drops it when the director ends a frame
// (or a test calls AutoreleasePool::clear).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;
// Unused argument of copyWithZone, kept for the usual override signature.
class Zone;

class Object {
public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  void retain();
  // Drops one reference; the object deletes itself when none is left.
  void release();
  // Hands one reference to the current pool; returns this.
  Object* autorelease();
  unsigned int retainCount() const { return m_refCount; }
  // Process-unique, increasing id (0 is never used).
  unsigned int getID() const { return m_id; }
  // Pending releases held by the pool for this object.
  unsigned int pendingReleases() const { return m_pendingReleases; }

  // Called at the start of every object's destructor (the script-engine
  // manager's hook); null for none. May run on any thread objects die on.
  static void setDestructionSink(void (*sink)(Object* object));

  // A flag that is true while this object lives and turns false when it is
  // destroyed; weak handles (NodeHandle) share it. Made on first use.
  std::shared_ptr<const bool> lifeToken();

  // Per-frame update target of Scheduler::scheduleUpdateForTarget.
  virtual void update(float dt) { (void)dt; }
  virtual bool isEqual(const Object* other) const { return this == other; }

private:
  friend class AutoreleasePool;
  unsigned int m_refCount = 1;
  unsigned int m_pendingReleases = 0;
  unsigned int m_id;
  std::shared_ptr<bool> m_life;  // null until lifeToken() is first asked
};

// Member selectors. A target object plus one of these is the engine's
// classic callback; function objects are accepted beside them.
typedef void (Object::*SEL_SCHEDULE)(float);
typedef void (Object::*SEL_MenuHandler)(Object* sender);
typedef void (Object::*SEL_CallFunc)();
typedef void (Object::*SEL_CallFuncN)(Node* node);
typedef void (Object::*SEL_CallFuncND)(Node* node, void* data);
typedef void (Object::*SEL_CallFuncO)(Object* object);

#define schedule_selector(S) static_cast<::engine::SEL_SCHEDULE>(&S)
#define menu_selector(S) static_cast<::engine::SEL_MenuHandler>(&S)
#define callfunc_selector(S) static_cast<::engine::SEL_CallFunc>(&S)
#define callfuncN_selector(S) static_cast<::engine::SEL_CallFuncN>(&S)
#define callfuncND_selector(S) static_cast<::engine::SEL_CallFuncND>(&S)
#define callfuncO_selector(S) static_cast<::engine::SEL_CallFuncO>(&S)

// The end-of-frame pool. One process-wide pool; clear() releases every
// pending reference in the order they were handed over.
class AutoreleasePool {
public:
  static void add(Object* object);
  static void clear();
  static size_t size();
  static bool contains(const Object* object);
};

// Creates T with new, runs init() and hands it to the pool; null (and the
// object deleted) when init fails. The usual body of a `create` function.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
  T* p = new T(std::forward<Args>(args)...);
  if (p->init()) {
    p->autorelease();
    return p;
  }
  delete p;
  return nullptr;
}

// Creates T with its default constructor, runs init(T*) and hands it to the
// pool; null (and the object deleted) when init returns false. The body of a
// `create` function whose initialiser takes arguments.
template <class T, class Init>
T* createAutoreleasedWith(Init&& init) {
  T* p = new T;
  if (init(p)) {
    p->autorelease();
    return p;
  }
  delete p;
  return nullptr;
}

// Releases and erases the entries of a map of retained objects that only the
// map still holds (retain count 1); a cache's "remove unused".
template <class Map>
void releaseUnusedEntries(Map& map) {
  for (auto it = map.begin(); it != map.end();) {
    if (it->second->retainCount() == 1) {
      it->second->release();
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

// The usual static `create` of a class with a default constructor and a
// bool init(): null when init fails.
#define CREATE_FUNC(T) \
  static T* create() { return ::engine::createAutoreleased<T>(); }

// An ordered array of retained objects.
class Array : public Object {
public:
  static Array* create();
  static Array* createWithCapacity(size_t capacity);
  ~Array() override;

  void addObject(Object* object);
  void insertObject(Object* object, size_t index);
  // Removes the first occurrence.
  void removeObject(Object* object);
  void removeObjectAtIndex(size_t index);
  void removeAllObjects();
  Object* objectAtIndex(size_t index) const;
  Object* lastObject() const;
  bool containsObject(const Object* object) const;
  // Index of the first occurrence, or npos.
  size_t indexOfObject(const Object* object) const;
  size_t count() const { return m_items.size(); }
  bool init() { return true; }
  const std::vector<Object*>& data() const { return m_items; }

  static constexpr size_t npos = static_cast<size_t>(-1);

private:
  std::vector<Object*> m_items;
};

// A dictionary from text to retained objects, ordered by key.
class Dictionary : public Object {
public:
  static Dictionary* create();
  ~Dictionary() override;
  bool init() { return true; }

  void setObject(Object* object, const std::string& key);
  Object* objectForKey(const std::string& key) const;
  void removeObjectForKey(const std::string& key);
  void removeAllObjects();
  size_t count() const { return m_items.size(); }
  std::vector<std::string> allKeys() const;

private:
  std::map<std::string, Object*> m_items;
};

// A boxed text value, for dictionaries and notifications.
class String : public Object {
public:
  static String* create(const std::string& text);
  explicit String(std::string text) : m_text(std::move(text)) {}
  bool init() { return true; }
  const std::string& getString() const { return m_text; }
  const char* getCString() const { return m_text.c_str(); }
  int intValue() const;
  float floatValue() const;
  bool isEqual(const Object* other) const override;

private:
  std::string m_text;
};

// Releases an object pointer and nulls it.
template <class T>
void safeRelease(T*& p) {
  if (p) {
    p->release();
    p = nullptr;
  }
}

}  // namespace engine
