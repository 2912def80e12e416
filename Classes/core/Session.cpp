/*
 * Carries a player's session from the stored account data through login, archive loading and entry
 * to the hub, up to logout, and keeps the server clock. Requests go out through the proxies held
 * by Global; their reply lambdas write results back into Global and move the scene-state number
 * that the screens poll. Session teardown and the return to the loading scene are queued on the
 * network manager, so they run after the current network pass and not inside a reply. The clock
 * timers start with the server-time reply that loadArchive asks for, and logout resets the values
 * that mark a session as begun.
 */
#include "Session.h"

#include <cctype>
#include <chrono>
#include <cstdlib>

#include "AchievementService.h"
#include "ActivityService.h"
#include "AndroidInterface.h"
#include "BlockingLayer.h"
#include "AreaLinks.h"
#include "CGamePlay.h"
#include "GameCallbacks.h"
#include "HubService.h"
#include "LogoutResets.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "PetService.h"
#include "RecordHelpers.h"
#include "ShopExchange.h"
#include "Sound.h"
#include "CVersion.h"
#include "CredentialStore.h"
#include "Global.h"
#include "MD5.h"
#include "MyDirectoryProxy.h"
#include "MyServerProxy.h"
#include "NetCache.h"
#include "NetworkManager.h"
#include "ResourceManager.h"
#include "SceneState.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/UserDefault.h"
#include "director/Director.h"

#ifndef GAME_PASSWORD_SALT
// A definition from the build takes precedence; it has to convert to std::string, because
// passwordSalt builds its string from it.
#define GAME_PASSWORD_SALT ""
#endif

namespace {

engine::UserDefault& defaults() { return *engine::UserDefault::sharedUserDefault(); }

// The per-server key: server name, "_", entry name.
std::string serverKey(const std::string& server, const char* entry) { return server + "_" + entry; }

}  // namespace

// The string is built on the first call and lives until the program exits, so callers may keep the
// reference.
const std::string& passwordSalt() {
  static const std::string salt = GAME_PASSWORD_SALT;
  return salt;
}

std::string md5Pwd(const std::string& password) { return md5Pwd(password, passwordSalt()); }

