#include "base/FileUtils.h"

#include <sys/stat.h>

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

FileUtils::FileUtils(std::string packageRoot, std::string writablePath)
    : m_root(withSlash(std::move(packageRoot))), m_writable(withSlash(std::move(writablePath))) {}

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
  // The previous instance is kept alive: another thread may still hold it.
  static auto* retired = new std::vector<std::shared_ptr<FileUtils>>;
  if (instance()) retired->push_back(instance());
  instance() = std::make_shared<FileUtils>(packageRoot, writablePath);
}

std::string FileUtils::getWritablePath() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_writable;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_searchPaths.clear();
  for (const auto& p : paths) m_searchPaths.push_back(withSlash(p));
  m_cache.clear();
}

void FileUtils::addSearchPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_searchPaths.push_back(withSlash(path));
  m_cache.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_searchPaths;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) {
  if (filename.empty() || filename[0] == '/') return filename;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_cache.find(filename);
  if (it != m_cache.end()) return it->second;
  std::vector<std::string> dirs;
  for (const auto& p : m_searchPaths) dirs.push_back(!p.empty() && p[0] == '/' ? p : m_root + p);
  dirs.push_back(m_root);
  for (const auto& d : dirs) {
    std::string full = d + filename;
    if (isRegularFile(full)) {
      m_cache[filename] = full;
      return full;
    }
  }
  return filename;
}

std::string FileUtils::pathToOpen(const std::string& filename) {
  std::string full = fullPathForFilename(filename);
  // Not found through the paths (the name comes back unchanged); a path that
  // was found is already below its root, even when that root is relative.
  if (full == filename && !full.empty() && full[0] != '/') full = m_root + full;
  return full;
}

bool FileUtils::isFileExist(const std::string& filename) {
  return !filename.empty() && isRegularFile(pathToOpen(filename));
}

void FileUtils::purgeCachedEntries() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_cache.clear();
}

size_t FileUtils::cachedEntryCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_cache.size();
}

bool FileUtils::readFile(const std::string& filename, std::string* out) {
  out->clear();
  std::string full = pathToOpen(filename);
  if (!isRegularFile(full)) return false;
  FILE* f = std::fopen(full.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) out->clear();
  if (ok) ++m_opened;
  return ok;
}

unsigned char* FileUtils::getFileData(const char* filename, const char* mode, unsigned long* size) {
  if (size) *size = 0;
  if (!filename || !mode || (std::strcmp(mode, "rb") != 0 && std::strcmp(mode, "r") != 0))
    return nullptr;
  std::string data;
  if (!readFile(filename, &data)) return nullptr;
  auto* buf = new unsigned char[data.size() + 1];
  std::memcpy(buf, data.data(), data.size());
  buf[data.size()] = 0;  // convenient for text; not counted in the size
  if (size) *size = static_cast<unsigned long>(data.size());
  return buf;
}

}  // namespace engine
