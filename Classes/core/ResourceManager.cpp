#include "ResourceManager.h"

#include <curl/curl.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <vector>

#include "MD5.h"
#include "NoFollowFiles.h"
#include "SplitFields.h"
#include "TableSupport.h"
#include "base/FileUtils.h"

unsigned char E_ISUPDATERES = 1;

namespace {

const char kTempDir[] = "tempData";
const char kSaveList[] = "savemd5list.dat";
constexpr std::size_t kMaxNameBytes = 255;
constexpr int kUnpackSlack = 262144;  // bytes beyond FileSize the unpacked data may take

struct Sink {
  std::string* out;
  std::int64_t limit;
};

// libcurl's write callback: appends to the output text; returning less than
// asked stops the transfer with a write error when the bound would be passed.
extern "C" std::size_t write_data(char* data, std::size_t size, std::size_t count, void* user) {
  Sink* sink = static_cast<Sink*>(user);
  const std::size_t n = size * count;
  if (static_cast<std::int64_t>(sink->out->size() + n) > sink->limit) return 0;
  sink->out->append(data, n);
  return n;
}

struct FileSink {
  std::FILE* file;
  std::int64_t written;
  std::int64_t limit;
};

// libcurl's write callback of DownloadRemoteFile: writes through to the
// file, stopping the transfer (short count) at the bound or a write error.
extern "C" std::size_t write_bytes(char* data, std::size_t size, std::size_t count, void* user) {
  FileSink* sink = static_cast<FileSink*>(user);
  const std::size_t n = size * count;
  if (sink->written + static_cast<std::int64_t>(n) > sink->limit) return 0;
  const std::size_t put = std::fwrite(data, 1, n, sink->file);
  sink->written += static_cast<std::int64_t>(put);
  return put;
}

// libcurl's progress callback while a resource file arrives.
extern "C" int OnTransferProgress(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
  static_cast<ResourceManager*>(user)->_OnFileProgress(received, expected);
  return 0;  // go on
}

// Every unpacked file is written under this name in its folder first, then
// renamed into place: a name of the updater's own, so no resource can be
// written through another resource, and short, so the longest resource name
// still has its copy.
const char kUnpackCopy[] = "Tem_unpacked.part";

// The updater's own files at the top of "tempData" (CVersion writes the
// version files through a "Tem_" copy).
const char* const kUpdaterFiles[] = {kSaveList, "Tem_game_tem.ver", "Tem_resource_tem.ver"};
// The files the version reader trusts. It finds them through the search
// paths, which reach into folders of "tempData" too, so a resource of one of
// these names at any depth could stand in for the package's version or the
// written one.
const char* const kVersionFiles[] = {"game.ver", "resource.ver", "game_tem.ver", "resource_tem.ver"};

// Percent-escapes what is not an unreserved URL character, keeping "/".
std::string EscapePath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (unsigned char c : path) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == '/') {
      out.push_back(char(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

namespace {
// One lock for every manager and delegate: it guards the pairing of the two
// and is held while a report runs, so a delegate that detaches waits for
// the report in progress. Recursive: a report may replace the delegate.
std::recursive_mutex& DelegateLock() {
  static std::recursive_mutex* lock = new std::recursive_mutex;  // used until exit
  return *lock;
}
}  // namespace

ResourceManagerDelegateProtocol::~ResourceManagerDelegateProtocol() { detachFromUpdates(); }

void ResourceManagerDelegateProtocol::detachFromUpdates() {
  std::lock_guard<std::recursive_mutex> lock(DelegateLock());
  if (m_reportsFrom && m_reportsFrom->m_pDelegate == this) m_reportsFrom->m_pDelegate = nullptr;
  m_reportsFrom = nullptr;
}

void ResourceManager::setDelegate(ResourceManagerDelegateProtocol* delegate) {
  std::lock_guard<std::recursive_mutex> lock(DelegateLock());
  if (m_pDelegate) m_pDelegate->m_reportsFrom = nullptr;
  if (delegate && delegate->m_reportsFrom && delegate->m_reportsFrom != this)
    delegate->m_reportsFrom->m_pDelegate = nullptr;  // one manager at a time
  m_pDelegate = delegate;
  if (delegate) delegate->m_reportsFrom = this;
}

ResourceManagerDelegateProtocol* ResourceManager::delegate() const {
  std::lock_guard<std::recursive_mutex> lock(DelegateLock());
  return m_pDelegate;
}

ResourceManager::Setup& ResourceManager::DefaultSetup() {
  static Setup setup;
  return setup;
}

namespace {
ResourceManager* g_sharedManager = nullptr;
}  // namespace

void ResourceManager::setShared(ResourceManager* manager) { g_sharedManager = manager; }

ResourceManager& ResourceManager::instance() {
  if (g_sharedManager) return *g_sharedManager;
  static ResourceManager manager(DefaultSetup().writablePath, *CVersion::GetSingletonPtr(), DefaultSetup().hooks,
                                 DefaultSetup().settings);
  return manager;
}

ResourceManager::ResourceManager(std::string writablePath, CVersion& version, Hooks hooks, Settings settings)
    : m_strWritablePath(std::move(writablePath)), m_version(version), m_hooks(std::move(hooks)), m_settings(settings) {}

ResourceManager::~ResourceManager() {
  WaitForUpdateThread();
  CleanupCurl();
  setDelegate(nullptr);
}

void ResourceManager::CleanupCurl() {
  if (m_pCurl) curl_easy_cleanup(static_cast<CURL*>(m_pCurl));
  m_pCurl = nullptr;
}

void ResourceManager::ToGameThread(std::function<void()> task) {
  if (m_hooks.runOnGameThread) {
    m_hooks.runOnGameThread(std::move(task));
  } else {
    task();
  }
}

void ResourceManager::LogLine(const std::string& line) {
  if (m_hooks.log) m_hooks.log(line);
}

void ResourceManager::Log(const char* format, const std::string& a, const std::string& b) {
  if (!m_hooks.log) return;
  char line[1024];
  // lint: format-checked (private; every caller passes a literal with two %s)
  std::snprintf(line, sizeof line, format, a.c_str(), b.c_str());
  m_hooks.log(line);
}

int ResourceManager::CheckUpdate() const { return E_ISUPDATERES && m_version.CheckResVersion() == 1 ? 1 : 0; }

bool ResourceManager::CreateDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  struct stat st;
  return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ResourceManager::CreateTempDirectory() { nofollow::OpenFolders(m_strWritablePath, {kTempDir}, true); }

std::string ResourceManager::_GetLocalSaveMd5ListPath() const { return m_strWritablePath + kTempDir + "/" + kSaveList; }

std::uint64_t ResourceManager::_GetTotalDownloadFileSize() const {
  std::uint64_t total = 0;
  if (!m_pMd5List) return 0;
  for (const auto& entry : m_pMd5List->records) {
    if (entry.second->FileSize > 0) total += static_cast<std::uint64_t>(entry.second->FileSize);
  }
  return total;
}

std::string ResourceManager::VersionPath() const {
  const std::vector<std::string> v = SplitFields(m_version.m_RVersion, '.');
  if (v.size() < 3 || m_version.m_RResVer.empty()) return {};
  return v[v.size() - 3] + "." + v[v.size() - 2] + "/" + m_version.m_RResVer;
}

bool ResourceManager::IsUpdaterFile(const std::string& name) {
  for (const char* own : kUpdaterFiles)
    if (name == own) return true;
  const std::size_t slash = name.rfind('/');
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  for (const char* version : kVersionFiles)
    if (last == version) return true;
  // Each file is unpacked under this name in its own folder.
  return last == kUnpackCopy;
}

bool ResourceManager::IsSafeResourceName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameBytes || IsUpdaterFile(name)) return false;
  // A directory of an own file's name would stand in that file's way.
  if (IsUpdaterFile(name.substr(0, name.find('/')))) return false;
  for (const std::string& segment : SplitFields(name, '/')) {
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (segment.find('\\') != std::string::npos || segment.find('\0') != std::string::npos) return false;
  }
  return true;
}

std::string ResourceManager::CheckDiffList(const tables::Md5List& list, const Settings& settings) {
  if (!list.errorText.empty()) return "unreadable: " + list.errorText;
  std::set<std::string> names;
  for (const auto& entry : list.records) names.insert(entry.second->Name);
  std::int64_t total = 0;
  for (const auto& entry : list.records) {
    const tables::Md5ListRecord& r = *entry.second;
    if (!IsSafeResourceName(r.Name)) return "unsafe name: " + r.Name.substr(0, 64);
    // A file and a directory of one name cannot both land: whichever comes
    // second fails on every try, and so does every later update.
    for (std::size_t cut = r.Name.find('/'); cut != std::string::npos; cut = r.Name.find('/', cut + 1)) {
      if (names.count(r.Name.substr(0, cut))) return "name used as a directory: " + r.Name.substr(0, cut).substr(0, 64);
    }
    if (r.FileSize < 0 || r.FileSize > settings.maxFileBytes) return "bad size of " + r.Name;
    total += r.FileSize;  // int64: 2^31 records of int size cannot overflow it
    if (total > settings.maxTotalBytes) return "total size too large";
  }
  return {};
}

void ResourceManager::ParseSaveList(const std::string& text, tables::Md5List& list) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> parts = SplitFields(line, ',');
    if (parts.size() < 4 || !IsSafeResourceName(parts[1])) continue;
    list.AddMd5Item(tables::ReadInt(parts[0].c_str()), parts[1], parts[2], tables::ReadInt(parts[3].c_str()));
  }
}