// The salt follows the password with nothing between them: password "ab" with salt "cd" digests
// the four bytes "abcd". Another salt or another order gives a different digest for the same
// password, so both must stay as the stored or expected digests were made.
std::string md5Pwd(const std::string& password, const std::string& salt) {
  const std::string text = password + salt;
  MD5 digest;
  digest.GenerateMD5(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return digest.ToString();
}

int getNewVersionLinkId() { return 7606; }

// Compares the exact text and parses no number: "1" gives 1, while an empty entry, "01" and "2"
// give 0.
int storedLoginStyle(const std::string& stored) {
  // Only 0 (device number) and 1 (account) have a login road; anything
  // else (-1, a style of another build, damage) would leave the loading
  // scene with nothing to move it on.
  return stored == "1" ? 1 : 0;
}

// Accepts only the tcp scheme, a host of letters, digits, dots and hyphens, and a decimal port
// from 1 to 65535. It checks the form and resolves nothing.
bool isServerAddress(const std::string& address) {
  static const std::string kScheme = "tcp://";
  if (address.compare(0, kScheme.size(), kScheme) != 0) return false;
  const std::size_t colon = address.rfind(':');
  // The scheme is 6 characters long and has a colon of its own at index 3, so the search from the
  // end finds one even when no port follows. Index 3 (no port) and index 6 (empty host) are both
  // refused here, which leaves at least one host character for the loop.
  if (colon <= kScheme.size()) return false;
  for (std::size_t i = kScheme.size(); i < colon; ++i) {
    const char c = address[i];
    // The cast is needed because isalnum is undefined for negative char values. A second colon in
    // the host part also fails here.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  }
  const std::string port = address.substr(colon + 1);
  // At most five digits keeps the number at 99999 or less, so atol cannot overflow; the range
  // check at the end then refuses values such as 0 and 70000.
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  const long value = std::atol(port.c_str());
  return value >= 1 && value <= 65535;
}

// ------------------------------------------------------------ account data

void Global::loadUserLoadData() {
  // Each load switches saving on, so a later saveUserLoadData writes the account entries unless
  // m_bSavePwd is cleared in between.
  m_bSavePwd = true;
  defaults().setBoolForKey("bSavePwd", true);
  m_strServerName = defaults().getStringForKey("LastLoginServerName");
  // The address is not among the stored entries. It stays empty until setServerNameAddr supplies
  // one, for example from the list read by CheckServerStatus.
  m_strServerAddr.clear();
  // Every other entry is keyed by the server name, so without one there is nothing to look up: the
  // login style falls back to 0 and the account fields are emptied, leaving no values of an
  // earlier load behind.
  if (m_strServerName.empty()) {
    m_nLoginStyle = 0;
    m_strUniqueNumber.clear();
    m_strUserName.clear();
    m_strPassword.clear();
    return;
  }
  const std::string style = defaults().getStringForKey(serverKey(m_strServerName, "LastLoginStyle").c_str());
  m_nLoginStyle = storedLoginStyle(style);
  m_strUniqueNumber = defaults().getStringForKey(serverKey(m_strServerName, "UniqueNumber").c_str());
  m_strUserName = defaults().getStringForKey(serverKey(m_strServerName, "UserName").c_str());
  // The password comes from the credential store and the other entries from the user defaults, yet
  // the key has the same form: server "S1" gives "S1_PassWord".
  m_strPassword = m_pCredentials->get(serverKey(m_strServerName, "PassWord"));
}

void Global::saveUserLoadData() {
  // Written even when saving is off, because loadUserLoadData needs this name to find the other
  // entries.
  defaults().setStringForKey("LastLoginServerName", m_strServerName);
  if (m_bSavePwd) {
    // The style is stored as decimal text, the form storedLoginStyle compares. Keys carry the
    // server name, so the accounts of two servers do not overwrite each other.
    defaults().setStringForKey(serverKey(m_strServerName, "LastLoginStyle").c_str(), std::to_string(m_nLoginStyle));
    defaults().setStringForKey(serverKey(m_strServerName, "UserName").c_str(), m_strUserName);
    m_pCredentials->put(serverKey(m_strServerName, "PassWord"), m_strPassword);
    defaults().setStringForKey(serverKey(m_strServerName, "UniqueNumber").c_str(), m_strUniqueNumber);
  }
  defaults().flush();
}

void Global::ResetAccount() {
  // Brings back the saved name and password of the current server, discarding unsaved edits of
  // both; the unique number and login style stay as they are. Without a server name there is no
  // key, and the fields are left alone.
  if (m_strServerName.empty()) return;
  m_strUserName = defaults().getStringForKey(serverKey(m_strServerName, "UserName").c_str());
  m_strPassword = m_pCredentials->get(serverKey(m_strServerName, "PassWord"));
}

void Global::setServerNameAddr(const std::string& name, const std::string& addr, int serverId) {
  m_strServerName = name;
  m_strServerAddr = addr;
  m_nServerId = serverId;
}

std::string Global::GetFightSpeedStr() {
  // The parts are joined without separators: server "S1" and user "bob" give "S1bobnFightSpeed".
  // An empty result tells the caller that no server is chosen.
  if (m_strServerName.empty()) return std::string();
  return m_strServerName + m_strUserName + "nFightSpeed";
}

// ------------------------------------------------------------------ logins
//
// The login operations need the server proxy. The channel SDK can report at
// any time, also before the "Login&Game" connection exists: without the
// proxy a login reports failure through its scene state (39, 44) and the
// re-login does nothing, so a poller never waits for a reply that cannot
// come.

namespace {

// Records the scene running at the time of the call, which for a reply may differ from the one
// that ran when the request was sent.
void setSceneState(Global& g, int state) {
  g.m_pSceneState->setSceneState(engine::Director::sharedDirector()->getRunningScene(), state);
}

// The display callback is optional; while it is unset the code is dropped silently.
void hint(Global& g, int code) {
  if (g.showErrorHint) g.showErrorHint(code);
}

// The channel session's end: after the current network pass every proxy is
// cleared and deleted, the three connections are closed, and the loading
// scene (which runs onLogout) replaces the running scene. Deferred so that
// no proxy is deleted while it dispatches.
void registerSessionTeardown(Global& g) {
  // The proxies are cleared and deleted before their connections are closed. The null checks
  // matter because two teardowns can be queued in one pass, and the second then finds the proxies
  // already gone.
  g.network().RegisterEndTickCallback([&g] {
    if (g.m_pServerProxy) g.m_pServerProxy->Clear();
    if (g.m_pDirectoryProxy) g.m_pDirectoryProxy->Clear();
    if (g.m_pResourceProxy) g.m_pResourceProxy->Clear();
    g.m_pServerProxy.reset();
    g.m_pDirectoryProxy.reset();
    g.m_pResourceProxy.reset();
    g.network().Disconnect("Login&Game");
    g.network().Disconnect("Directory");
    g.network().Disconnect("Resource");
    engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::Loading));
  });
}

// The loading scene replaces the running one after the current pass.
void returnToLoadingScene(Global& g) {
  g.network().RegisterEndTickCallback(
      [] { engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::Loading)); });
}

}  // namespace

