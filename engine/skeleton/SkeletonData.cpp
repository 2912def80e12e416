#include "skeleton/SkeletonData.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace engine {
namespace spine {

namespace {
using nlohmann::json;
std::atomic<int> g_liveAtlases{0};
std::atomic<int> g_liveSkeletons{0};

// Drops one holder's reference; the last one deletes the data.
template <class T>
void dropReference(T* data, std::atomic<int>& live) {
  if (!data) return;
  if (--data->refCount > 0) return;
  --live;
  delete data;
}

// Index of the first entry with the name; -1 when none has it.
template <class V>
int indexByName(const V& entries, const std::string& name) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == name) return static_cast<int>(i);
  return -1;
}

template <class V>
const typename V::value_type* findByName(const V& entries, const std::string& name) {
  int i = indexByName(entries, name);
  return i < 0 ? nullptr : &entries[static_cast<size_t>(i)];
}

// Required text member; throws std::runtime_error with a readable message.
std::string requiredName(const json& j, const char* what) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string() ||
      j["name"].get<std::string>().empty())
    throw std::runtime_error(std::string(what) + " without a name");
  return j["name"].get<std::string>();
}

template <class T>
T opt(const json& j, const char* key, T fallback) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return fallback;
  return j[key].get<T>();
}

[[noreturn]] void outOfRange(const char* key, const char* type) {
  throw std::runtime_error(std::string("\"") + key + "\" is beyond the " + type + " range");
}

// Numbers are refused, not wrapped or clamped, when they do not fit: such a
// file is broken, and converting the value would be undefined behaviour.
// Fractions are cut towards zero, as the format has always read them.
template <>
int opt<int>(const json& j, const char* key, int fallback) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return fallback;
  const json& v = j[key];
  constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(hi)) outOfRange(key, "int");
    return static_cast<int>(u);
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if (i < lo || i > hi) outOfRange(key, "int");
    return static_cast<int>(i);
  }
  if (v.is_number_float()) {
    double d = std::trunc(v.get<double>());
    if (!(d >= lo && d <= hi)) outOfRange(key, "int");  // also NaN
    return static_cast<int>(d);
  }
  return v.get<int>();  // throws the reader's type error
}

template <>
float opt<float>(const json& j, const char* key, float fallback) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return fallback;
  const json& v = j[key];
  if (!v.is_number()) return v.get<float>();  // throws the reader's type error
  double d = v.get<double>();
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) outOfRange(key, "float");
  return static_cast<float>(d);
}

const json& optArray(const json& j, const char* key) {
  static const json empty = json::array();
  if (!j.contains(key)) return empty;
  if (!j[key].is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not a list");
  return j[key];
}
}  // namespace

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
  for (const auto& p : pages)
    for (const auto& r : p.regions)
      if (r.name == name) return &r;
  return nullptr;
}

