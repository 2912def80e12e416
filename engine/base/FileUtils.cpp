#include "base/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {
std::mutex g_instanceMutex;
std::shared_ptr<FileUtils>& instance() {
  static std::shared_ptr<FileUtils> f;
  return f;
}
}  // namespace

bool FileUtils::isRegularFile(const std::string& path) {
  ++m_probes;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileUtils::directoryExists(const std::string& base, const std::string& below) {
  const std::string dir = base + below;
  const auto known = m_directories.find(dir);
  if (known != m_directories.end()) return known->second;
  // Each folder on the way is probed once, from the top: the many search
  // paths below one absent folder (the writable folder's before the first
  // update, a language folder the package lacks) cost one probe together.
  for (size_t slash = dir.find('/'); slash != std::string::npos; slash = dir.find('/', slash + 1)) {
    if (slash == 0) continue;  // the file system's root
    const std::string prefix = dir.substr(0, slash + 1);
    auto it = m_directories.find(prefix);
    if (it == m_directories.end()) {
      ++m_probes;
      struct stat st;
      it = m_directories.emplace(prefix, ::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode)).first;
    }
    if (!it->second) {
      m_directories.emplace(dir, false);
      return false;
    }
  }
  return true;
}

int FileUtils::listedKind(const std::string& dir, const std::string& leaf) {
  // The writable folder changes under a running game (versions written,
  // files saved) without the cache being emptied: its folders are probed
  // name by name, never listed.
  if (dir.compare(0, m_writable.size(), m_writable) == 0) return kListedUnknown;
  auto listing = m_listings.find(dir);
  if (listing == m_listings.end()) {
    listing = m_listings.emplace(dir, Listing()).first;
    ++m_probes;  // one listing, however many entries it reads
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
      listing->second.readable = false;
    } else {
      while (const struct dirent* entry = ::readdir(d)) {
        // A link or an entry of a file system that gives no type is
        // looked at when asked for.
        const signed char kind = entry->d_type == DT_REG                                  ? kListedFile
                                 : entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN ? kListedUnknown
                                                                                          : kListedAbsent;
        if (kind != kListedAbsent) listing->second.entries.emplace(entry->d_name, kind);
      }
      ::closedir(d);
    }
  }
  if (!listing->second.readable) return kListedUnknown;
  const auto entry = listing->second.entries.find(leaf);
  return entry == listing->second.entries.end() ? kListedAbsent : entry->second;
}

void FileUtils::forgetProbes() {
  m_listings.clear();
  m_cache.clear();
  m_missing.clear();
  m_directories.clear();
  m_baseExists.assign(m_bases.size(), -1);
}

void FileUtils::setSearchPathsLocked(std::vector<std::string> paths) {
  m_searchPaths = std::move(paths);
  m_bases.clear();
  for (const std::string& p : m_searchPaths) m_bases.push_back(!p.empty() && p[0] == '/' ? p : m_root + p);
  m_bases.push_back(m_root);
  forgetProbes();
}

FileUtils::FileUtils(std::string packageRoot, std::string writablePath)
    : m_root(withSlash(std::move(packageRoot))), m_writable(withSlash(std::move(writablePath))) {
  setSearchPathsLocked({});
}

std::string FileUtils::directoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileUtils::withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

FileUtils* FileUtils::sharedFileUtils() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  if (!instance()) instance() = std::make_shared<FileUtils>("./", "./");
  return instance().get();
}

void FileUtils::configure(const std::string& packageRoot, const std::string& writablePath) {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  // The previous instance is kept alive until the next configure: another
  // thread may still be inside a call on it. What it found goes now (a call
  // on it finds again), and the one before it is freed, so a process that
  // configures again and again (a test driver per boot) keeps one spare, not
  // every one with its caches.
  static auto* retired = new std::shared_ptr<FileUtils>;
  if (instance()) {
    instance()->purgeCachedEntries();
    *retired = instance();
  }
  instance() = std::make_shared<FileUtils>(packageRoot, writablePath);
}