void Global::LoginByUserNamePwd() {
  if (!m_pServerProxy) {
    engine::logMessage("LoginByUserNamePwd: no game server connection");
    setSceneState(*this, SceneState::kAccountLoginFailed);
    return;
  }
  // The outcome arrives later through the lambda. Callers learn it from the scene state, 38 on
  // success and 39 on failure, not from a return value.
  m_pServerProxy->LoginByUserNamePwd(m_strUserName, m_strPassword, m_strUniqueNumber, m_nServerId,
                                     [this](const DataContract::ErrorCodes& result) {
                                       // The login style turns to 1 only after the server accepts
                                       // the account, so a refused attempt leaves the previous
                                       // style for the next save.
                                       if (result == DataContract::ERR_OK) {
                                         setSceneState(*this, SceneState::kAccountLoginSucceeded);
                                         m_nLoginStyle = 1;
                                         return;
                                       }
                                       setSceneState(*this, SceneState::kAccountLoginFailed);
                                       hint(*this, result);
                                     },
                                     {});
}

void Global::SorviSDKLogin(bool success, const std::string& userId, const std::string& sessionId) {
  if (!success) {
    setSceneState(*this, SceneState::kChannelLoginFailed);
    return;
  }
  if (!m_pServerProxy) {
    engine::logMessage("SorviSDKLogin: no game server connection");
    setSceneState(*this, SceneState::kChannelLoginFailed);
    return;
  }
  // Both ids are captured by copy, since the caller's strings may be gone by the time the reply
  // arrives.
  m_pServerProxy->LoginSVBySid(userId, sessionId, m_nServerId,
                               [this, userId, sessionId](const DataContract::ErrorCodes& result) {
                                 if (result != DataContract::ERR_OK) {
                                   setSceneState(*this, SceneState::kChannelLoginFailed);
                                   hint(*this, result);
                                   return;
                                 }
                                 // Kept only once the server has accepted them; ReGetUserInfo
                                 // later sends this session string to resume.
                                 m_strSdkUserId = userId;
                                 m_strSdkSession = sessionId;
                                 // A channel login replaces the account login, so the account
                                 // fields are emptied. The server name is kept, and a later save
                                 // therefore writes these blanks under that server's keys.
                                 m_strUserName.clear();
                                 m_strPassword.clear();
                                 m_strUniqueNumber.clear();
                                 setSceneState(*this, SceneState::kChannelLoginSucceeded);
                               },
                               {});
}

void Global::HandleSorviAccountChange(bool success, const std::string&, const std::string& userId,
                                      const std::string& sessionId) {
  // A failed or cancelled account change leaves the present session untouched.
  if (!success) return;
  // On the enter-game screen no session has begun: the new account simply
  // logs in on the connection there is.
  if (m_nScreenId != 1015) registerSessionTeardown(*this);
  SorviSDKLogin(true, userId, sessionId);
}

// The channel SDK is logged out at once, while the game's own side ends after the network pass.
// HandleSessionInvalid takes the same two steps.
void Global::SorviSDKLogout() {
  SorviHelper::getInstance()->logout();
  registerSessionTeardown(*this);
}

void Global::HandleSessionInvalid() {
  SorviHelper::getInstance()->logout();
  registerSessionTeardown(*this);
}

