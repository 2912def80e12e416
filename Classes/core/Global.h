// The game-wide state: the scene-state number, the session and screen
// values that several screens share, the start-up set-up (Init,
// PrepareRunScene), the platform-report handlers and the funnel report.
//
// Global::sharedGlobal() is a thin accessor: it returns the instance a host
// or test has installed with Global::setShared, else one built on first use
// over the process's network manager. A test builds its own Global (over its
// own network manager, with the file root, user defaults and clock of its
// engine test driver) and installs it for the code under test.
//
// Game thread only. statBehavior may be raised on any thread: off the game
// thread the report is queued and sent from the game thread's next frame.
// The members are public: the screens read and write them directly.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ChatRecord.h"
#include "Common.pb.h"
#include "GameState.h"
#include "GameTables.h"
#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "base/Geometry.h"

class CredentialStore;
class MyDirectoryProxy;
class MyResourceProxy;
class MyServerProxy;
class NetworkManager;
class NoTouchLayer_Dialog;
class NoTouchLayer_Image;
class SceneState;
class TDCCAccount;

namespace engine {
class Node;
class Object;
class Scene;
}  // namespace engine

struct EquipCompostion {
  int petId = 0;
  std::string description;
  int buffId = 0;
};

class Global {
public:
  explicit Global(NetworkManager& network);
  ~Global();
  Global(const Global&) = delete;
  Global& operator=(const Global&) = delete;

  static Global* sharedGlobal();
  // Installs `global` (not owned) as the shared one; null goes back to the
  // instance built on first use.
  static void setShared(Global* global);

  NetworkManager& network() { return m_network; }

  // -- start-up and life cycle
  void Init();
  void PrepareRunScene();
  void HandleVideoPlayFinished();
  void HandleVideoSkipped();
  void HandleEditTextFinished(const std::string& text, int code);
  void HandlePageFinished();
  void HandleOnLowMemory();
  void statBehavior(int step);
  void statBehaviorEx(int step, int value);
  // Configuration 1010 times the window height / 768; kept once above 0.
  float getGlobalCharacterScaleFactor();
  // A "DEMO" label over the whole scene (z order 99999).
  void addDemoWatermark(engine::Scene* scene);
  void Log2Server(const std::string& name, const std::string& action);
  // Reports a successful share (result 1) to the game server; from the
  // daily-task level on, the day's tasks are fetched again for an open task
  // list.
  void shareResultHandle(int result);
  // Sends the funnel reports queued by other threads; the game thread's
  // frame calls it.
  void flushPendingReports();

  // -- session and account (Session.cpp)
  // The account data remembered per game server: user defaults, and the
  // password digest in m_pCredentials (never in user defaults).
  void loadUserLoadData();
  void saveUserLoadData();
  void ResetAccount();
  void setServerNameAddr(const std::string& name, const std::string& addr, int serverId);
  // Server name, user name and "nFightSpeed" joined; empty without a server.
  std::string GetFightSpeedStr();
  // The logins through the server proxy; their replies set the scene state
  // (38/39 account, 43/44 channel).
  void LoginByUserNamePwd();
  void SorviSDKLogin(bool success, const std::string& userId, const std::string& sessionId);
  void HandleSorviAccountChange(bool success, const std::string& unused, const std::string& userId,
                                const std::string& sessionId);
  void SorviSDKLogout();
  void HandleSessionInvalid();
  // After a return from the background: the versions and the server list
  // again; a server that is gone, in maintenance or has a new resource
  // version restarts from the loading scene. Needs the directory proxy.
  void CheckServerStatus();
  // From a login to the main hub: the archive and server time (scene states
  // 30, 31).
  void loadArchive();
  // A server-time reply: the first of a session starts the clock.
  void onServerTime(int64_t serverSeconds);
  // Sets the server clock, the login-completed flag and the offset.
  void setServerClock(int64_t serverSeconds);

  // Where the per-server password digest is kept: the desktop file store
  // below the writable path unless a test sets its own. Never null.
  std::unique_ptr<CredentialStore> m_pCredentials;

