// Fuzzes the Game server's replies as the caches apply them. Each step of
// the input starts one of the client's reads (the steps of entering the
// hub, the archives, the re-read after a resume, the social lists, a player
// name), then answers the requests it sent, in order, with bodies from the
// input (ServerFuzzSupport.h: a flag byte, whose bit 0 sets an error in the
// header, and a chunk). The replies go through the framework's decoding to
// the handlers that fill the player state and the caches. Then the rules
// the screens read them through run over what landed: the bag by section,
// the hero's attributes, the pets, the dungeon list, the tasks and the
// archives. Nothing may crash, overflow or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CGamePlay.h"
#include "GameFormulas.h"
#include "Global.h"
#include "NetCache.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "ServerFuzzSupport.h"

namespace {

using serverfuzz::Input;
using serverfuzz::World;

// Steps per input and replies per step, so one input stays quick.
constexpr int kMaxSteps = 12;
constexpr int kMaxReplies = 12;
// Entries of each list the rules visit.
constexpr int kVisits = 16;

void startRead(World& world, Input& input) {
  Global& g = world.global;
  switch (input.byte() % 8) {
    case 0: g.loadArchive(); break;
    case 1: g.enterGameMainLayer(); break;
    case 2: g.ReGetUserInfoCallBack(); break;
    case 3: g.GetCachedBlackList(0, [](const DataContract::FriendListMsg&) {}); break;
    case 4: g.GetCachedFriendList(0, [](const DataContract::FriendListMsg&) {}); break;
    case 5: {
      const unsigned long long id = input.byte() | (static_cast<unsigned long long>(input.byte()) << 56);
      g.GetCachedPlayerNameById(id, [](const DataContract::PlayerNameMsg&) {});
      break;
    }
    case 6: g.resetAllNetMask(); break;
    default:
      g.GetCachedUserInfo(0, [](const DataContract::UserInfoMsg&) {});
      g.GetCachedAllPetsInfo(0, [](const DataContract::PetListMsg&) {});
      g.GetCachedBagInfo(netcache::kBagTypeMask, [](const DataContract::BagMsg&) {});
      g.GetCachedEquipmentList(0, [](const DataContract::EquipmentInfoMsg&) {});
      break;
  }
}

// What the screens read out of the caches.
void readBack(World& world) {
  CGamePlay& play = *world.play;
  for (int section = 0; section < 8; ++section) {
    const int count = play.getItemCount(section);
    for (int n = 0; n < count && n < kVisits; ++n) {
      play.getItemInfoByIndex(n, section);
      play.getDataIndexByIdx(n, section);
      play.getItemCountByIdx(n, section);
      play.getItemUUidByIdx(n, section);
    }
    play.getItemsInSection(section);
  }
  for (int i = 0; i < play.m_bag.items_size() && i < kVisits; ++i) {
    const int typeId = static_cast<int>(play.m_bag.items(i).typeid_());
    getItemCount(typeId);
    play.getItemCountByDataIndex(typeId, 0);
  }
  for (const auto& attribute : play.m_userInfo.heroinfo().attributes()) play.getuseInfoAttribute(attribute.key());
  for (int code : {0, 5, 10, 20, 40}) play.getuseInfoAttribute(static_cast<DataContract::AttributeCodes>(code));
  play.getAttackAni("attack");
  play.getMaxRunPerDay(10001, 3);
  play.getMaxRunPerDay(20001, 3);
  play.isShowDailyTask();
  play.getCompletTaskNum();
  play.updateStuntmanLockState();
  play.syncPetListWithUserPetInfo();
  getStuntmanInfo(play.m_userInfo);
  int visits = 0;
  for (const auto& pet : world.global.m_allPets.pets()) {
    if (++visits > kVisits) break;
    isPetLocked(pet);
    isPetCanBeEaten(pet);
    petProvidedExp(pet);
    int flags = 0;
    getPetCount(static_cast<int>(pet.typeid_()), &flags, {});
  }
  visits = 0;
  for (const auto& dungeon : dezi::dungeonInfoCache.info.info()) {
    if (++visits > kVisits) break;
    int stages = 0, threeStars = 0, stars = 0, most = 0;
    bool taken = false;
    getAllStarInfo(static_cast<int>(dungeon.id()), stages, threeStars, stars, most, taken);
  }
  unTakenAllStarAward(0);
  unTakenAllStarAward(1);
  calculateMainTaskId();
  for (int bit : {0, 1, 63, 64, 1000, 65535}) {
    world.global.testArchive("guidArchive", bit);
    world.global.testArchive("interludeArchive", bit);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World;
  Input input(data, size);
  world->begin();
  dezi::dungeonInfoCache = dezi::DungeonInfoCache();
  for (int step = 0; step < kMaxSteps && !input.done(); ++step) {
    startRead(*world, input);
    world->answer(input, kMaxReplies);
  }
  readBack(*world);
  world->end();
  return 0;
}