void Global::ReGetUserInfo() {
  if (!m_pServerProxy) return;
  // Resumes with the session string kept at the last successful channel login. Any result other
  // than ERR_OK changes nothing and shows no hint.
  m_pServerProxy->LoginSVOnPause(m_strSdkSession, m_nServerId,
                                 [this](const DataContract::ErrorCodes& result) {
                                   if (result == DataContract::ERR_OK) ReGetUserInfoCallBack();
                                 },
                                 {});
}

void Global::ReGetUserInfoCallBack() {
  // The masks and the chat records are reset before the user info is read, as onLogout resets them
  // too. startCountAp runs whether or not the reply reports an error.
  resetAllNetMask();
  m_chatRecords.clearChatRecord();
  GetCachedUserInfo(0, [this](const DataContract::UserInfoMsg& reply) {
    if (reply.error() != DataContract::ERR_OK) hint(*this, reply.error());
  });
  startCountAp();
}

// ------------------------------------------------------------ status check

void Global::CheckServerStatus() {
  // Sends two independent requests, for the version and for the server list. Either reply can send
  // the player back to the loading scene, and neither waits for the other.
  if (!m_pDirectoryProxy) return;
  CVersion* version = CVersion::GetSingletonPtr();
  m_pDirectoryProxy->GetVersion(version->m_Version,
                                [this, version](const std::string& reply) {
                                  // The reply is "version;resource version": "1.2;7" gives "1.2"
                                  // and "7". Without a semicolon the whole text is the version and
                                  // the resource version is empty, because substr with npos takes
                                  // everything.
                                  const std::size_t semicolon = reply.find(';');
                                  version->m_RVersion = reply.substr(0, semicolon);
                                  version->m_RResVer =
                                      semicolon == std::string::npos ? std::string() : reply.substr(semicolon + 1);
                                  // A resource version of "0" returns to the loading scene without
                                  // asking CheckUpdate; any other value leaves the choice to it.
                                  if (version->m_RResVer == "0" || ResourceManager::instance().CheckUpdate())
                                    returnToLoadingScene(*this);
                                },
                                {});
  m_pDirectoryProxy->GetServerList(
      version->m_Version,
      [this](const ServerList& list) {
        // The list is rebuilt from empty so that a repeated check adds no duplicates. Entries
        // named "Resource" and "Announcement" only supply addresses and never reach the list of
        // servers to choose from.
        m_serverList.Clear();
        for (const ServerList::ServerInfo& entry : list.servers()) {
          if (entry.name() == "Resource")
            ResourceManager::instance().m_strResServerUrl = entry.address();
          else if (entry.name() == "Announcement")
            m_strAnnounceUrl = entry.address();
          else
            *m_serverList.add_servers() = entry;
        }
        // Cleared before the search, so a chosen server that is missing or has an unusable address
        // leaves no old address in use.
        m_strServerAddr.clear();
        for (const ServerList::ServerInfo& entry : m_serverList.servers()) {
          if (entry.name() != m_strServerName) continue;
          if (!isServerAddress(entry.address())) {
            engine::logMessage("server list: refused the address of the chosen server (not tcp://host:port)");
            // Leaves the loop for the return to the loading scene below; a later entry of the same
            // name is not tried.
            break;
          }
          // The fresh address and id are taken even for a server under maintenance, which
          // additionally sends the player back to the loading scene.
          setServerNameAddr(entry.name(), entry.address(), entry.serverid());
          if (entry.state() == SS_MAINTAIN) returnToLoadingScene(*this);
          // Skips the fallback after the loop, which is meant for a server that was not found or
          // was refused.
          return;
        }
        // The chosen server is gone (or unusable): choose again.
        returnToLoadingScene(*this);
      },
      {});
}

// ------------------------------------------------------- login to the hub