  // -- the server-data cache (NetCache.h): the stale mask, the calls that
  // make data stale, the cached reads and the archives. A read whose bit is
  // clear answers at once, before it returns; a stale one asks the server
  // and answers from the reply handler.
  using UserInfoCallback = std::function<void(const DataContract::UserInfoMsg&)>;
  using PetListCallback = std::function<void(const DataContract::PetListMsg&)>;
  using BagCallback = std::function<void(const DataContract::BagMsg&)>;
  using FriendListCallback = std::function<void(const DataContract::FriendListMsg&)>;
  using EquipmentCallback = std::function<void(const DataContract::EquipmentInfoMsg&)>;
  using PlayerNameCallback = std::function<void(const DataContract::PlayerNameMsg&)>;
  void initNetMask();
  void resetAllNetMask();
  void resetNetMask(DataContract::NetMask n);
  // The send hook's part: a "Game" call named in m_mapNetMask makes its
  // data stale before it is sent.
  void checkToResetMask(const char* service, const char* method);
  void GetCachedUserInfo(const int& placeholder, const UserInfoCallback& callback);
  void GetCachedAllPetsInfo(const int& placeholder, const PetListCallback& callback);
  void GetCachedBagInfo(const unsigned& typeMask, const BagCallback& callback);
  void GetCachedBlackList(const unsigned& placeholder, const FriendListCallback& callback);
  void GetCachedFriendList(const unsigned& placeholder, const FriendListCallback& callback);
  void GetCachedEquipmentList(const int& placeholder, const EquipmentCallback& callback);
  void GetCachedPlayerNameById(const unsigned long long& id, const PlayerNameCallback& callback);
  // Sets bit n (0 to netcache::kMaxArchiveBit; others are refused and
  // logged) of the named archive and stores the whole archive on the server.
  void saveArchive(const char* name, int n);
  // Bit n of the named archive; 0 beyond its words.
  int testArchive(const char* name, int n);
  // After a PvP ranking push: the server-side cues are fetched, and a shown
  // arena scene refreshes its enemies list (layer kind 2) or its ranking
  // (kind 0).
  void TryRefreshPvPRanking();
  // Player id to name, filled by GetCachedPlayerNameById; kept for the
  // process's life (never cleared at logout).
  std::map<uint64_t, std::string> m_mapPlayerNames;

  // The loaded tables. The instance built on first use installs them as
  // GameTables::current() for the core's rules.
  GameTables m_tables;
  // The player's shared game state the core's rules read and write; the
  // instance built on first use installs it as GameState::current(). The
  // members below that carry the same data (pets, stale mask, server time,
  // current stage, dungeon links, team skills, exchanges, main task) are
  // views of it, so there is one copy whichever name a screen uses.
  GameState m_state;
  // Row 7 holds the share texts.
  std::unique_ptr<tables::SharedSDKTable> m_pSharedSDKTable;
  // Dictionary text by id: the toolkit's dictionary lookup unless a test
  // replaces it (empty before the dictionary table is loaded).
  std::function<std::string(int)> dictionary;
  // Configuration text by id: from m_tables unless a test replaces it
  // (empty before the configuration table loads).
  std::function<std::string(int)> configuration;
  // The proxies of the "Login&Game", "Directory" and "Resource"
  // connections, at most one of each; made by the peer-connected hook, a
  // new report of a kind replacing the old proxy. Destroyed first of all
  // members (they act on this object).
  std::unique_ptr<MyServerProxy> m_pServerProxy;
  std::unique_ptr<MyDirectoryProxy> m_pDirectoryProxy;
  std::unique_ptr<MyResourceProxy> m_pResourceProxy;
  // Shows the red error hint of a server error code (the message helpers
  // install it); unset, the error is only logged.
  std::function<void(int code)> showErrorHint;