Atlas* Atlas_readAtlas(const char* data, size_t length, const std::string& dir, std::string* error) {
  try {
    json doc = json::parse(data, data + length);
    if (!doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array())
      throw std::runtime_error("atlas without \"pages\"");
    auto atlas = std::make_unique<Atlas>();
    atlas->directory = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    for (const auto& p : doc["pages"]) {
      AtlasPage page;
      page.name = requiredName(p, "page");
      page.width = opt<int>(p, "width", 0);
      page.height = opt<int>(p, "height", 0);
      for (const auto& r : optArray(p, "regions")) {
        AtlasRegion region;
        region.name = requiredName(r, "region");
        region.x = opt<int>(r, "x", 0);
        region.y = opt<int>(r, "y", 0);
        region.width = opt<int>(r, "width", 0);
        region.height = opt<int>(r, "height", 0);
        region.rotate = opt<bool>(r, "rotate", false);
        page.regions.push_back(std::move(region));
      }
      atlas->pages.push_back(std::move(page));
    }
    ++g_liveAtlases;
    return atlas.release();
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
}

Atlas* Atlas_readAtlasFile(const std::string& path, std::string* error) {
  std::string text;
  if (!FileUtils::sharedFileUtils()->readFile(path, &text)) {
    if (error) *error = "cannot read " + path;
    return nullptr;
  }
  return Atlas_readAtlas(text.data(), text.size(), FileUtils::directoryOf(path), error);
}

void Atlas_dispose(Atlas* atlas) { dropReference(atlas, g_liveAtlases); }

int Atlas_liveCount() { return g_liveAtlases; }

bool SkinData::offers(const std::string& slot, const std::string& attachment) const {
  auto it = attachments.find(slot);
  return it != attachments.end() &&
         std::find(it->second.begin(), it->second.end(), attachment) != it->second.end();
}

int SkeletonData::findBoneIndex(const std::string& name) const { return indexByName(bones, name); }
int SkeletonData::findSlotIndex(const std::string& name) const { return indexByName(slots, name); }
const SkinData* SkeletonData::findSkin(const std::string& name) const { return findByName(skins, name); }
const AnimationData* SkeletonData::findAnimation(const std::string& name) const {
  return findByName(animations, name);
}

void SkeletonData_dispose(SkeletonData* data) { dropReference(data, g_liveSkeletons); }

int SkeletonData_liveCount() { return g_liveSkeletons; }

SkeletonData* SkeletonJson::readSkeletonData(const std::string& text) {
  m_error.clear();
  try {
    json doc = json::parse(text);
    if (!doc.is_object()) throw std::runtime_error("skeleton is not an object");
    auto data = std::make_unique<SkeletonData>();
    if (doc.contains("skeleton")) {
      const json& s = doc["skeleton"];
      data->x = opt<float>(s, "x", 0) * m_scale;
      data->y = opt<float>(s, "y", 0) * m_scale;
      data->width = opt<float>(s, "width", 0) * m_scale;
      data->height = opt<float>(s, "height", 0) * m_scale;
    }
    const json& bones = optArray(doc, "bones");
    if (bones.empty()) throw std::runtime_error("skeleton without bones");
    for (const auto& b : bones) {
      BoneData bone;
      bone.name = requiredName(b, "bone");
      if (data->findBoneIndex(bone.name) >= 0) throw std::runtime_error("duplicate bone " + bone.name);
      std::string parent = opt<std::string>(b, "parent", "");
      if (!parent.empty()) {
        bone.parent = data->findBoneIndex(parent);
        if (bone.parent < 0) throw std::runtime_error("bone " + bone.name + ": unknown parent " + parent);
      }
      bone.x = opt<float>(b, "x", 0) * m_scale;
      bone.y = opt<float>(b, "y", 0) * m_scale;
      data->bones.push_back(std::move(bone));
    }
    for (const auto& s : optArray(doc, "slots")) {
      SlotData slot;
      slot.name = requiredName(s, "slot");
      if (data->findSlotIndex(slot.name) >= 0) throw std::runtime_error("duplicate slot " + slot.name);
      slot.bone = data->findBoneIndex(opt<std::string>(s, "bone", ""));
      if (slot.bone < 0) throw std::runtime_error("slot " + slot.name + ": unknown bone");
      slot.attachment = opt<std::string>(s, "attachment", "");
      data->slots.push_back(std::move(slot));
    }
    for (const auto& k : optArray(doc, "skins")) {
      SkinData skin;
      skin.name = requiredName(k, "skin");
      if (k.contains("attachments")) {
        for (auto it = k["attachments"].begin(); it != k["attachments"].end(); ++it) {
          if (data->findSlotIndex(it.key()) < 0)
            throw std::runtime_error("skin " + skin.name + ": unknown slot " + it.key());
          skin.attachments[it.key()] = it.value().get<std::vector<std::string>>();
        }
      }
      data->skins.push_back(std::move(skin));
    }
    for (const auto& a : optArray(doc, "animations")) {
      AnimationData anim;
      anim.name = requiredName(a, "animation");
      if (data->findAnimation(anim.name)) throw std::runtime_error("duplicate animation " + anim.name);
      anim.duration = opt<float>(a, "duration", 0);
      for (const auto& e : optArray(a, "events")) {
        EventData ev;
        ev.name = requiredName(e, "event");
        ev.time = opt<float>(e, "time", 0);
        ev.intValue = opt<int>(e, "int", 0);
        ev.floatValue = opt<float>(e, "float", 0);
        ev.stringValue = opt<std::string>(e, "string", "");
        anim.events.push_back(std::move(ev));
      }
      std::stable_sort(anim.events.begin(), anim.events.end(),
                       [](const EventData& l, const EventData& r) { return l.time < r.time; });
      data->animations.push_back(std::move(anim));
    }
    ++g_liveSkeletons;
    return data.release();
  } catch (const std::exception& e) {
    m_error = e.what();
    return nullptr;
  }
}

SkeletonData* SkeletonJson::readSkeletonDataFile(const std::string& path) {
  std::string text;
  if (!FileUtils::sharedFileUtils()->readFile(path, &text)) {
    m_error = "cannot read " + path;
    return nullptr;
  }
  return readSkeletonData(text);
}

Atlas* AtlasCache::find(const std::string& file) const {
  auto it = m_atlases.find(file);
  return it == m_atlases.end() ? nullptr : it->second;
}

Atlas* AtlasCache::get(const std::string& file) {
  if (Atlas* a = find(file)) return a;
  std::string error;
  Atlas* a = Atlas_readAtlasFile(file, &error);
  if (!a) {
    logMessage("skeleton: atlas %s: %s", file.c_str(), error.c_str());
    return nullptr;
  }
  ++a->refCount;
  m_atlases[file] = a;
  return a;
}

std::vector<std::string> AtlasCache::pageFiles(const std::string& file) const {
  std::vector<std::string> out;
  if (Atlas* a = find(file))
    for (const auto& p : a->pages) out.push_back(FileUtils::directoryOf(file) + p.name);
  return out;
}

void AtlasCache::clear() {
  for (auto& kv : m_atlases) Atlas_dispose(kv.second);
  m_atlases.clear();
}

}  // namespace spine
}  // namespace engine