void Global::loadArchive() {
  setSceneState(*this, SceneState::kArchiveRequested);
  if (!m_pServerProxy) return;
  // The first reply of a session starts the clock; onServerTime ignores later ones.
  m_pServerProxy->GetServerTime(0, [this](const int64_t& time) { onServerTime(time); }, {});
  DataContract::StringArray names;
  names.add_items("interludeArchive");
  names.add_items("guidArchive");
  // Replies are matched to names by position: data 0 belongs to "interludeArchive" and data 1 to
  // "guidArchive". The lambda holds its own copy of the names, and a reply with too few entries
  // gives the remaining names an empty array.
  m_pServerProxy->GetExDatas(names,
                             [this, names](const DataContract::ExDataMsg& reply) {
                               if (reply.error() == DataContract::ERR_OK) {
                                 for (int i = 0; i < names.items_size(); ++i)
                                   m_mapArchives[names.items(i)] =
                                       i < reply.data_size() ? reply.data(i) : DataContract::Int64Array();
                               } else {
                                 // After an error each name still gets an empty array, so values
                                 // from an earlier load do not survive.
                                 for (const std::string& name : names.items())
                                   m_mapArchives[name] = DataContract::Int64Array();
                                 // A missing item passes without a hint; it just leaves the
                                 // archives empty.
                                 if (reply.error() != DataContract::ERR_ITEM_DO_NOT_EXIST) hint(*this, reply.error());
                               }
                               // Reached after errors as well, so a poller waiting for the archive
                               // moves on with empty data.
                               setSceneState(*this, SceneState::kArchiveReceived);
                             },
                             {});
}

namespace {

// The team positions the hero's level opens: 4 at or above configuration
// 2034, 3 at 2033, 2 at 2032, 1 at 2031, else 0.
int unlockedPartnerSlots(Global& g, int level) {
  // Tries the highest count first, so the first threshold met is the answer. With 10, 20, 30 and
  // 40 configured for 2031 to 2034, level 25 fails at 40 and 30 and returns 2.
  for (int slots = 4; slots >= 1; --slots) {
    const std::string need = g.configuration ? g.configuration(2030 + slots) : std::string();
    // An empty entry is skipped; atoi would read it as 0 and open the position at any level.
    if (!need.empty() && level >= std::atoi(need.c_str())) return slots;
  }
  return 0;
}

// Element 5 of the position list at the formation's index when that list
// has more than 5 elements; -1 otherwise (also for an index that names no
// list).
int savedFightPosition(const DataContract::FormationInfo& info) {
  // The index comes from the server, so it is checked before the list is read. A chosen list of
  // six elements returns its last one; a list of five gives -1.
  const int index = info.index();
  if (index < 0 || index >= info.info_size()) return -1;
  const DataContract::Int32Array& positions = info.info(index);
  return positions.items_size() > 5 ? positions.items(5) : -1;
}

void openHub() { engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::Hub)); }

// The dungeon list of entering the hub: kept in the campaign's cache; from
// the daily-task level on, today's tasks come first.
void onEnterDungeonInfo(Global& g, const DataContract::DungeonInfoMsg& reply) {
  // An error ends the entry here with a hint: the hub is not opened, and the cache keeps what it
  // had.
  if (reply.error() != DataContract::ERR_OK) {
    hint(g, reply.error());
    return;
  }
  dezi::dungeonInfoCache.info = reply;
  dezi::dungeonInfoCache.filled = true;
  if (!CGamePlay::getInstance()->isShowDailyTask()) {
    // The guide gets the first turn; when it returns true, the hub is not opened from here.
    if (!areaLinks().guide()->EnterGameMainLayerBeforeTryGuide()) openHub();
    return;
  }
  if (!g.m_pServerProxy) return;
  g.m_pServerProxy->GetTodayQuonTask(0,
                                     [&g](const DataContract::TaskListMsg& tasks) {
                                       // The hub opens only after a good task reply, so an error
                                       // at this point also leaves the current scene running.
                                       if (tasks.error() != DataContract::ERR_OK) {
                                         hint(g, tasks.error());
                                         return;
                                       }
                                       CGamePlay* play = CGamePlay::getInstance();
                                       // When the completed count equals the maximum, only the
                                       // flag is set and m_tasks keeps its old content. Otherwise
                                       // the list is replaced and sorted before the hub opens.
                                       if (tasks.completedtasks() == tasks.maxtaskcount()) {
                                         play->m_bAllTasksDone = true;
                                       } else {
                                         play->m_bAllTasksDone = false;
                                         play->m_tasks.assign(tasks.tasks().begin(), tasks.tasks().end());
                                         play->sortCompleteTask();
                                       }
                                       openHub();
                                     },
                                     {});
}

}  // namespace

