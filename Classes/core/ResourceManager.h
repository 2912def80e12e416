// The resource update: downloads over HTTP the list of files that differ
// between the local and the remote resource version, skips the files an
// interrupted run already completed ("savemd5list.dat"), asks before
// downloading over a mobile network, then fetches, checks (MD5), unpacks
// (zlib) and stores each file below the writable "tempData" directory on
// its own update thread, and finally records the new versions.
//
// Threads: CheckUpdate, CreateTempDirectory, UpdateMd5List, StartUpdateAll
// and CallBack_StartUpdateAll run on the game thread; the update thread runs
// _UpdateAllFile and everything it calls, including the delegate's
// callbacks, which must only store what they are told. The game thread does
// not touch the lists while the update thread runs. What reaches the
// game-wide state (the funnel report, the exception dialog) goes through
// Hooks::runOnGameThread; start-up sets the hooks (see Hooks).
//
// Safety: names from the server or the resume list are used only when they
// are relative paths of plain segments that name none of the updater's own
// files, and a list that names a file where another entry needs a
// directory is refused; sizes are capped per file and in total; a transfer
// that stalls below a low speed fails, and all attempts at one file share
// one time bound; only http and https are followed, with peer verification on for
// https. Files are written under a temporary name and renamed, so a killed
// update leaves no half-written resource, and every folder below the
// writable path is opened without following a link (NoFollowFiles.h). The list and the files are
// protected by MD5 only, which over plain HTTP guards against damage, not
// against a forger.
//
// instance() is the process-wide manager, built on first use from
// DefaultSetup(), unless a test has installed its own with setShared. The destructor waits for the
// update thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CVersion.h"
#include "UpdateTables.h"

namespace engine {
class FileUtils;
}

// The build switch for resource updates: 1 on, 0 off.
extern "C" unsigned char E_ISUPDATERES;

class ResourceManager;

// What the update thread reports to. The reports run on the update thread
// (under the managers' delegate lock) and must only store what they are
// told. An object that is set as a delegate calls detachFromUpdates first in
// its own destructor: from then on no report reaches it, and one in progress
// has ended. The base destructor detaches too, as a last resort for a
// delegate whose reports touch nothing of the derived part.
class ResourceManagerDelegateProtocol {
public:
  virtual ~ResourceManagerDelegateProtocol();
  virtual void onError(const char* /*text*/) {}
  virtual void onProgress(int /*percent*/) {}
  virtual void onSuccess() {}

protected:
  // Any thread; waits for a report in progress. Nothing when not attached.
  void detachFromUpdates();

private:
  friend class ResourceManager;
  ResourceManager* m_reportsFrom = nullptr;  // guarded by the delegate lock
};

// Bounds and time-outs of the resource update.
struct ResourceUpdateSettings {
  long connectTimeoutMs = 5000;
  long timeoutMs = 100000;  // one whole transfer
  // A transfer slower than lowSpeedBytes per second for lowSpeedSeconds
  // fails, so a silent or trickling server costs an attempt that long, not
  // the whole time-out.
  long lowSpeedBytes = 1024;
  long lowSpeedSeconds = 15;
  // All attempts at one file together; once spent the file fails without
  // further retries.
  long fileTimeMs = 200000;
  int maxRedirects = 3;
  std::int64_t maxListBytes = 4 << 20;                 // the difference list as downloaded
  std::int64_t maxFileBytes = 64 << 20;                // one file, compressed and unpacked
  std::int64_t maxTotalBytes = std::int64_t(2) << 30;  // sum of FileSize in one update
};

// The resource update's seams to the game-wide state, each optional.
// Start-up points them at Global and the engine; tests record them.
struct ResourceUpdateHooks {
  // Runs a task on the game thread (the frame pump's queue). Empty: the
  // task runs at once on the calling thread.
  std::function<void(std::function<void()>)> runOnGameThread;
  // Funnel report; always called on the game thread.
  std::function<void(int step)> statBehavior;
  // The dialog for an exception during a download; game thread.
  std::function<void()> showDownloadErrorDialog;
  // The platform's network state: 1 Wi-Fi, 0 mobile, other none.
  std::function<int()> getNetStats;
  // The mobile-network question on the game thread, with the size in
  // units of 2^21 bytes; calls confirm when the player accepts.
  std::function<void(double size, std::function<void()> confirm)> askMobileDownload;
  // The network framework's reply time-out in ms; any thread.
  std::function<void(std::uint32_t ms)> setReplyTimeout;
  // Forgets the engine's resolved file paths; update thread.
  std::function<void()> purgeFileCache;
  // Any thread.
  std::function<void(const std::string& line)> log;
};

class ResourceManager {
public:
  using Settings = ResourceUpdateSettings;
  using Hooks = ResourceUpdateHooks;

  struct Setup {
    std::string writablePath;  // ends with "/"
    Hooks hooks;
    Settings settings;
  };

  // What instance() is built from; start-up fills it before first use.
  static Setup& DefaultSetup();
  static ResourceManager& instance();
  // Makes instance() return `manager` (not owned) until it is cleared with
  // null; for a host or test that builds its own.
  static void setShared(ResourceManager* manager);

  ResourceManager(std::string writablePath, CVersion& version, Hooks hooks = {}, Settings settings = {});
  virtual ~ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // 1 when updates are on and the local resource version is older.
  int CheckUpdate() const;
  void CreateTempDirectory();
  // Creates a directory for the user only (0700); true when it exists after.
  static bool CreateDirectory(const std::string& path);
  // Downloads and checks the difference list and drops the files already
  // completed: 1; 0 when there is nothing to update or the list is unusable.
  int UpdateMd5List();
  // Sets the long reply time-out and starts (or asks about) the download.
  int StartUpdateAll();
  void CallBack_StartUpdateAll();
  // Starts the update thread unless one is running.
  void CreatUpdateAllFileThread();
  // Waits until the update thread (if any) has ended.
  void WaitForUpdateThread();
  // True from the start of the update thread until it has ended (after its
  // last report).
  bool IsUpdating() const { return m_running; }

