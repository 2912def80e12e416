/*
 * Answers reads of player data from local copies while they are fresh, and asks the game server
 * when they are not. A set bit in m_nCacheMask marks one kind of data as stale; a good reply
 * clears it, and checkToResetMask sets bits again after calls that change the data. A fresh read
 * calls back before it returns, a stale one when the reply arrives, so callers must cope with
 * both. Player names and archives do without the mask and live in maps of their own.
 */
#include "NetCache.h"

#include <cstring>
#include <utility>

#include "BattleService.h"
#include "CGamePlay.h"
#include "GameCues.h"
#include "GameQuonServiceRequester.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "ObjectRules.h"
#include "SocialService.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace netcache {

// Keyed by the exact method name that checkToResetMask is given. The numbers are not put into the
// mask directly but go through staleBitsOfCall first; a method without an entry makes nothing
// stale.
std::map<std::string, int> defaultCallMasks() { return {{"ChangeEquip", 6}, {"EnhanceEquip", 6}, {"SwapSkill", 6}}; }

}  // namespace netcache

namespace {

// A cached read of stale data with no game connection: nothing is sent and
// nothing answered, as with a call that is lost, and the bit stays set. The
// copy is not offered in the server's place: it is known to be stale.
void noConnection(const char* read) { engine::logMessage("%s: no game connection, nothing fetched", read); }

// The Game requester of the "Login&Game" connection; null when there is none.
GameQuonServiceRequester* gameRequester(const std::unique_ptr<MyServerProxy>& proxy) { return proxy.get(); }

}  // namespace

// Marks the sixteen low bits stale, so the first read of each kind they cover goes to the server,
// and puts the table of calls back to its defaults. resetAllNetMask does only the first half and
// leaves the table alone.
void Global::initNetMask() {
  m_nCacheMask = 0xffff;
  m_mapNetMask = netcache::defaultCallMasks();
}

void Global::resetAllNetMask() { m_nCacheMask = 0xffff; }

// The remainder brings a number of 32 or more back into the range of a 32-bit mask: 33 becomes bit
// 1.
void Global::resetNetMask(DataContract::NetMask n) { m_state.resetNetMask(static_cast<int>(n) % 32); }

// The null test must come first, since strcmp cannot take a null pointer. Names are matched
// exactly, so "game" is not "Game". The new bits are ORed in, so data that is already stale stays
// so.
void Global::checkToResetMask(const char* service, const char* method) {
  if (!service || !method || std::strcmp(service, "Game") != 0) return;
  auto it = m_mapNetMask.find(method);
  if (it != m_mapNetMask.end()) m_nCacheMask |= netcache::staleBitsOfCall(it->second);
}

// Every reply handler below clears its bit only on a reply without error: a
// failed refresh leaves the data stale, so the next read asks again instead
// of answering from the old copy as though it had been refreshed.

void Global::GetCachedUserInfo(const int& placeholder, const UserInfoCallback& callback) {
  // Copied because the reply handler may run long after this call has returned, when the caller's
  // reference may no longer be valid. The handler also holds `this`, so Global has to be alive
  // when the reply comes. The other reads follow the same pattern.
  const UserInfoCallback done = callback;
  if (m_state.isStale(DataContract::MASK_USER_INFO)) {
    GameQuonServiceRequester* requester = gameRequester(m_pServerProxy);
    if (!requester) return noConnection("GetCachedUserInfo");
    requester->GetUserInfo(
        placeholder,
        [this, done](const DataContract::UserInfoMsg& reply) {
          if (reply.error() == DataContract::ERR_OK) {
            // Clears this one bit and leaves the rest: for bit 2, 0xffff would become 0xfffb.
            m_nCacheMask &= ~(1u << DataContract::MASK_USER_INFO);
            CGamePlay::getInstance()->initUseInfo(reply.info());
          }
          // Called on a failed reply too, so the caller has to look at error(); on success the
          // local copy is already up to date by then. The requester is looked up afresh
          // afterwards, because the connection may have gone since the request was sent.
          if (done) done(reply);
          // The chat lines that wait for the player come as pushes.
          if (GameQuonServiceRequester* game = gameRequester(m_pServerProxy)) game->GetChat(0);
        },
        nullptr);
    return;
  }
  // The caller gets a message of the same shape as a server reply, filled with a copy, and need
  // not know where it came from.
  DataContract::UserInfoMsg answer;
  answer.set_error(DataContract::ERR_OK);
  *answer.mutable_info() = CGamePlay::getInstance()->m_userInfo;
  if (done) done(answer);
}

