/*
 * Settles which game and resource versions the client holds, from files in "tempData" and in the
 * package, and measures them against the remote ones. initVer is the entry at start: RemoveTempRes
 * first sorts out damaged or outdated written copies, then the resource version is taken from what
 * is left. Once the caller has filled m_RVersion and m_RResVer, the checks compare them with the
 * local texts, and the saves put a remote version on disk before it becomes the local one. Wiping,
 * reporting and logging go through callbacks in m_env, each tested for being set before it is
 * called.
 */
#include "CVersion.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "NoFollowFiles.h"
#include "SplitFields.h"

namespace {

const char kChannel[] = "sorvi";

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Compares two digit strings of any length by value.
int CompareDigits(const std::string& a, const std::string& b) {
  // For a text of zeros only, find_first_not_of gives npos; min turns that into the size, so the
  // value has length 0 and equals any other zero. "007" against "7" leaves one digit on each side
  // and compares equal.
  const std::size_t za = std::min(a.find_first_not_of('0'), a.size());
  const std::size_t zb = std::min(b.find_first_not_of('0'), b.size());
  const std::size_t la = a.size() - za, lb = b.size() - zb;
  // Without leading zeros the longer number is the larger; at equal length, text order is numeric
  // order. Nothing is converted, so no length can overflow.
  if (la != lb) return la < lb ? -1 : 1;
  const int c = a.compare(za, la, b, zb, lb);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

CVersion* CVersion::GetSingletonPtr() {
  static CVersion* instance = new CVersion();  // never destroyed: read until exit
  return instance;
}

CVersion::CVersion() = default;
CVersion::CVersion(Env env) : m_env(std::move(env)) {}

void CVersion::Log(const std::string& line) const {
  if (m_env.log) m_env.log(line);
}

void CVersion::initVer() {
  // Must come before the reads below: it may empty "tempData", and a "resource_tem.ver" read
  // earlier would then name resources that are gone.
  RemoveTempRes();
  std::string text;
  if (m_env.readFile && m_env.readFile("resource_tem.ver", text)) {
    m_LResVer = text;
  } else if (m_env.readFile && m_env.readFile("resource.ver", text)) {
    m_LResVer = text;
  } else {
    m_LResVer.clear();
    Log("resource.ver cannot be read");
  }
}

namespace {

// The package's version files, which the updater never writes.
const char* const kPackageVersionFiles[] = {"game.ver", "resource.ver"};
constexpr std::size_t kMaxGameVersionBytes = 256;
constexpr std::size_t kMaxResourceVersionBytes = 64;

bool PlainVersionText(const std::string& text, std::size_t maxBytes) {
  if (text.empty() || text.size() > maxBytes) return false;
  for (unsigned char c : text)
    if (c <= ' ' || c >= 0x7f || c == '/' || c == '\\') return false;
  return true;
}

}  // namespace

bool CVersion::WellFormedGameVersion(const std::string& text) {
  if (!PlainVersionText(text, kMaxGameVersionBytes)) return false;
  const std::vector<std::string> parts = SplitFields(text, '.');
  // Also keeps the subtraction below from wrapping around. Leading parts may be words:
  // "android.sorvi.1.2.3" passes, "1.2.x" does not.
  if (parts.size() < 3) return false;
  for (std::size_t i = parts.size() - 3; i < parts.size(); ++i)
    if (!AllDigits(parts[i])) return false;
  return true;
}

bool CVersion::WellFormedResourceVersion(const std::string& text) {
  return PlainVersionText(text, kMaxResourceVersionBytes);
}

void CVersion::RemoveDamagedVersionCopies() {
  if (m_env.tempDir.empty()) return;
  std::error_code ec;
  std::vector<std::filesystem::path> damaged;
  // Links are not followed: what they point to is not ours to judge.
  for (auto it = std::filesystem::recursive_directory_iterator(m_env.tempDir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name != kPackageVersionFiles[0] && name != kPackageVersionFiles[1]) continue;
    std::ifstream in(it->path(), std::ios::binary);
    // One byte more than the limit, so an oversized file shows itself by filling the buffer and
    // need not be read whole.
    std::string text(kMaxGameVersionBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A file shorter than the buffer sets failbit on a normal read, so only bad() counts as a read
    // error.
    const bool read = !in.bad() && text.size() <= kMaxGameVersionBytes;
    const bool sound = read && (name == kPackageVersionFiles[0] ? WellFormedGameVersion(PackageGameVersion(text))
                                                                : WellFormedResourceVersion(text));
    if (!sound) damaged.push_back(it->path());
  }
  // Removal waits until the walk is over, so the directory iterator never runs over entries that
  // are being deleted.
  for (const auto& path : damaged) {
    Log("removing " + path.string() + ": it holds no version and would hide the package's");
    std::filesystem::remove(path, ec);
  }
  if (!damaged.empty() && m_env.forgetFileLookups) m_env.forgetFileLookups();
}

bool CVersion::ReadPackageFile(const std::string& name, std::string& content) const {
  if (m_env.readPackageFile) return m_env.readPackageFile(name, content);
  return m_env.readFile && m_env.readFile(name, content);
}

std::string CVersion::PackageGameVersion(std::string text) {
  // Only the first "*" and the first "$" are replaced: "*.$.1.2.3" becomes "android.sorvi.1.2.3".
  // A text with neither comes back unchanged.
  const std::size_t star = text.find('*');
  if (star != std::string::npos) text.replace(star, 1, "android");
  const std::size_t dollar = text.find('$');
  if (dollar != std::string::npos) text.replace(dollar, 1, kChannel);
  return text;
}

void CVersion::RemoveTempRes() {
  // Goes first because readFile looks in "tempData" before the package: a damaged "game.ver" there
  // would otherwise be read below as the package's version.
  RemoveDamagedVersionCopies();
  std::string written, package, writtenRes;
  bool haveWritten = m_env.readFile && m_env.readFile("game_tem.ver", written);
  if (!m_env.readFile || !m_env.readFile("game.ver", package)) Log("game.ver cannot be read");
  m_Version = package;
  const bool haveWrittenRes = m_env.readFile && m_env.readFile("resource_tem.ver", writtenRes);
  // One damaged copy discards both: a sound written "1.2.6" beside an empty "resource_tem.ver"
  // still ends with the package's "1.2.5".
  if ((haveWritten && !WellFormedGameVersion(written)) || (haveWrittenRes && !WellFormedResourceVersion(writtenRes))) {
    // Not a version the updater writes: neither the copy nor the resources
    // it vouches for can be trusted; start again from the package.
    Log("the written versions are damaged; the downloaded resources are removed");
    if (m_env.wipeTempData) m_env.wipeTempData();
    haveWritten = false;
  }
  if (haveWritten) {
    const std::vector<std::string> w = SplitFields(written, '.');
    const std::vector<std::string> p = SplitFields(package, '.');
    int order = 0;  // written against package
    if (w.size() < 3 || p.size() < 3) {
      // Not comparable: the written copy cannot be trusted over the package.
      Log("version with fewer than three parts: " + written + " / " + package);
      order = -1;
    } else {
      for (std::size_t i = 3; i > 0 && order == 0; --i) {
        const long long a = std::atoll(w[w.size() - i].c_str());
        const long long b = std::atoll(p[p.size() - i].c_str());
        order = a < b ? -1 : a > b ? 1 : 0;
      }
    }
    if (order < 0) {
      if (m_env.wipeTempData) m_env.wipeTempData();
    } else {
      m_Version = written;
    }
  }
  m_Version = PackageGameVersion(m_Version);
  if (m_Version.find("default") != std::string::npos) Log("Undefined distribution channel!");
}

bool CVersion::RepairRefusedGameVersion() {
  if (CheckGameVersion()) return false;
  std::string text;
  if (!ReadPackageFile("game.ver", text)) return false;
  // A scratch object that lends its CheckGameVersion to the package's version, leaving this object
  // untouched until the repair is decided. With local "9.9.9", remote "1.2.7" and package "1.2.5",
  // the prefix "1.2." matches and the repair goes ahead.
  CVersion package;
  package.m_Version = PackageGameVersion(text);
  package.m_RVersion = m_RVersion;
  // Nothing of "tempData" stands in for the package's version, or the
  // package is refused too (a new package is due): nothing to repair.
  if (package.m_Version == m_Version || !package.CheckGameVersion()) return false;
  Log("game version " + m_Version + " is refused and the package's " + package.m_Version +
      " is not: the downloaded resources are removed");
  if (m_env.wipeTempData) m_env.wipeTempData();
  m_Version = package.m_Version;
  // Read after the wipe, so that even when ReadPackageFile falls back to readFile, no copy in
  // "tempData" can answer.
  if (ReadPackageFile("resource.ver", text)) {
    m_LResVer = text;
  } else {
    m_LResVer.clear();
    Log("resource.ver cannot be read");
  }
  return true;
}

int CVersion::CheckGameVersion() const {
  // For "1.2.3" the compared prefix is "1.2.", so remote "1.2.9" matches, while "1.2" is too short
  // and does not. A version without a dot must match whole.
  const std::size_t dot = m_Version.rfind('.');
  if (dot == std::string::npos) return m_RVersion == m_Version ? 1 : 0;
  // The prefix includes the dot, so 1.20.x is not taken for 1.2.x.
  return m_RVersion.compare(0, dot + 1, m_Version, 0, dot + 1) == 0 ? 1 : 0;
}

int CVersion::CompareVersions(const std::string& a, const std::string& b) {
  const std::vector<std::string> pa = SplitFields(a, '.');
  const std::vector<std::string> pb = SplitFields(b, '.');
  for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
    int c;
    if (AllDigits(pa[i]) && AllDigits(pb[i])) {
      c = CompareDigits(pa[i], pb[i]);
    } else {
      // Text order goes character by character, so "9a" is newer than "10a".
      const int t = pa[i].compare(pb[i]);
      c = t < 0 ? -1 : t > 0 ? 1 : 0;
    }
    if (c != 0) return c;
  }
  return pa.size() < pb.size() ? -1 : pa.size() > pb.size() ? 1 : 0;
}

int CVersion::CheckResVersion() const {
  const int c = CompareVersions(m_LResVer, m_RResVer);
  return c == 0 ? 0 : c < 0 ? 1 : 2;
}

// Needs both versions as they stand before SaveResVerToTemDir, which makes them equal: local "36"
// and remote "37" give "DiffMd5List_36.37.csv".
std::string CVersion::GenMd5DiffListFileName() const { return "DiffMd5List_" + m_LResVer + "." + m_RResVer + ".csv"; }

bool CVersion::SaveToTemDir(const char* name, const std::string& text) {
  // "tempData" itself is opened without following a link, as the
  // resources below it are (NoFollowFiles.h); it is the updater's to make.
  std::string dir = m_env.tempDir;
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  // With trailing slashes gone, "a/tempData" splits into parent "a/" and leaf "tempData". An empty
  // tempDir, or one of slashes only, leaves an empty leaf, which is refused below.
  const std::size_t slash = dir.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : dir.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? dir : dir.substr(slash + 1);
  const nofollow::Dir folder = nofollow::OpenFolders(parent, {leaf}, false);
  if (leaf.empty() || !nofollow::ReplaceFile(folder, std::string("Tem_") + name, name, text.data(), text.size())) {
    Log("cannot write " + m_env.tempDir + name);
    return false;
  }
  return true;
}

bool CVersion::SaveGameVerToTemDir() {
  // The file comes first: if writing fails, m_Version keeps its old value and no step is reported.
  if (!SaveToTemDir("game_tem.ver", m_RVersion)) return false;
  m_Version = m_RVersion;
  if (m_env.reportStep) m_env.reportStep(230);
  return true;
}

bool CVersion::SaveResVerToTemDir() {
  // At the next start initVer prefers this file to the package's "resource.ver", so it should be
  // saved only once the resources it names are in place.
  if (!SaveToTemDir("resource_tem.ver", m_RResVer)) return false;
  m_LResVer = m_RResVer;
  if (m_env.reportStep) m_env.reportStep(230);
  return true;
}