std::string FileUtils::getWritablePath() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_writable;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  std::vector<std::string> withSlashes;
  for (const auto& p : paths) withSlashes.push_back(withSlash(p));
  std::lock_guard<std::mutex> lock(m_mutex);
  setSearchPathsLocked(std::move(withSlashes));
}

void FileUtils::addSearchPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::string> paths = m_searchPaths;
  paths.push_back(withSlash(path));
  setSearchPathsLocked(std::move(paths));
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_searchPaths;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) {
  if (filename.empty() || filename[0] == '/') return filename;
  std::lock_guard<std::mutex> lock(m_mutex);
  bool found = false;
  return resolve(filename, &found);
}

std::string FileUtils::resolve(const std::string& filename, bool* found) {
  *found = true;
  auto it = m_cache.find(filename);
  if (it != m_cache.end()) return it->second;
  *found = false;
  if (m_missing.count(filename)) return filename;
  // A search directory, or the folder of the name below it, that does not
  // exist holds no file: known from the directory cache, most of the
  // search paths cost no probe at all.
  const std::string folders = directoryOf(filename);
  const std::string leaf = filename.substr(folders.size());
  for (size_t i = 0; i < m_bases.size(); ++i) {
    const std::string& base = m_bases[i];
    if (m_baseExists[i] < 0) m_baseExists[i] = directoryExists(base, std::string()) ? 1 : 0;
    if (!m_baseExists[i] || (!folders.empty() && !directoryExists(base, folders))) continue;
    const std::string dir = base + folders;
    std::string full = dir + leaf;
    const int listed = listedKind(dir, leaf);
    if (listed == kListedAbsent || (listed == kListedUnknown && !isRegularFile(full))) continue;
    *found = true;
    return m_cache.emplace(filename, std::move(full)).first->second;
  }
  m_missing.insert(filename);
  return filename;
}

std::string FileUtils::pathToOpen(const std::string& filename, bool* resolved) {
  *resolved = false;
  if (filename.empty() || filename[0] == '/') return filename;
  std::lock_guard<std::mutex> lock(m_mutex);
  const std::string full = resolve(filename, resolved);
  // A name found nowhere is taken below the package root; one found is
  // already below its search path, even a relative one.
  return *resolved ? full : m_root + filename;
}

bool FileUtils::isFileExist(const std::string& filename) {
  if (filename.empty()) return false;
  if (filename[0] == '/') return isRegularFile(filename);
  // Resolving probed it: found is there, found nowhere is not.
  fullPathForFilename(filename);
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_cache.count(filename) != 0;
}

void FileUtils::purgeCachedEntries() {
  std::lock_guard<std::mutex> lock(m_mutex);
  forgetProbes();
}

size_t FileUtils::cachedEntryCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_cache.size();
}

bool FileUtils::readFile(const std::string& filename, std::string* out) {
  out->clear();
  bool resolved = false;
  const std::string full = pathToOpen(filename, &resolved);
  // Opened without waiting (a pipe or a device would block a read), then
  // taken only when it is a regular file: a name the search found is one
  // already; any other path gets one look at the open file.
  const int fd = ::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  if (!resolved) {
    ++m_probes;
    struct stat st;
    ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  }
  char buf[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      ok = errno == EINTR;
      continue;
    }
    out->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (!ok) out->clear();
  if (ok) ++m_opened;
  return ok;
}

unsigned char* FileUtils::getFileData(const char* filename, const char* mode, unsigned long* size) {
  if (size) *size = 0;
  if (!filename || !mode || (std::strcmp(mode, "rb") != 0 && std::strcmp(mode, "r") != 0)) return nullptr;
  std::string data;
  if (!readFile(filename, &data)) return nullptr;
  auto* buf = new unsigned char[data.size() + 1];
  std::memcpy(buf, data.data(), data.size());
  buf[data.size()] = 0;  // convenient for text; not counted in the size
  if (size) *size = static_cast<unsigned long>(data.size());
  return buf;
}

}  // namespace engine
