// The parsed layout documents, by file name exactly as asked for. A document
// is read and parsed once and then kept, unchanged, for the life of its cache
// and shared by every screen built from that file (list cells build one node
// per visible cell from the same document).
//
// Threads: the table thread's preload fills the process-wide cache while the
// game thread builds screens, so get() may be called from any thread. One
// lock guards the map; each file is read and parsed at most once even when
// two threads ask for it together (the second waits for the first). Cached
// documents are never changed, so any thread may read them. A file that
// cannot be read or parsed is not kept: the next request tries again.
// Each document keeps beside it the values of its attributes compiled on
// first use (LayoutExpressions), made and read on the game thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "LayoutValue.h"

class LayoutDocumentCache {
public:
  // Reads a whole file into `bytes`; false when it cannot be read.
  using Reader = std::function<bool(const std::string& name, std::string* bytes)>;

  explicit LayoutDocumentCache(Reader reader);
  LayoutDocumentCache(const LayoutDocumentCache&) = delete;
  LayoutDocumentCache& operator=(const LayoutDocumentCache&) = delete;

  // The document of `name`; lives as long as the cache. Raises
  // GameException "read file error: <name>\n" when the file cannot be read
  // and "Error description: ...\nError offset: ...\n" when it does not parse.
  const pugi::xml_document& get(const std::string& name);
  // The same, with the document's compiled values (LayoutValue.h), which
  // live as long as the document; those are the game thread's to use.
  const pugi::xml_document& get(const std::string& name, LayoutExpressions** expressions);

  // The names of the documents read and parsed so far, in name order.
  std::vector<std::string> names() const;

  // Drops the document of `name`, so that the next get reads the file
  // again (a test's changed copy of a package file). Only while no node of
  // that file is being built or refreshed: their documents are borrowed.
  void forget(const std::string& name);

  // The process-wide cache, reading through the engine's file utilities
  // (search paths). Lives until the process ends.
  static LayoutDocumentCache& shared();

private:
  struct Entry {
    std::once_flag parsed;
    std::unique_ptr<pugi::xml_document> document;
    std::unique_ptr<LayoutExpressions> expressions;
    std::atomic<bool> ready{false};  // set once the document is in place
  };
  Reader m_reader;
  mutable std::mutex m_mutex;  // guards m_entries (not the entries' documents)
  // Hashed: every layout node asks for its document by name, and the
  // package's names share long folder prefixes.
  std::unordered_map<std::string, std::shared_ptr<Entry>> m_entries;
};

// The process-wide cache's document of `name`.
const pugi::xml_document& getXmlDoc(const std::string& name);