void Global::GetCachedAllPetsInfo(const int& placeholder, const PetListCallback& callback) {
  const PetListCallback done = callback;
  if (m_state.isStale(DataContract::MASK_ALL_PETS_INFO)) {
    GameQuonServiceRequester* requester = gameRequester(m_pServerProxy);
    if (!requester) return noConnection("GetCachedAllPetsInfo");
    requester->GetAllPetsInfo(
        placeholder,
        [this, done](const DataContract::PetListMsg& reply) {
          if (reply.error() == DataContract::ERR_OK) {
            m_nCacheMask &= ~(1u << DataContract::MASK_ALL_PETS_INFO);
            // The list is stored and the player's own pet data synced before the caller is told,
            // so a callback that reads either one finds the new state.
            m_allPets = reply.info();
            CGamePlay::getInstance()->syncUserPetInfoWithPetList();
          }
          if (done) done(reply);
        },
        nullptr);
    return;
  }
  DataContract::PetListMsg answer;
  answer.set_error(DataContract::ERR_OK);
  *answer.mutable_info() = m_allPets;
  if (done) done(answer);
}

void Global::GetCachedBagInfo(const unsigned& typeMask, const BagCallback& callback) {
  const BagCallback done = callback;
  if (m_state.isStale(DataContract::MASK_BAG_INFO)) {
    GameQuonServiceRequester* requester = gameRequester(m_pServerProxy);
    if (!requester) return noConnection("GetCachedBagInfo");
    requester->GetBagInfo(
        typeMask,
        [this, done](const DataContract::BagMsg& reply) {
          if (reply.error() == DataContract::ERR_OK) {
            m_nCacheMask &= ~(1u << DataContract::MASK_BAG_INFO);
            CGamePlay::getInstance()->m_bag = reply.bag();
          }
          if (done) done(reply);
        },
        nullptr);
    return;
  }
  DataContract::BagMsg answer;
  answer.set_error(DataContract::ERR_OK);
  *answer.mutable_bag() = CGamePlay::getInstance()->m_bag;
  if (done) done(answer);
}

void Global::GetCachedBlackList(const unsigned& placeholder, const FriendListCallback& callback) {
  const FriendListCallback done = callback;
  if (m_state.isStale(DataContract::MASK_BLACKLIST)) {
    GameQuonServiceRequester* requester = gameRequester(m_pServerProxy);
    if (!requester) return noConnection("GetCachedBlackList");
    requester->GetBlackList(
        placeholder,
        [this, done](const DataContract::FriendListMsg& reply) {
          if (reply.error() == DataContract::ERR_OK) {
            m_nCacheMask &= ~(1u << DataContract::MASK_BLACKLIST);
            // The local copy is a plain list of users, not a message. assign replaces it whole, so
            // a user the server no longer lists disappears; the fresh path below rebuilds a
            // message from it, and an empty list gives ERR_OK with no entries.
            m_state.blackList.assign(reply.info().begin(), reply.info().end());
          }
          if (done) done(reply);
        },
        nullptr);
    return;
  }
  DataContract::FriendListMsg answer;
  answer.set_error(DataContract::ERR_OK);
  for (const DataContract::UserInfo& user : m_state.blackList) *answer.add_info() = user;
  if (done) done(answer);
}

