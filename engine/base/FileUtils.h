// File utilities: the package (resource) root, the writable path, the list
// of search paths and the resolution of a file name to a full path, with a
// cache of what the probes found: names found (and where), names found
// nowhere, which directories exist and what the package's folders hold
// (each listed once; the writable folder's are probed name by name, as
// the game writes there while it runs). The cache is emptied when the
// search paths change and by purgeCachedEntries(), which whatever adds,
// moves or removes files below the search paths calls (the resource
// update); until then a name keeps its answer. Safe to call from any thread (the table, loader and update threads
// read files while the game thread runs); one lock guards the paths and the
// cache. Relative search paths are below the package root; absolute ones
// (the writable folder's, for instance) are used as they are.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class FileUtils {
public:
  // `packageRoot` and `writablePath` are directories; a trailing '/' is added.
  FileUtils(std::string packageRoot, std::string writablePath);

  static FileUtils* sharedFileUtils();
  // Installs a fresh instance with these roots (start-up and tests).
  static void configure(const std::string& packageRoot, const std::string& writablePath);

  const std::string& getPackageRoot() const { return m_root; }
  std::string getWritablePath() const;

  void setSearchPaths(const std::vector<std::string>& paths);
  void addSearchPath(const std::string& path);
  std::vector<std::string> getSearchPaths() const;

  // The first search path holding the file (in list order); the package root
  // itself last. An absolute name is returned as it is; a name found nowhere
  // is returned unchanged.
  std::string fullPathForFilename(const std::string& filename);
  // A relative name: whether it resolves; an absolute one: whether it is a
  // regular file.
  bool isFileExist(const std::string& filename);
  // Forgets what the probes found (after files were downloaded or moved).
  void purgeCachedEntries();

  // Whole file; null and *size = 0 when it cannot be read. The caller frees
  // the buffer with delete[]. Only binary read modes ("rb", "r") are served.
  unsigned char* getFileData(const char* filename, const char* mode, unsigned long* size);
  // Whole file as bytes; false when missing.
  bool readFile(const std::string& filename, std::string* out);

  // The names resolved to a path and kept (names found nowhere and
  // directories are kept too, not counted here).
  size_t cachedEntryCount() const;

  // What resolving and reading names have cost since this instance was
  // made: file-system probes (stat calls) and files read whole.
  struct ProbeCounts {
    size_t probes = 0;
    size_t opened = 0;
  };
  ProbeCounts probeCounts() const { return {m_probes.load(), m_opened.load()}; }

  // The directory part of a '/'-separated path, with its trailing '/';
  // empty when the path has no directory.
  static std::string directoryOf(const std::string& path);

private:
  static std::string withSlash(std::string dir);
  bool isRegularFile(const std::string& path);
  // Whether `base` + `below` (a search directory and the folders of a name,
  // ending in '/') exists as a directory: each folder on the way probed
  // once, from the top, until the cache is emptied. Called with m_mutex
  // held.
  bool directoryExists(const std::string& base, const std::string& below);
  // What the listing of `dir` (a package folder, read once until the
  // cache is emptied) says of the entry `leaf`: a regular file, absent
  // (or no file), or unknown: a link or an untyped entry, a folder that
  // could not be listed, or one below the writable path, which is never
  // listed. m_mutex held.
  static constexpr signed char kListedAbsent = 0, kListedFile = 1, kListedUnknown = -1;
  int listedKind(const std::string& dir, const std::string& leaf);
  // The full path of a relative name through the cache and the search
  // paths; the name itself, *found false, when it is nowhere. m_mutex held.
  std::string resolve(const std::string& filename, bool* found);
  void forgetProbes();  // m_mutex held
  void setSearchPathsLocked(std::vector<std::string> paths);
  // The path to open: the resolved one, or a name found nowhere taken below
  // the package root. `resolved`: the name was found as a regular file.
  std::string pathToOpen(const std::string& filename, bool* resolved);
  mutable std::mutex m_mutex;
  std::string m_root;
  std::string m_writable;
  std::vector<std::string> m_searchPaths;
  // The directories probed for a relative name, in order: each search
  // path as a directory, then the package root; and whether each exists
  // (-1: not probed yet).
  std::vector<std::string> m_bases;
  std::vector<signed char> m_baseExists;
  std::unordered_map<std::string, std::string> m_cache;
  std::unordered_set<std::string> m_missing;            // names found nowhere
  std::unordered_map<std::string, bool> m_directories;  // probed directories: whether each exists
  struct Listing {
    bool readable = true;
    std::unordered_map<std::string, signed char> entries;  // name -> kListedFile or kListedUnknown
  };
  std::unordered_map<std::string, Listing> m_listings;  // package folders listed, by path
  std::atomic<size_t> m_probes{0};
  std::atomic<size_t> m_opened{0};
};

}  // namespace engine
