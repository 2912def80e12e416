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
// The table thread (CreateLoadTablesThread) writes no member: it loads a
// set of its own, and the game thread's frame publishes it into the table
// slots. Global owns the frame pump (m_pNetTick, made at construction), the
// loader list it completes and the action-point counter.
// The members are public: the screens read and write them directly.
#pragma once

#include <atomic>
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
#include "MultiThreadLoader.h"
#include "TableLoad.h"
#include "UpdateTables.h"
#include "base/Geometry.h"

class ApCounter;
class CredentialStore;
class MyDirectoryProxy;
class MyResourceProxy;
class MyServerProxy;
class NetTick;
class NetworkHooks;
class NetworkManager;
class NoTouchLayer_Dialog;
class NoTouchLayer_Image;
class SceneState;
class TDCCAccount;
struct PreloadTargets;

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
  // The game connection's proxy of the shared instance; null until the
  // "Login&Game" peer has connected.
  static MyServerProxy* serverProxy();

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
  // Opens the world-boss screen; with `fetch`, after the formation (once per
  // login) and the world-boss state have come from the server. Defined
  // with the record helpers.
  void enterWorldBossLayer(bool fetch);
  // Brings the hub's bottom menu bar back into view (the guide calls it
  // before its steps on the hub). Defined with the record helpers.
  void ShowTopMenu();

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
  // Re-login with the kept channel session; its reply marks every cached
  // read stale and fetches the user info again.
  void ReGetUserInfo();
  void ReGetUserInfoCallBack();
  // From a login to the main hub: the archive and server time (scene states
  // 30, 31), then the hub's data and the hub.
  void loadArchive();
  void enterGameMain();
  void enterGameMainLayer();
  // The reset of all session state; building the loading scene runs it.
  void onLogout();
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

  // -- table loading, the frame pump's loaders, action points, chat
  // The configuration and dictionary tables alone, on the game thread, from
  // the file utilities' search paths.
  void PreLoadTable();
  // Starts the table thread once (0; -1 when one was already started) and
  // sets the logo layer to status 2. The thread builds a set of its own; the
  // game thread's frame hands each progress value to tableProgress in order
  // and, once the thread has ended, publishes the set into the table slots,
  // builds the derived indexes, reports progress 1 and funnel step 400 and
  // takes the shade opacity (configuration 1037). No table is replaced while
  // the game thread could be reading it. A set with a table that did not
  // parse is not published: each such table is logged with its reason and
  // tableFailure is told, so the start stops at loading.
  int CreateLoadTablesThread();
  // True once the table thread has ended (its set may not be published yet).
  bool tableThreadDone() const;
  void FreePreTable();
  // Every effect picture, by ascending id, into the texture cache.
  static void loadEffectAsync();
  // The delay of a character's action in seconds; 0 when unknown.
  float getSkillDelay(const std::string& character, const std::string& action) const;
  // Game thread: each progress value of the table load, in order. Sets the
  // logo layer's value (the running scene's child with tag 1) unless a test
  // replaces it.
  std::function<void(float)> tableProgress;
  // Game thread: the message for a table load that cannot be used
  // (DescribeTableFailures). Shows it on the logo layer unless a test
  // replaces it.
  std::function<void(const std::string& message)> tableFailure;
  // The background loaders of this game; the frame pump completes one per
  // frame.
  LoaderList& loaders() { return m_loaders; }
  void startCountAp();
  void stopCountAp();
  // The mysterious shop's renewal timer "SteriousEvent": for `seconds` above
  // 0 it replaces an armed one; when it fires it pushes the shop's cue (525)
  // and redraws the marks that show it (refreshTimerPetCueUI). 0 or less
  // leaves an armed timer in place. The timer outlives every screen.
  void setTimerSteriousEvent(int64_t seconds);
  // The main menu's cue marks, and the shop hub's mysterious-shop mark when
  // the hub is the running scene's child 104.
  void refreshTimerPetCueUI();
  // Made on first use, over this Global.
  ApCounter& apCounter();
  int addToChatRecordWorld(ChatRecordUnit* record) { return m_chatRecords.addToChatRecordWorld(record); }
  int addToChatRecordPersonal(ChatRecordUnit* record, const long long& time) {
    return m_chatRecords.addToChatRecordPersonal(record, time);
  }
  void addToChatRecordConsort(ChatRecordUnit* record) { m_chatRecords.addToChatRecordConsort(record); }
  void waitChatRecordConsort(ChatRecordUnit* record) { m_chatRecords.waitChatRecordConsort(record); }
  void clearChatRecord() { m_chatRecords.clearChatRecord(); }
  void ReceiveNewRecord(int type, bool mine) { m_chatRecords.ReceiveNewRecord(type, mine); }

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
  // The network and scene-change hooks; registered by PrepareRunScene.
  std::unique_ptr<NetworkHooks> m_pNetworkHooks;
  // Puts the waiting indicator on `node` (z order 10008, tag 100) unless it
  // already has a parent.
  void addLoadingLayer(engine::Node* node);
  // On screens 1018 (mail), 1027, 1031 and 1033 (social) opens the hub,
  // then redraws the status bar when one is shown. No flow calls it.
  void enterForegroundAndRefreshUI();
  // Shows the error hint of a server error code (errorString with the
  // redirect flag); Init installs it unless it is set already. Unset, the
  // error is only logged.
  std::function<void(int code)> showErrorHint;
  // The directory endpoint the loading scene connects to: the probe of
  // "ip.config" (getDirectoryServer, which blocks) unless a host or test
  // sets its own.
  std::function<std::string()> directoryServer;

  uint32_t& m_nCacheMask = m_state.netMask;
  std::map<std::string, int> m_mapNetMask;
  std::map<int, std::vector<EquipCompostion>> m_mapEquipComposition;
  NetTick* m_pNetTick = nullptr;  // one reference; made by the constructor
  // The table slots, in load order's class list; those the core's rules read
  // are views of m_tables' slots (m_pSharedSDKTable is above). Filled by
  // the table load on the game thread.
  std::unique_ptr<tables::ConfigTable>& m_pConfigTable = m_tables.config;
  std::unique_ptr<tables::SkillTable> m_pSkillTable;
  std::unique_ptr<tables::BuffTable> m_pBuffTable;
  std::unique_ptr<tables::BulletTable> m_pBulletTable;
  std::unique_ptr<tables::CharacterTable>& m_pCharacterTable = m_tables.characters;
  std::unique_ptr<tables::DictionaryTable> m_pDictionaryTable;
  std::unique_ptr<tables::DungeonTable>& m_pDungeonTable = m_tables.dungeons;
  std::unique_ptr<tables::StageTable>& m_pStageTable = m_tables.stages;
  std::unique_ptr<tables::MonsterTable>& m_pMonsterTable = m_tables.monsters;
  std::unique_ptr<tables::MinionTable> m_pMinionTable;
  std::unique_ptr<tables::MysticalShopTable> m_pMysticalShopTable;
  std::unique_ptr<tables::PetTable>& m_pPetTable = m_tables.pets;
  std::unique_ptr<tables::ItemTable>& m_pItemTable = m_tables.items;
  std::unique_ptr<tables::PlayerExpTable>& m_pPlayerExpTable = m_tables.playerExp;
  std::unique_ptr<tables::EffectTable> m_pEffectTable;
  std::unique_ptr<tables::InterludeTable> m_pInterludeTable;
  std::unique_ptr<tables::EvolutionReqTable>& m_pEvolutionReqTable = m_tables.evolutionReq;
  std::unique_ptr<tables::EffectMountTable> m_pEffectMountTable;
  std::unique_ptr<tables::SkillDelayTable> m_pSkillDelayTable;
  std::unique_ptr<tables::BattleTable>& m_pBattleTable = m_tables.battles;
  std::unique_ptr<tables::SpecEffectTable> m_pSpecEffectTable;
  std::unique_ptr<tables::EffectFileTable> m_pEffectFileTable;
  std::unique_ptr<tables::ExchangeTable>& m_pExchangeTable = m_tables.exchanges;
  std::unique_ptr<tables::PvPRankTable> m_pPvPRankTable;
  std::unique_ptr<tables::HelpTable> m_pHelpTable;
  std::unique_ptr<tables::TeamSkillTable>& m_pTeamSkillTable = m_tables.teamSkills;
  std::unique_ptr<tables::Md5List> m_pMd5List;  // stays null
  std::unique_ptr<tables::PvPExchangeTable> m_pPvPExchangeTable;
  std::unique_ptr<tables::StrFilterTable>& m_pStrFilterTable = m_tables.strFilter;
  std::unique_ptr<tables::VipTable>& m_pVipTable = m_tables.vip;
  std::unique_ptr<tables::MainTaskTable>& m_pMainTaskTable = m_tables.mainTasks;
  std::unique_ptr<tables::WorldBossTable>& m_pWorldBossTable = m_tables.worldBosses;
  std::unique_ptr<tables::AchievementTable> m_pAchievementTable;
  std::unique_ptr<tables::FaceTable> m_pFaceTable;
  std::unique_ptr<tables::ActivityTable>& m_pActivityTable = m_tables.activities;
  std::unique_ptr<tables::InvitePresentTable> m_pInvitePresentTable;
  std::unique_ptr<tables::SpecialAward> m_pSpecialAward;
  std::unique_ptr<tables::GameCueTable> m_pGameCueTable;
  std::unique_ptr<tables::AttrPatternTable>& m_pAttrPatternTable = m_tables.attrPatterns;
  std::unique_ptr<tables::CurveTable>& m_pCurveTable = m_tables.curves;
  std::unique_ptr<tables::EquipTable>& m_pEquipTable = m_tables.equips;
  std::unique_ptr<tables::SimpleBuffTable> m_pSimpleBuffTable;
  std::unique_ptr<tables::PacketTable> m_pPacketTable;
  std::unique_ptr<tables::ShopTable> m_pShopTable;
  std::unique_ptr<tables::ComRankingTable> m_pComRankingTable;
  std::unique_ptr<tables::GuideTable> m_pGuideTable;
  std::unique_ptr<tables::RandomName> m_pRandomName;
  std::unique_ptr<tables::TaskTable> m_pTaskTable;
  std::unique_ptr<tables::DefrayalTable> m_pDefrayalTable;
  std::unique_ptr<tables::LackResRedirectTable>& m_pLackResRedirectTable = m_tables.lackRes;
  std::unique_ptr<tables::ExploreTable> m_pExploreTable;
  std::unique_ptr<tables::MonthSignTable> m_pMonthSignTable;
  std::unique_ptr<tables::ResourceList> m_pResourceList;  // stays null
  std::vector<int> m_vecEncyclopediaPets;
  std::map<int, std::vector<int>>& m_mapShopExchanges = m_state.shopExchanges;
  std::map<int, std::map<int, int>>& m_mapShopAffordable = m_state.shopAffordable;
  std::vector<ExchangeableItem>& m_vecPetExchange = m_state.petExchanges;
  std::vector<ExchangeableItem>& m_vecEquipExchange = m_state.equipExchanges;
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
  int m_nCurStageGroup = 0;  // of the fight or sweep about to be requested; -1 an essence stage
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
  // A copy of the world-boss rows for screens that keep one; today's boss
  // (GetTodayWorldBossId) reads the same rows, in the same order, from m_tables.
  std::vector<tables::WorldBossTableRecord> m_vecWorldBoss;
  bool m_bSdkReady = false;
  std::string m_strSdkUserId;
  std::string m_strSdkSession;
  // The world, private, spouse and parked chat lines (the pushes file them).
  ChatRecords m_chatRecords;
  ChatRecordList& m_worldChat = m_chatRecords.m_worldChat;
  ChatRecordList& m_personalChat = m_chatRecords.m_personalChat;
  ChatRecordList& m_consortChat = m_chatRecords.m_consortChat;
  ChatRecordList& m_pendingChat = m_chatRecords.m_pendingChat;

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
  // Set after a step is queued: the frame's flush looks at it before the lock.
  std::atomic<bool> m_reportsPending{false};
  // Game thread: delivers queued progress and publishes a finished load.
  void pollTableLoad();
  void publishTables(LoadedTables& loaded);
  // Fills the slots the table thread left empty (LoadedTables::unchanged)
  // with the start-up tables the game holds, or builds them again from
  // their bytes when the game holds others by now.
  void keepStartTables(LoadedTables& loaded);

  LoaderList m_loaders;
  ApCounter* m_pApCounter = nullptr;                 // one reference; made on first use
  std::unique_ptr<PreloadTargets> m_preloadTargets;  // outlives the loaders
  std::unique_ptr<TableThread> m_tableThread;
  // The bytes the start-up tables were built from, by file, and the tables
  // they built: the table thread does not build those again. Fixed once the
  // thread is given them, and dropped when its tables are in.
  struct StartTables {
    std::shared_ptr<const TablesInUse> bytes;
    std::map<std::string, const void*> built;
  };
  StartTables m_startTables;
  std::mutex m_progressMutex;
  std::vector<float> m_progressQueue;  // written by the table thread
  bool m_tablesTaken = false;          // the table thread's set is in; nothing more comes
};

// The back-key action of the screens that have one: pop a pushed screen,
// else open the main hub; nothing during the new-player guide.
void backKeyClick();