  uint32_t& m_nCacheMask = m_state.netMask;
  std::map<std::string, int> m_mapNetMask;
  std::map<int, std::vector<EquipCompostion>> m_mapEquipComposition;
  std::vector<int> m_vecEncyclopediaPets;
  std::map<int, std::vector<int>>& m_mapShopExchanges = m_state.shopExchanges;
  std::map<int, std::map<int, int>>& m_mapShopAffordable = m_state.shopAffordable;
  int& m_nPetExchangeAffordable = m_state.petExchangeAffordable;
  int& m_nEquipExchangeAffordable = m_state.equipExchangeAffordable;
  std::map<int, std::vector<int>>& m_mapNextDungeons = m_state.nextDungeons;
  SceneState* m_pSceneState = nullptr;  // retained
  ServerList m_serverList;
  int64_t m_nServerTimeOffset = 0;  // seconds
  std::string m_strAnnounceUrl;
  NoTouchLayer_Dialog* m_pNetDialog = nullptr;    // retained; made by Init
  NoTouchLayer_Image* m_pWaitingLayer = nullptr;  // retained; made by Init
  bool m_bWaiting = false;
  bool m_bNetErrorShown = false;
  engine::Node* m_pFighters[12] = {};  // not retained
  DataContract::PetList& m_allPets = m_state.allPets;
  DataContract::MailBox m_mailBox;
  int m_nLoginStyle = -1;
  std::string m_strUniqueNumber;
  TDCCAccount* m_pAccount = nullptr;  // the analytics SDK's; not owned
  std::string m_strDeviceId;
  bool m_bSavePwd = false;
  std::string m_strUserName;
  std::string m_strPassword;
  std::string m_strServerName;
  std::string m_strServerAddr;
  int m_nServerId = -1;
  int& m_nCurDungeonId = m_state.curDungeonId;
  int& m_nCurStageId = m_state.curStageId;
  int m_nCurBattleId = -1;
  int m_nStageStateBefore = -1;
  std::map<std::string, int> m_mapSkillDelay;  // milliseconds
  std::map<std::string, DataContract::Int64Array> m_mapArchives;
  int64_t& m_nServerTime = m_state.serverTime;  // seconds since 1970
  bool m_bLoginCompleted = false;
  int m_nShadeOpacity = 0;
  std::map<int, std::vector<int>>& m_mapGroupTeamSkills = m_state.groupTeamSkills;
  std::map<int, int>& m_mapGroupFirstPet = m_state.groupFirstPet;
  std::vector<int>& m_vecActiveTeamSkills = m_state.activeTeamSkills;
  std::set<uint64_t>& m_setTeamSkillPets = m_state.teamSkillPets;
  float m_fFrameScaleX = 1;
  float m_fFrameScaleY = 1;
  float m_fFightSpeed = 1.5f;
  bool m_bWorldBossFought = false;
  int& m_nMainTaskId = m_state.mainTaskId;
  float m_fBgScale = 1;
  int m_nReturnToTask = 0;
  int m_nBattleType = 0;
  int m_nSavedFightPos = -2;
  bool m_bNeedLoadTables = true;
  bool m_bExtraAward = false;
  int m_nScreenId = -1;
  DataContract::UserInfo m_opponentInfo;
  bool m_bFightSettled = true;
  engine::Point m_ptArenaScroll{0, 0};
  engine::Node* m_pMenuPanel = nullptr;  // retained
  bool m_bMenuBarShown = true;
  bool m_bWasInBackground = false;
  bool m_bClockStarted = false;
  bool m_bSdkReady = false;
  std::string m_strSdkUserId;
  std::string m_strSdkSession;
  // The world, private, spouse and parked chat lines (the pushes file them).
  ChatRecords m_chatRecords;

private:
  void sendFunnelReport(int step);
  // Points the shared version object at this process's files.
  void configureVersions();

  NetworkManager& m_network;
  engine::Object* m_pFaceTexture = nullptr;  // "Face/res.png", retained
  bool m_bInitDone = false;
  float m_fCharacterScale = 0;
  std::mutex m_pendingMutex;
  std::vector<int> m_pendingSteps;  // funnel steps raised off the game thread
};

// The back-key action of the screens that have one: pop a pushed screen,
// else open the main hub; nothing during the new-player guide.
void backKeyClick();