void Global::enterGameMain() {
  playBgMusic(44, true);
  enterGameMainLayer();
}

void Global::enterGameMainLayer() {
  // Sends the hub's data requests side by side. Only the dungeon reply, handled in
  // onEnterDungeonInfo, leads on to the hub; the others fill in data whenever they arrive, so code
  // in the hub must not assume that they have.
  hubService().forgetMenuPaneOffset();
  statBehavior(840);
  GetCachedAllPetsInfo(0, [this](const DataContract::PetListMsg& reply) {
    if (reply.error() != DataContract::ERR_OK) hint(*this, reply.error());
  });
  GetCachedBagInfo(netcache::kBagTypeMask, [this](const DataContract::BagMsg& reply) {
    if (reply.error() != DataContract::ERR_OK) {
      hint(*this, reply.error());
      return;
    }
    // Runs from the bag reply because it must follow a successful bag read.
    calculateShopExchangeAvailable();
  });
  GetCachedUserInfo(0, [this](const DataContract::UserInfoMsg& reply) {
    CGamePlay::getInstance()->m_nUnlockedPartners =
        unlockedPartnerSlots(*this, static_cast<int>(reply.info().heroinfo().level()));
  });
  // The empty handler means the reply needs no further step here; the call is made for the cached
  // read itself.
  GetCachedEquipmentList(0, [](const DataContract::EquipmentInfoMsg&) {});
  if (!m_pServerProxy) return;
  // -2 means the formation has not been fetched in this session, and -1 that it was fetched
  // without a saved position. An error leaves -2 in place, so the next entry asks again.
  if (m_nSavedFightPos == -2) {
    // The cast turns -1 into 4294967295, the largest 32-bit unsigned value.
    m_pServerProxy->GetFormation(static_cast<uint32_t>(-1),
                                 [this](const DataContract::FormationMsg& reply) {
                                   if (reply.error() != DataContract::ERR_OK) {
                                     hint(*this, reply.error());
                                     return;
                                   }
                                   // A reference, so the assignment below replaces the pet
                                   // service's own formation; the saved position is then derived
                                   // from that same data.
                                   DataContract::FormationInfo& info = petService().formation();
                                   info = reply.formation();
                                   m_nSavedFightPos = savedFightPosition(info);
                                 },
                                 {});
  }
  m_pServerProxy->GetActivityInfo(0,
                                  [](const DataContract::ActivityInfoMsg& reply) {
                                    if (reply.error() == DataContract::ERR_OK) activityService().setActivityData(reply);
                                  },
                                  {});
  m_pServerProxy->GetDungeonInfo(
      1, [this](const DataContract::DungeonInfoMsg& reply) { onEnterDungeonInfo(*this, reply); }, {});
  achievementService().requestAchData();
  DataContract::StringArray args;
  args.add_items(m_strUserName);
  m_pServerProxy->GetExtraAwardInfo(1, args,
                                    [this](const DataContract::ErrorCodes& result) {
                                      // Only ever raised here; a refusal leaves the flag as it
                                      // was.
                                      if (result == DataContract::ERR_OK) m_bExtraAward = true;
                                    },
                                    {});
}

// ------------------------------------------------------------------ logout

