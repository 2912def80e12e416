// The client's four version texts: the local game and resource versions
// (the package plus the downloaded updates) and the remote ones the
// directory service announces. Reads and writes the version files, decides
// whether the game version is accepted and whether resources are out of
// date, names the difference list, and at start wipes downloaded resources
// older than the installed package.
//
// Everything runs on the game thread except the two Save operations, which
// the resource-update thread runs when an update completes; the two never
// overlap. GetSingletonPtr is the process-wide copy that start-up configures
// with Configure; tests build their own with their own Env.
#pragma once

#include <functional>
#include <string>

class CVersion {
public:
  // What the versions reach outside themselves, passed in so a test can
  // point them at a scratch directory.
  struct Env {
    // The writable "tempData" directory, ending with "/".
    std::string tempDir;
    // Reads a version file whole through the search paths ("tempData"
    // before the package); false when it is not found.
    std::function<bool(const std::string& name, std::string& content)> readFile;
    // Empties "tempData" (the directory itself stays).
    std::function<void()> wipeTempData;
    // Forgets the file lookups resolved so far, after a file of "tempData"
    // was removed; may be empty.
    std::function<void()> forgetFileLookups;
    // Reads a file of the application package alone, never a copy in
    // "tempData"; empty: readFile is used.
    std::function<bool(const std::string& name, std::string& content)> readPackageFile;
    // The funnel report (step number). Called from whichever thread saves;
    // start-up makes it hand the report to the game thread.
    std::function<void(int step)> reportStep;
    std::function<void(const std::string& line)> log;
  };

  static CVersion* GetSingletonPtr();

  CVersion();
  explicit CVersion(Env env);
  void Configure(Env env) { m_env = std::move(env); }

  // RemoveTempRes, then the local resource version from "resource_tem.ver",
  // else from the package's "resource.ver".
  void initVer();
  // Sets m_Version from the written copy or the package, wiping "tempData"
  // when the written copy is older than the package. A start repairs what
  // only a damaged or hostile update leaves: a copy of "game.ver" or
  // "resource.ver" inside "tempData" (which the search paths find before
  // the package's) that holds no version is removed, and written copies
  // that hold none (WellFormedGameVersion, WellFormedResourceVersion) wipe
  // "tempData" as an older copy does.
  void RemoveTempRes();
  // The remote game version is refused (CheckGameVersion 0) with the local
  // version taken from "tempData" (the written copy or a copy of
  // "game.ver") but accepted with the package's own: what "tempData" holds
  // can never be used with this server, so it is emptied and the package's
  // versions taken. True when it did; the caller checks again.
  bool RepairRefusedGameVersion();

  // A game version the updater could have written: at most 256 printable
  // bytes without space or "/", at least three "."-separated parts, the
  // last three decimal numbers.
  static bool WellFormedGameVersion(const std::string& text);
  // A resource version: 1 to 64 printable bytes without space or "/" (it
  // becomes part of a file name and of the update's address).
  static bool WellFormedResourceVersion(const std::string& text);

  // 1 when the remote game version differs from the local one at most in
  // its last part; else 0.
  int CheckGameVersion() const;
  int CheckCompleteVersion() const { return m_RVersion == m_Version ? 1 : 0; }
  // 0 when the resource versions are equal, 1 when the local one is older,
  // 2 when it is newer.
  int CheckResVersion() const;

  // Write the remote version into "tempData" and make it the local one;
  // false (and nothing changed) when the file cannot be written.
  bool SaveGameVerToTemDir();
  bool SaveResVerToTemDir();

  const std::string& GetResourceVer() const { return m_LResVer; }
  std::string GenMd5DiffListFileName() const;

  // Compares two "."-separated version texts part by part: numerically
  // where both parts are all digits, as text otherwise; a text that is a
  // prefix of the other is older. -1, 0 or 1.
  static int CompareVersions(const std::string& a, const std::string& b);

  std::string m_Version;   // local game version
  std::string m_RVersion;  // remote game version
  std::string m_LResVer;   // local resource version
  std::string m_RResVer;   // remote resource version

private:
  bool SaveToTemDir(const char* name, const std::string& text);
  void Log(const std::string& line) const;
  // Removes copies of the package's version files in "tempData" that hold
  // no version.
  void RemoveDamagedVersionCopies();
  bool ReadPackageFile(const std::string& name, std::string& content) const;
  // m_Version from the package's text: "*" and "$" replaced.
  static std::string PackageGameVersion(std::string text);

  Env m_env;
};
