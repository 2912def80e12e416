#include "CVersion.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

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
  const std::size_t za = std::min(a.find_first_not_of('0'), a.size());
  const std::size_t zb = std::min(b.find_first_not_of('0'), b.size());
  const std::size_t la = a.size() - za, lb = b.size() - zb;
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

void CVersion::RemoveTempRes() {
  std::string written, package;
  const bool haveWritten = m_env.readFile && m_env.readFile("game_tem.ver", written);
  if (!m_env.readFile || !m_env.readFile("game.ver", package)) Log("game.ver cannot be read");
  m_Version = package;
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
  const std::size_t star = m_Version.find('*');
  if (star != std::string::npos) m_Version.replace(star, 1, "android");
  const std::size_t dollar = m_Version.find('$');
  if (dollar != std::string::npos) m_Version.replace(dollar, 1, kChannel);
  if (m_Version.find("default") != std::string::npos) Log("Undefined distribution channel!");
}

int CVersion::CheckGameVersion() const {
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

std::string CVersion::GenMd5DiffListFileName() const { return "DiffMd5List_" + m_LResVer + "." + m_RResVer + ".csv"; }

bool CVersion::SaveToTemDir(const char* name, const std::string& text) {
  const std::string temp = m_env.tempDir + "Tem_" + name;
  const std::string final = m_env.tempDir + name;
  std::FILE* f = std::fopen(temp.c_str(), "w+");
  if (!f) {
    Log("cannot write " + temp);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !written || std::rename(temp.c_str(), final.c_str()) != 0) {
    std::remove(temp.c_str());
    Log("cannot write " + final);
    return false;
  }
  return true;
}

bool CVersion::SaveGameVerToTemDir() {
  if (!SaveToTemDir("game_tem.ver", m_RVersion)) return false;
  m_Version = m_RVersion;
  if (m_env.reportStep) m_env.reportStep(230);
  return true;
}

bool CVersion::SaveResVerToTemDir() {
  if (!SaveToTemDir("resource_tem.ver", m_RResVer)) return false;
  m_LResVer = m_RResVer;
  if (m_env.reportStep) m_env.reportStep(230);
  return true;
}