  bool DownloadOneFile(const std::string& baseUrl, const tables::Md5ListRecord& record);
  bool _RetryDownloadOneFile(const std::string& baseUrl, const tables::Md5ListRecord& record);
  // GET url + "/" + fileName into out, bounded by maxBytes; true only for a
  // complete transfer with status 200.
  bool DownloadRemoteData(const std::string& url, const std::string& fileName, std::string& out, std::int64_t maxBytes);
  // GET url + "/" + fileName into the file at localPath (at fileName when
  // localPath is null), bounded by the per-file cap. The body goes to
  // localPath + ".part" first and replaces the file only after a complete
  // transfer with status 200; otherwise the old file is kept and false
  // returned. Redirects are not followed. Any thread, one transfer at a time
  // per manager.
  bool DownloadRemoteFile(const std::string& url, const std::string& fileName, const char* localPath);
  // The MD5 digest (32 lowercase hexadecimal digits) of the file found
  // through the search paths of `files`; empty when it is missing or empty.
  static std::string GetFileMd5(engine::FileUtils& files, const std::string& fileName);
  // The same through the engine's file utilities.
  static std::string GetFileMd5(const std::string& fileName);
  // Unpacks and stores one file below "tempData" (written to the updater's
  // own copy first, then renamed into place); false when the data does not
  // unpack within size + 256 KiB or cannot be written.
  bool _SaveResToTemDir(const std::string& data, int size, const std::string& name);
  bool _UpdateAllFile();
  // Update thread, from libcurl while a file arrives: moves the progress on
  // by the share of the file received (of `expected` bytes, 0 when the
  // server did not say), short of what the whole file will report.
  void _OnFileProgress(std::int64_t received, std::int64_t expected);

  // Empties a directory tree, keeping the directory: 1; 0 when it cannot be
  // opened.
  static int RemoveTemRes(const std::string& directory);
  std::string _GetLocalSaveMd5ListPath() const;
  std::uint64_t _GetTotalDownloadFileSize() const;

  // The version path "a.b/res" of the remote versions; empty when the game
  // version has fewer than three parts.
  std::string VersionPath() const;

  // A relative path of plain segments: no "..", ".", empty segment,
  // leading "/", backslash or NUL, at most 255 bytes; and neither one of the
  // updater's own files at the top of "tempData" (IsUpdaterFile) nor below a
  // directory of such a name.
  static bool IsSafeResourceName(const std::string& name);
  // The resume list and the version files' temporary copies at the top of
  // "tempData", and the version files ("game.ver", "resource.ver" and their
  // written copies) at any depth: a resource of that name would replace
  // what the next start reads.
  static bool IsUpdaterFile(const std::string& name);
  // Why a difference list cannot be used, or empty when it can: an unsafe
  // name, a name another entry uses as a directory, a bad size.
  static std::string CheckDiffList(const tables::Md5List& list, const Settings& settings);
  // Adds the usable lines of a resume list ("%d,%s,%s,%d\n") to list.
  static void ParseSaveList(const std::string& text, tables::Md5List& list);

  // The object the update thread reports to (not owned; null: none). It
  // stays set until it is replaced, cleared, or the delegate detaches
  // itself (see ResourceManagerDelegateProtocol). Any thread.
  void setDelegate(ResourceManagerDelegateProtocol* delegate);
  ResourceManagerDelegateProtocol* delegate() const;

  std::string m_strResServerUrl;
  std::unique_ptr<tables::Md5List> m_pMd5List;      // files still to fetch
  std::unique_ptr<tables::Md5List> m_pSaveMd5List;  // files completed

private:
  bool _DownloadMd5ListFile();
  void _ReadLocalSaveMd5ListAndRemoveSameMd5();
  void _CheckWifi();
  bool _WriteLocalSaveMd5List(const tables::Md5ListRecord& record);
  void _OnError(const std::string& text);
  void _OnProgress(int percent);
  void _OnSuccess();
  void ToGameThread(std::function<void()> task);
  // The log lines with the URL and file name, bounded to 1 KiB.
  void Log(const char* format, const std::string& a, const std::string& b);
  void LogLine(const std::string& line);
  void CleanupCurl();

  friend class ResourceManagerDelegateProtocol;
  ResourceManagerDelegateProtocol* m_pDelegate = nullptr;  // guarded by the delegate lock

  std::string m_strWritablePath;
  CVersion& m_version;
  Hooks m_hooks;
  Settings m_settings;
  void* m_pCurl = nullptr;  // CURL*, kept between transfers
  int m_nRetryCount = 0;
  std::string m_body;                     // the file being received
  std::vector<unsigned char> m_unpacked;  // its unpacked bytes
  std::thread m_thread;
  std::atomic<bool> m_running{false};
  // The file being fetched, for its time bound and the progress within it
  // (update thread only).
  struct FileProgress {
    bool active = false;
    std::chrono::steady_clock::time_point deadline;
    std::uint64_t doneBefore = 0;  // FileSize of the files already done
    std::uint64_t size = 0;        // this file's FileSize
    std::uint64_t total = 0;
    int lastPercent = -1;  // the last percent reported
  } m_file;
  // The percent of `done` bytes out of m_file.total.
  int PercentOf(std::uint64_t done) const;
};