void Global::GetCachedFriendList(const unsigned& placeholder, const FriendListCallback& callback) {
  const FriendListCallback done = callback;
  if (m_state.isStale(DataContract::MASK_FRIENDLIST)) {
    GameQuonServiceRequester* requester = gameRequester(m_pServerProxy);
    if (!requester) return noConnection("GetCachedFriendList");
    requester->GetFriendList(
        placeholder,
        [this, done](const DataContract::FriendListMsg& reply) {
          // Unlike the reads above, a failed reply does not reach the callback: the error goes to
          // showErrorHint, if one is set, and the caller hears nothing.
          if (reply.error() != DataContract::ERR_OK) {
            if (showErrorHint) showErrorHint(reply.error());
            return;
          }
          m_nCacheMask &= ~(1u << DataContract::MASK_FRIENDLIST);
          DataContract::FriendListMsg& friends = socialService().friendList();
          // The social service owns the friend list. The callback is given that stored message,
          // here and on the fresh path, not one built for the answer.
          friends = reply;
          if (done) done(friends);
        },
        nullptr);
    return;
  }
  if (done) done(socialService().friendList());
}

void Global::GetCachedEquipmentList(const int& placeholder, const EquipmentCallback& callback) {
  const EquipmentCallback done = callback;
  if (m_state.isStale(DataContract::MASK_EQUIP_LIST)) {
    GameQuonServiceRequester* requester = gameRequester(m_pServerProxy);
    if (!requester) return noConnection("GetCachedEquipmentList");
    requester->GetEquipmentList(
        placeholder,
        [this, done](const DataContract::EquipmentInfoMsg& reply) {
          if (reply.error() != DataContract::ERR_OK) {
            if (showErrorHint) showErrorHint(reply.error());
            return;
          }
          m_nCacheMask &= ~(1u << DataContract::MASK_EQUIP_LIST);
          CGamePlay* play = CGamePlay::getInstance();
          // The whole reply is kept, its ERR_OK included, so the fresh path can hand it out as it
          // is without building an answer.
          play->m_equipments = reply;
          if (done) done(play->m_equipments);
        },
        nullptr);
    return;
  }
  if (done) done(CGamePlay::getInstance()->m_equipments);
}

// No mask bit is involved: a name counts as known once it is in the map, and marking everything
// stale does not make it be asked for again.
void Global::GetCachedPlayerNameById(const unsigned long long& id, const PlayerNameCallback& callback) {
  const PlayerNameCallback done = callback;
  auto known = m_mapPlayerNames.find(id);
  if (known != m_mapPlayerNames.end()) {
    DataContract::PlayerNameMsg answer;
    answer.set_error(DataContract::ERR_OK);
    answer.set_name(known->second);
    if (done) done(answer);
    return;
  }
  GameQuonServiceRequester* requester = gameRequester(m_pServerProxy);
  if (!requester) return noConnection("GetCachedPlayerNameById");
  // The handler needs the id as its map key after this call is over, so it takes a copy, not the
  // reference.
  const uint64_t asked = id;
  requester->GetPlayerNameById(
      asked,
      [this, done, asked](const DataContract::PlayerNameMsg& reply) {
        // Nothing is stored on an error, so the next read of this id asks the server again.
        if (reply.error() != DataContract::ERR_OK) {
          if (showErrorHint) showErrorHint(reply.error());
          return;
        }
        m_mapPlayerNames[asked] = reply.name();
        if (done) done(reply);
      },
      nullptr);
}

void Global::saveArchive(const char* name, int n) {
  if (!name) return;
  // Refused before the map is touched, so a bad bit neither creates an archive nor sends one. Both
  // 0 and kMaxArchiveBit are allowed.
  if (n < 0 || n > netcache::kMaxArchiveBit) {
    engine::logMessage("saveArchive %s: bit %d refused", name, n);
    return;
  }
  // A name used for the first time starts as an empty archive. The bit is set locally even when
  // there is no connection to send it over.
  DataContract::Int64Array& archive = m_mapArchives[name];
  setArchiveBit(archive, n);
  // Every change sends the whole set; the call is one-way, so nothing
  // confirms the store.
  if (GameQuonServiceRequester* requester = gameRequester(m_pServerProxy)) requester->SetExData(name, archive);
}

int Global::testArchive(const char* name, int n) {
  if (!name) return 0;
  // Looking up an unknown name adds an empty archive to the map; nothing is sent from here.
  return testArchiveBit(m_mapArchives[name], n) ? 1 : 0;
}

// Goes straight to the battle service without looking at the cache mask, after the cue has been
// pushed with false.
void Global::TryRefreshPvPRanking() {
  gameCues().PushCueFromServer(false);
  battleService().refreshArena();
}
