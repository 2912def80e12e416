/*
 * Loads XML layouts through a supplied reader and hands out one parsed copy per name. A lookup
 * takes the map lock only to find or make the name's entry, then reads and parses outside it under
 * that entry's once flag, so a slow file does not hold up requests for other names. A failed load
 * takes its entry out again before the exception reaches the caller.
 */
#include "LayoutDocuments.h"

#include <algorithm>

#include "GameException.h"
#include "base/FileUtils.h"

LayoutDocumentCache::LayoutDocumentCache(Reader reader) : m_reader(std::move(reader)) {}

const pugi::xml_document& LayoutDocumentCache::get(const std::string& name) { return get(name, nullptr); }

const pugi::xml_document& LayoutDocumentCache::get(const std::string& name, LayoutExpressions** expressions) {
  std::shared_ptr<Entry> entry;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::shared_ptr<Entry>& slot = m_entries[name];
    if (!slot) slot = std::make_shared<Entry>();
    // This copy keeps the entry alive if another thread erases it from the map during the parse
    // below.
    entry = slot;
  }
  // A failure raises out of call_once, which leaves the flag unset: the
  // next request reads the file again. The entry is dropped meanwhile, so
  // names that never parse do not accumulate.
  try {
    std::call_once(entry->parsed, [&] {
      std::string bytes;
      if (!m_reader(name, &bytes)) throw GameException("read file error: " + name + "\n");
      auto document = std::make_unique<pugi::xml_document>();
      const pugi::xml_parse_result result = document->load_buffer(bytes.data(), bytes.size());
      if (!result) {
        throw GameException(std::string("Error description: ") + result.description() + "\n" +
                            "Error offset: " + std::to_string(result.offset) + "\n");
      }
      entry->document = std::move(document);
      entry->expressions = std::make_unique<LayoutExpressions>();
      // Set last, because names() tests it without passing through call_once.
      entry->ready = true;
    });
  } catch (...) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_entries.find(name);
    // By now the name may map to a newer entry made after another thread's erase; comparing
    // pointers leaves that one alone.
    if (it != m_entries.end() && it->second == entry) m_entries.erase(it);
    throw;
  }
  if (expressions) *expressions = entry->expressions.get();
  return *entry->document;
}

std::vector<std::string> LayoutDocumentCache::names() const {
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [name, entry] : m_entries)
      if (entry->ready) out.push_back(name);
  }
  // The hash map's order is unspecified, hence the sort.
  std::sort(out.begin(), out.end());
  return out;
}

void LayoutDocumentCache::forget(const std::string& name) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_entries.erase(name);
}

LayoutDocumentCache& LayoutDocumentCache::shared() {
  static LayoutDocumentCache cache([](const std::string& name, std::string* bytes) {
    engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
    return files->readFile(files->fullPathForFilename(name), bytes);
  });
  return cache;
}

const pugi::xml_document& getXmlDoc(const std::string& name) { return LayoutDocumentCache::shared().get(name); }