void Global::onLogout() {
  // Back to the "not fetched" marker, which makes the next entry to the hub request the formation
  // again.
  m_nSavedFightPos = -2;
  m_nMainTaskId = -1;
  m_mailBox.Clear();
  m_bMenuBarShown = true;
  // Must be lowered along with clearing the timers below: onServerTime arms them again only while
  // this is false.
  m_bClockStarted = false;
  stopCountAp();
  m_chatRecords.clearChatRecord();
  resetAllNetMask();
  // Works at once, unlike the queued teardown. That teardown may already have deleted the proxies
  // before the loading scene calls this, hence the null checks.
  if (m_pServerProxy) m_pServerProxy->Clear();
  if (m_pDirectoryProxy) m_pDirectoryProxy->Clear();
  if (m_pResourceProxy) m_pResourceProxy->Clear();
  m_pServerProxy.reset();
  m_pDirectoryProxy.reset();
  m_pResourceProxy.reset();
  network().Disconnect("Login&Game");
  network().Disconnect("Directory");
  network().Disconnect("Resource");
  // Also stops the clock timers, which would otherwise keep re-arming themselves after the
  // session.
  network().ClearAllTimedEvent();
  BlockingLayerHelper().removeTemporaryBlockingLayer();

  CGamePlay* play = CGamePlay::getInstance();
  play->m_nTaskMedal = -1;
  play->m_nPvPMedal = -1;
  play->m_nPvPCount = -1;
  play->m_nLastFightPower = -1;
  play->m_bFriendListLoaded = false;

  // The screens' values: the core's own at their steps, then every area's
  // (registered at the areas' start-up).
  LogoutResets& resets = logoutResets();
  // The core's three resets have to be in place before run, which carries out the registered
  // steps.
  resets.set(LogoutStep::PendingBuyAction, [] { GAME_CALLBACKS::s_pFunc = nullptr; });
  resets.set(LogoutStep::NoticeScrolling, [] { NoticeLayer::m_TextScrolling = false; });
  resets.set(LogoutStep::Notices, [] { NoticeLayer::m_Notices.clear(); });
  resets.run();
}

// ------------------------------------------------------------ server clock
//
// The first server-time reply of a session starts the clock: the server's
// seconds are kept whole (64 bits), the client timer moves them on from the
// device clock every second, and every 300 s the server is asked again while
// the game runs. All three timers use the empty timer name, which the logout
// and the network teardown clear.

void Global::onServerTime(int64_t serverSeconds) {
  // Without this guard a second reply would arm a second pair of timers, each of which re-arms
  // itself.
  if (m_bClockStarted) return;
  m_bClockStarted = true;
  setServerClock(serverSeconds);
  network().RegisterTimedEvent(std::chrono::seconds(1), updateServerTimeByclient, "");
  network().RegisterTimedEvent(std::chrono::seconds(300), updateServerTimeByServer, "");
}

void Global::setServerClock(int64_t serverSeconds) {
  m_nServerTime = serverSeconds;
  m_bLoginCompleted = true;
  // The offset lets the time be derived from the device clock. Server 1000 with device 940 gives
  // 60, so at device 945 the server time is 1005. A change of the device clock shifts the result
  // until the next server reply sets a new offset.
  m_nServerTimeOffset = serverSeconds - static_cast<int64_t>(engine::Clock::nowSeconds());
}

void updateServerTimeByclient() {
  Global* g = Global::sharedGlobal();
  // Computed afresh from the device clock instead of adding one second, so late ticks do not add
  // up to an error.
  g->m_nServerTime = static_cast<int64_t>(engine::Clock::nowSeconds()) + g->m_nServerTimeOffset;
  g->network().RegisterTimedEvent(std::chrono::seconds(1), updateServerTimeByclient, "");
}

// No flow arms this one; it is the same body as updateServerTimeByclient.
void updateServerTime() {
  Global* g = Global::sharedGlobal();
  g->m_nServerTime = static_cast<int64_t>(engine::Clock::nowSeconds()) + g->m_nServerTimeOffset;
  g->network().RegisterTimedEvent(std::chrono::seconds(1), updateServerTime, "");
}

void updateServerTimeByServer() {
  Global* g = Global::sharedGlobal();
  constexpr int kInGame = 29;
  // Outside the game state, or without a proxy, nothing is asked, but the timer is armed again so
  // that the check resumes later.
  if (g->m_pSceneState->getCurSceneState() != kInGame || !g->m_pServerProxy) {
    g->network().RegisterTimedEvent(std::chrono::seconds(300), updateServerTimeByServer, "");
    return;
  }
  g->m_pServerProxy->GetServerTime(0,
                                   [g](const int64_t& time) {
                                     g->setServerClock(time);
                                     // Armed from the reply, so the next 300 s count from the
                                     // answer and this timer has no two requests under way at
                                     // once.
                                     g->network().RegisterTimedEvent(std::chrono::seconds(300),
                                                                     updateServerTimeByServer, "");
                                   },
                                   {});
}
