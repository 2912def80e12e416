/*
 * Implements manual reference counting: retain and release move a plain count, and an object
 * deletes itself when it reaches zero. autorelease defers a release by queuing the object in one
 * shared pool, which clear drains. Array and Dictionary take a reference on what they store and
 * drop it on removal, detaching the entry first because that release may run a destructor that
 * reaches back into the container.
 */
#include "base/Object.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace engine {

namespace {
// Objects may be made on loader threads too.
std::atomic<unsigned int> g_nextId{1};
std::vector<Object*>& pool() {
  static std::vector<Object*> p;
  return p;
}
}  // namespace

std::atomic<void (*)(Object*)> g_destructionSink{nullptr};

Object::Object() : m_id(g_nextId++) {}
Object::~Object() {
  // Token holders share the flag, so it outlives the object and they can still read false
  // afterwards.
  if (m_life) *m_life = false;
  // Loaded once so the null test and the call use the same pointer. Derived parts are already gone
  // here, so the sink sees only a plain Object.
  if (auto sink = g_destructionSink.load()) sink(this);
}

std::shared_ptr<const bool> Object::lifeToken() {
  if (!m_life) m_life = std::make_shared<bool>(true);
  return m_life;
}

void Object::setDestructionSink(void (*sink)(Object*)) { g_destructionSink = sink; }

void Object::retain() { ++m_refCount; }

void Object::release() {
  if (m_refCount == 0) return;  // already being destroyed
  if (--m_refCount == 0) delete this;
}

Object* Object::autorelease() {
  AutoreleasePool::add(this);
  return this;
}

void AutoreleasePool::add(Object* object) {
  if (!object) return;
  // No retain here: the pool takes over a reference the caller already owns. An object added twice
  // gets two entries and two releases.
  ++object->m_pendingReleases;
  pool().push_back(object);
}

void AutoreleasePool::clear() {
  // Releasing may autorelease new objects (destructors creating nothing is
  // the norm, but be safe): swap first, then loop until empty.
  while (!pool().empty()) {
    std::vector<Object*> items;
    // Objects autoreleased by a destructor land in the emptied pool, not in the vector being
    // walked, whose iterators a push_back could invalidate.
    items.swap(pool());
    for (Object* o : items) {
      // Must come before release, which may delete the object.
      --o->m_pendingReleases;
      o->release();
    }
  }
}

size_t AutoreleasePool::size() { return pool().size(); }

bool AutoreleasePool::contains(const Object* object) {
  // Entries that clear has already swapped out for releasing are not found.
  return std::find(pool().begin(), pool().end(), object) != pool().end();
}

// ---- Array

Array* Array::create() { return createAutoreleased<Array>(); }

Array* Array::createWithCapacity(size_t capacity) {
  Array* a = create();
  a->m_items.reserve(capacity);
  return a;
}

Array::~Array() { removeAllObjects(); }

void Array::addObject(Object* object) {
  if (!object) return;
  object->retain();
  m_items.push_back(object);
}

void Array::insertObject(Object* object, size_t index) {
  if (!object) return;
  object->retain();
  // An index past the end appends: with 3 items, index 10 becomes 3.
  if (index > m_items.size()) index = m_items.size();
  m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), object);
}

void Array::removeObject(Object* object) {
  size_t i = indexOfObject(object);
  if (i != npos) removeObjectAtIndex(i);
}

void Array::removeObjectAtIndex(size_t index) {
  if (index >= m_items.size()) return;
  Object* o = m_items[index];
  // Erased before the release, so a destructor that looks at this array finds no dangling entry.
  m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
  o->release();
}

void Array::removeAllObjects() {
  std::vector<Object*> items;
  // The array is already empty while the releases run, so nested calls cannot disturb the loop.
  items.swap(m_items);
  for (Object* o : items) o->release();
}

Object* Array::objectAtIndex(size_t index) const { return index < m_items.size() ? m_items[index] : nullptr; }

Object* Array::lastObject() const { return m_items.empty() ? nullptr : m_items.back(); }

bool Array::containsObject(const Object* object) const { return indexOfObject(object) != npos; }

size_t Array::indexOfObject(const Object* object) const {
  auto it = std::find(m_items.begin(), m_items.end(), object);
  return it == m_items.end() ? npos : static_cast<size_t>(it - m_items.begin());
}

// ---- Dictionary

Dictionary* Dictionary::create() { return createAutoreleased<Dictionary>(); }

Dictionary::~Dictionary() { removeAllObjects(); }

void Dictionary::setObject(Object* object, const std::string& key) {
  if (!object) return;
  // Retained before the old value is released, so storing the same object again under its key goes
  // from 1 to 2 and back to 1 instead of destroying it.
  object->retain();
  auto it = m_items.find(key);
  if (it != m_items.end()) {
    Object* old = it->second;
    it->second = object;
    old->release();
  } else {
    m_items.emplace(key, object);
  }
}

Object* Dictionary::objectForKey(const std::string& key) const {
  auto it = m_items.find(key);
  return it == m_items.end() ? nullptr : it->second;
}

void Dictionary::removeObjectForKey(const std::string& key) {
  auto it = m_items.find(key);
  if (it == m_items.end()) return;
  Object* o = it->second;
  m_items.erase(it);
  o->release();
}

void Dictionary::removeAllObjects() {
  std::map<std::string, Object*> items;
  items.swap(m_items);
  for (auto& kv : items) kv.second->release();
}

std::vector<std::string> Dictionary::allKeys() const {
  std::vector<std::string> keys;
  for (auto& kv : m_items) keys.push_back(kv.first);
  return keys;
}

// ---- String

String* String::create(const std::string& text) { return createAutoreleased<String>(text); }

// Leading digits count and the rest is ignored: "12abc" gives 12, "abc" gives 0.
int String::intValue() const { return std::atoi(m_text.c_str()); }
float String::floatValue() const { return static_cast<float>(std::atof(m_text.c_str())); }

bool String::isEqual(const Object* other) const {
  // The cast gives null for a null argument or another type, and both compare unequal.
  auto s = dynamic_cast<const String*>(other);
  return s && s->m_text == m_text;
}

}  // namespace engine