bool ResourceManager::DownloadRemoteData(const std::string& url, const std::string& fileName, std::string& out,
                                         std::int64_t maxBytes) {
  try {
    if (url.empty() || fileName.empty()) return false;
    if (!m_pCurl) m_pCurl = curl_easy_init();
    CURL* curl = static_cast<CURL*>(m_pCurl);
    if (!curl) return false;
    Log(m_nRetryCount < 1 ? "begin DownloadRemoteData url:%s filename:%s......."
                          : "retry DownloadRemoteData url:%s filename:%s.......",
        url, fileName);
    out.clear();
    Sink sink{&out, maxBytes};
    const std::string full = url + "/" + EscapePath(fileName);
    curl_easy_setopt(curl, CURLOPT_URL, full.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_data);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM: we are not the main thread
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(m_settings.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    long timeoutMs = m_settings.timeoutMs;
    if (m_file.active) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(m_file.deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      timeoutMs = std::min<long>(timeoutMs, static_cast<long>(left.count()));
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(m_settings.connectTimeoutMs, timeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, m_settings.lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_settings.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, m_file.active ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnTransferProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    const CURLcode result = curl_easy_perform(curl);
    long code = 0;
    const bool haveCode = curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK;
    if (result != CURLE_OK || !haveCode || code != 200) {
      CleanupCurl();
      Log("DownloadRemoteData fail url:%s filename:%s.......", url, fileName);
      if (result != CURLE_OK) LogLine(curl_easy_strerror(result));
      out.clear();
      return false;
    }
    Log("DownloadRemoteData...end url:%s filename:%s.......", url, fileName);
    return true;
  } catch (const std::exception&) {
    out.clear();
    // The task holds its own copy of the hook: it may run after this manager is gone.
    ToGameThread([show = m_hooks.showDownloadErrorDialog] {
      if (show) show();
    });
    return false;
  }
}

bool ResourceManager::DownloadRemoteFile(const std::string& url, const std::string& fileName, const char* localPath) {
  if (url.empty() || fileName.empty()) return false;
  const std::string target = localPath ? localPath : fileName;
  if (target.empty()) return false;
  const std::string part = target + ".part";
  try {
    if (!m_pCurl) m_pCurl = curl_easy_init();
    CURL* curl = static_cast<CURL*>(m_pCurl);
    if (!curl) return false;
    // Made afresh and never through a link of that name.
    std::remove(part.c_str());
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (fd >= 0 && !file) ::close(fd);
    if (!file) {
      CleanupCurl();
      return false;
    }
    FileSink sink{file, 0, m_settings.maxFileBytes};
    const std::string full = url + "/" + EscapePath(fileName);
    curl_easy_setopt(curl, CURLOPT_URL, full.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_bytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);  // the handle is shared with DownloadRemoteData
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a bound a server that stalls would hold the calling thread
    // for ever.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, m_settings.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, m_settings.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, m_settings.lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_settings.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_settings.maxFileBytes));
    const CURLcode result = curl_easy_perform(curl);
    long code = 0;
    const bool haveCode = curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK;
    const bool closed = std::fclose(file) == 0;
    if (result != CURLE_OK || !haveCode || code != 200 || !closed) {
      CleanupCurl();
      if (result != CURLE_OK) LogLine(curl_easy_strerror(result));
      std::remove(part.c_str());
      return false;
    }
    if (std::rename(part.c_str(), target.c_str()) != 0) {
      std::remove(part.c_str());
      return false;
    }
    return true;
  } catch (const std::exception&) {
    std::remove(part.c_str());
    ToGameThread([show = m_hooks.showDownloadErrorDialog] {
      if (show) show();
    });
    return false;
  }
}

std::string ResourceManager::GetFileMd5(engine::FileUtils& files, const std::string& fileName) {
  if (fileName.empty() || !files.isFileExist(fileName)) return {};
  std::string path = files.fullPathForFilename(fileName);
  // A name found through no search path is the package root's, never one
  // relative to the working directory.
  if (path == fileName && path[0] != '/') path = files.getPackageRoot() + path;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  MD5::md5_context context;
  MD5::md5_starts(context);
  std::vector<std::uint8_t> block(1 << 16);
  std::size_t total = 0;
  for (std::size_t n; (n = std::fread(block.data(), 1, block.size(), f)) > 0;) {
    MD5::md5_update(context, block.data(), n);
    total += n;
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed || total == 0) return {};
  std::uint8_t digest[16];
  MD5::md5_finish(context, digest);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (std::uint8_t b : digest) {
    hex.push_back(kHex[b >> 4]);
    hex.push_back(kHex[b & 15]);
  }
  return hex;
}

std::string ResourceManager::GetFileMd5(const std::string& fileName) {
  return GetFileMd5(*engine::FileUtils::sharedFileUtils(), fileName);
}

bool ResourceManager::_DownloadMd5ListFile() {
  if (!CheckUpdate()) return false;
  const std::string path = VersionPath();
  if (path.empty()) {
    LogLine("remote version " + m_version.m_RVersion + " has too few parts for the version path");
    return false;
  }
  const std::string url = m_strResServerUrl + "/_res/" + path + "/Md5List/DiffMd5List/zh_CN/android/sorvi";
  std::string text;
  if (!DownloadRemoteData(url, m_version.GenMd5DiffListFileName(), text, m_settings.maxListBytes)) return false;
  auto list = std::make_unique<tables::Md5List>(text.data(), static_cast<unsigned>(text.size()));
  const std::string why = CheckDiffList(*list, m_settings);
  if (!why.empty()) {
    LogLine("difference list refused: " + why);
    return false;
  }
  m_pMd5List = std::move(list);
  return true;
}

int ResourceManager::UpdateMd5List() {
  if (m_running) return 0;
  if (!_DownloadMd5ListFile()) return 0;
  if (m_hooks.statBehavior) m_hooks.statBehavior(210);
  _ReadLocalSaveMd5ListAndRemoveSameMd5();
  return 1;
}

void ResourceManager::_ReadLocalSaveMd5ListAndRemoveSameMd5() {
  std::string text;
  ReadWholeFile(_GetLocalSaveMd5ListPath(), text);  // missing reads as empty
  m_pSaveMd5List = std::make_unique<tables::Md5List>();
  ParseSaveList(text, *m_pSaveMd5List);
  if (!m_pMd5List) return;
  for (const auto& done : m_pSaveMd5List->records) {
    auto& pending = m_pMd5List->records;
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->second->Name != done.second->Name) continue;
      if (it->second->FileSize == done.second->FileSize && it->second->Md5 == done.second->Md5) pending.erase(it);
      break;  // only the first pending record of that name is examined
    }
  }
}

int ResourceManager::StartUpdateAll() {
  if (m_hooks.setReplyTimeout) m_hooks.setReplyTimeout(50000);
  _CheckWifi();
  return 1;
}

void ResourceManager::_CheckWifi() {
  const int state = m_hooks.getNetStats ? m_hooks.getNetStats() : -1;
  if (state == 1) {
    CreatUpdateAllFileThread();
  } else if (state == 0 && m_hooks.askMobileDownload) {
    m_hooks.askMobileDownload(static_cast<double>(_GetTotalDownloadFileSize()) / 2097152.0,
                              [this] { CallBack_StartUpdateAll(); });
  }
}

void ResourceManager::CallBack_StartUpdateAll() { CreatUpdateAllFileThread(); }

void ResourceManager::CreatUpdateAllFileThread() {
  if (m_running.exchange(true)) return;
  if (m_thread.joinable()) m_thread.join();  // a finished earlier run
  m_thread = std::thread([this] {
    _UpdateAllFile();
    m_running = false;
  });
}

void ResourceManager::WaitForUpdateThread() {
  if (m_thread.joinable()) m_thread.join();
}

bool ResourceManager::DownloadOneFile(const std::string& baseUrl, const tables::Md5ListRecord& record) {
  std::string& data = m_body;  // reused: its capacity outlives the file
  if (DownloadRemoteData(baseUrl, record.Name + ".dat", data, m_settings.maxFileBytes)) {
    MD5 digest;
    digest.GenerateMD5(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    if (digest.ToString() == record.Md5 && _SaveResToTemDir(data, record.FileSize, record.Name)) return true;
  }
  return _RetryDownloadOneFile(baseUrl, record);
}

bool ResourceManager::_RetryDownloadOneFile(const std::string& baseUrl, const tables::Md5ListRecord& record) {
  if (m_nRetryCount > 5) return false;
  if (m_file.active && std::chrono::steady_clock::now() >= m_file.deadline) {
    Log("DownloadRemoteData gives up url:%s filename:%s: its time is spent", baseUrl, record.Name);
    return false;
  }
  ++m_nRetryCount;
  return DownloadOneFile(baseUrl, record);
}

bool ResourceManager::_SaveResToTemDir(const std::string& data, int size, const std::string& name) {
  if (!IsSafeResourceName(name) || size < 0 || size > m_settings.maxFileBytes) return false;
  // The buffer is kept between files and only grows; the bound is the
  // length handed to uncompress, not the buffer's size.
  const std::size_t bound = static_cast<std::size_t>(size) + kUnpackSlack;
  if (m_unpacked.size() < bound) m_unpacked.resize(bound);
  std::vector<unsigned char>& unpacked = m_unpacked;
  uLongf length = static_cast<uLongf>(bound);
  if (uncompress(unpacked.data(), &length, reinterpret_cast<const Bytef*>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK) {
    LogLine("unpacking " + name + " failed");
    return false;
  }
  // Every folder from "tempData" down is opened without following a link,
  // so a link planted inside "tempData" cannot send the file elsewhere.
  std::vector<std::string> folders{kTempDir};
  const std::vector<std::string> segments = SplitFields(name, '/');
  folders.insert(folders.end(), segments.begin(), segments.end() - 1);
  const nofollow::Dir dir = nofollow::OpenFolders(m_strWritablePath, folders, true);
  if (!dir.ok()) {
    LogLine("the folder of " + name + " cannot be made");
    return false;
  }
  if (!nofollow::ReplaceFile(dir, kUnpackCopy, segments.back(), unpacked.data(), length)) {
    LogLine("writing " + name + " failed");
    return false;
  }
  return true;
}

bool ResourceManager::_WriteLocalSaveMd5List(const tables::Md5ListRecord& record) {
  char line[512];  // names are at most 255 bytes, so a line always fits
  const int n = std::snprintf(line, sizeof line, "%d,%s,%s,%d\n", record.Id, record.Name.c_str(),
                              record.Md5.substr(0, 64).c_str(), record.FileSize);
  if (n <= 0 || n >= int(sizeof line)) return false;
  const nofollow::Dir dir = nofollow::OpenFolders(m_strWritablePath, {kTempDir}, true);
  return nofollow::AppendFile(dir, kSaveList, line, std::size_t(n));
}

bool ResourceManager::_UpdateAllFile() {
  if (!m_pMd5List) {
    _OnError("m_pMd5List is null!");
    return false;
  }
  if (m_strResServerUrl.empty()) {
    _OnError("resource server url is null!");
    return false;
  }
  const std::string path = VersionPath();
  if (path.empty()) {
    _OnError("remote game version is too short!");
    return false;
  }
  if (!m_pSaveMd5List) m_pSaveMd5List = std::make_unique<tables::Md5List>();
  const std::string base = m_strResServerUrl + "/_res/" + path + "/Resource_Zip";
  const std::uint64_t total = _GetTotalDownloadFileSize();
  std::uint64_t done = 0;
  m_file.lastPercent = -1;
  while (!m_pMd5List->records.empty()) {
    const tables::Md5ListRecord record = *m_pMd5List->records.begin()->second;
    m_nRetryCount = 0;
    m_file.active = true;
    m_file.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_settings.fileTimeMs);
    m_file.doneBefore = done;
    m_file.size = static_cast<std::uint64_t>(std::max(record.FileSize, 0));
    m_file.total = total;
    const bool fetched = DownloadOneFile(base, record);
    m_file.active = false;
    if (!fetched) {
      char text[128];
      std::snprintf(text, sizeof text, "download %s failed!", record.Name.c_str());
      _OnError(text);
      return false;
    }
    m_pSaveMd5List->AddMd5Item(record.Id, record.Name, record.Md5, record.FileSize);
    _WriteLocalSaveMd5List(record);
    m_pMd5List->records.erase(record.Id);
    done += static_cast<std::uint64_t>(std::max(record.FileSize, 0));
    _OnProgress(PercentOf(done));
  }
  CleanupCurl();
  _OnSuccess();
  return true;
}

int ResourceManager::RemoveTemRes(const std::string& directory) {
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return 0;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string full = directory + "/" + name;
    struct stat st;
    if (::lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {  // a link is removed, not followed
      if (RemoveTemRes(full) == 1) ::rmdir(full.c_str());
    } else {
      std::remove(full.c_str());
    }
  }
  ::closedir(dir);
  return 1;
}

void ResourceManager::_OnError(const std::string& text) {
  std::lock_guard<std::recursive_mutex> lock(DelegateLock());
  if (m_pDelegate) m_pDelegate->onError(text.c_str());
}

int ResourceManager::PercentOf(std::uint64_t done) const {
  const std::uint64_t total = m_file.total;
  return total == 0 ? 100 : static_cast<int>(static_cast<float>(double(done) / double(total)) * 100);
}

void ResourceManager::_OnFileProgress(std::int64_t received, std::int64_t expected) {
  if (!m_file.active || expected <= 0 || received <= 0 || m_file.size == 0) return;
  const double share = std::min(1.0, double(received) / double(expected));
  const int percent = PercentOf(m_file.doneBefore + static_cast<std::uint64_t>(share * double(m_file.size)));
  // The whole file's own report follows; a value between is only told once.
  if (percent <= m_file.lastPercent || percent >= PercentOf(m_file.doneBefore + m_file.size)) return;
  _OnProgress(percent);
}

void ResourceManager::_OnProgress(int percent) {
  m_file.lastPercent = percent;
  std::lock_guard<std::recursive_mutex> lock(DelegateLock());
  if (m_pDelegate) m_pDelegate->onProgress(percent);
}

void ResourceManager::_OnSuccess() {
  if (m_hooks.purgeFileCache) m_hooks.purgeFileCache();
  ToGameThread([report = m_hooks.statBehavior] {
    if (report) report(220);
  });
  // The versions are written before the resume list goes, so a failure here
  // leaves the next start to resume rather than to start over.
  if (!m_version.SaveGameVerToTemDir() || !m_version.SaveResVerToTemDir()) {
    _OnError("saving the versions failed!");
    return;
  }
  std::remove(_GetLocalSaveMd5ListPath().c_str());
  Log("_OnSuccess m_Version:%s m_LResVer:%s.......", m_version.m_Version, m_version.m_LResVer);
  if (m_hooks.setReplyTimeout) m_hooks.setReplyTimeout(10000);
  std::lock_guard<std::recursive_mutex> lock(DelegateLock());
  if (m_pDelegate) m_pDelegate->onSuccess();
}
