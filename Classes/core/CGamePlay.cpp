#include "CGamePlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "GameFormulas.h"
#include "GameState.h"
#include "GameTables.h"

namespace {
CGamePlay* g_installed = nullptr;

int truncValue(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(v);
}

bool visibleIn(const DataContract::ItemInfo& item, int section) {
    if (item.count() == 0) return false;
    const auto* row = findRow(GameTables::current().items, static_cast<int>(item.typeid_()));
    return row && row->MaterialGroup == section;
}
}  // namespace

CGamePlay::CGamePlay() = default;
CGamePlay::~CGamePlay() {
    if (g_installed == this) g_installed = nullptr;
}

CGamePlay* CGamePlay::getInstance() {
    if (g_installed) return g_installed;
    static CGamePlay* made = new CGamePlay();  // lives until the process ends
    return made;
}

void CGamePlay::install(CGamePlay* play) { g_installed = play; }

int CGamePlay::getuseInfoAttribute(DataContract::AttributeCodes code) const {
    for (const auto& item : m_userInfo.heroinfo().attributes())
        if (item.key() == code) return truncValue(item.value());
    return -1;
}

void CGamePlay::setuseInfoAttribute(DataContract::AttributeCodes code, int value) {
    for (auto& item : *m_userInfo.mutable_heroinfo()->mutable_attributes())
        if (item.key() == code) item.set_value(static_cast<float>(value));
}

DataContract::ItemInfo* CGamePlay::getItemInfoByTypeId(int typeId, int) {
    for (auto& item : *m_bag.mutable_items())
        if (static_cast<int64_t>(item.typeid_()) == typeId) return &item;
    return nullptr;
}

int CGamePlay::getItemCountByDataIndex(int typeId, int) const {
    for (const auto& item : m_bag.items())
        if (static_cast<int64_t>(item.typeid_()) == typeId) return static_cast<int>(item.count());
    return -1;
}

void CGamePlay::setItemCountByDataIndex(int typeId, int count, int) {
    for (auto& item : *m_bag.mutable_items())
        if (static_cast<int64_t>(item.typeid_()) == typeId) item.set_count(static_cast<uint32_t>(count));
}

int CGamePlay::getItemCount(int section) const {
    int n = 0;
    for (const auto& item : m_bag.items())
        if (visibleIn(item, section)) ++n;
    return n;
}

DataContract::ItemInfo* CGamePlay::getItemInfoByIndex(int n, int section) {
    if (n < 0) return nullptr;
    for (auto& item : *m_bag.mutable_items())
        if (visibleIn(item, section) && n-- == 0) return &item;
    return nullptr;
}

int CGamePlay::getDataIndexByIdx(int n, int section) const {
    auto* item = const_cast<CGamePlay*>(this)->getItemInfoByIndex(n, section);
    return item ? static_cast<int>(item->typeid_()) : -1;
}

int CGamePlay::getItemCountByIdx(int n, int section) const {
    auto* item = const_cast<CGamePlay*>(this)->getItemInfoByIndex(n, section);
    return item ? static_cast<int>(item->count()) : 0;
}

int64_t CGamePlay::getItemUUidByIdx(int n, int section) const {
    auto* item = const_cast<CGamePlay*>(this)->getItemInfoByIndex(n, section);
    return item ? static_cast<int64_t>(item->uuid()) : -1;
}

void CGamePlay::setItemCountByIdx(int n, int count, int section) {
    if (auto* item = getItemInfoByIndex(n, section)) item->set_count(static_cast<uint32_t>(count));
}

int CGamePlay::getMaxRunPerDay(int stageId, int baseCount) const {
    const int vip = static_cast<int>(m_userInfo.heroinfo().vip());
    switch ((stageId / 10000) % 10) {
    case 1: return baseCount + getVipModifyConfig(vip, 6);
    case 2: return baseCount + getVipModifyConfig(vip, 7);
    default: return baseCount;
    }
}

bool CGamePlay::isShowDailyTask() const {
    const int needed = std::atoi(GameTables::current().configText(4026).c_str());
    return static_cast<int64_t>(m_userInfo.heroinfo().level()) >= needed;
}

int CGamePlay::getCompletTaskNum() const {
    if (!isShowDailyTask()) return 0;
    int n = 0;
    for (const auto& task : m_tasks)
        if (task.count() >= task.maxcount()) ++n;
    return n;
}

const char* CGamePlay::getAttackAni(const std::string& action) const {
    static const char* const actions[6] = {"attack01", "attack02", "skill01", "skill02", "skill03", "jumpattack"};
    static const char* const names[5][6] = {
        {"danshou_duan_attack01", "danshou_duan_attack02", "danshou_duan_skill01", "danshou_duan_skill02",
         "danshou_duan_skill03", "danshou_duan_jumpattack"},
        {"shuangshou_duan_attack01", "shuangshou_duan_attack02", "shuangshou_duan_skill01",
         "shuangshou_duan_skill02", "shuangshou_duan_skill03", "shuangshou_duan_jumpattack"},
        {"shuangshou_chang_attack01", "shuangshou_chang_attack02", "shuangshou_chang_skill01",
         "shuangshou_chang_skill02", "shuangshou_chang_skill03", "shuangshou_chang_jumpattack"},
        {"shu_faqi_attack01", "shu_faqi_attack02", "shu_faqi_skill01", "shu_faqi_skill02", "shu_faqi_skill03",
         nullptr},
        {"danshou_chang_attack01", "danshou_chang_attack02", "danshou_chang_skill01", "danshou_chang_skill02",
         "danshou_chang_skill03", "danshou_chang_jumpattack"},
    };
    // The hero's figure carries the hero's type; the hero card holds the same.
    const auto* row = findRow(GameTables::current().playerExp, static_cast<int>(m_userInfo.heroinfo().typeid_()));
    if (!row || row->WeaponType < 0 || row->WeaponType > 4) return nullptr;
    for (int a = 0; a < 6; ++a)
        if (action == actions[a]) return names[row->WeaponType][a];
    return nullptr;
}

int CGamePlay::modifyExp(int amount, bool) {
    const auto* row = findRow(GameTables::current().playerExp, static_cast<int>(m_userInfo.heroinfo().typeid_()));
    long long a = amount;
    long long b = getuseInfoAttribute(DataContract::Exp);
    const int level = static_cast<int>(m_userInfo.heroinfo().level());
    const int cap = std::atoi(GameTables::current().configText(2017).c_str());
    if (level >= cap) {
        setuseInfoAttribute(DataContract::Exp, 0);
        a = 0;
        b = 0;
    }
    int gained = 0;
    long long need = (row ? playerExp(*row, level) : 0) - b;
    // A requirement of 0 or less would level up for ever: stop there.
    while (a >= need && row && need > 0) {
        ++gained;
        if (level + gained < cap)
            a -= need;
        else
            a = 0;
        b = 0;
        need = playerExp(*row, level + gained);
    }
    if (gained == 0) {
        setuseInfoAttribute(DataContract::Exp, static_cast<int>(std::max(-2147483648LL, std::min(a + b, 2147483647LL))));
        m_userInfo.mutable_heroinfo()->set_level(static_cast<uint32_t>(level));
        if (onStatusChanged) onStatusChanged();
    } else if (onLevelUp) {
        onLevelUp(level, gained);
    }
    return gained;
}

void CGamePlay::updateStuntmanLockState() {
    if (!m_userInfo.has_stuntman()) return;
    for (auto& pet : *GameState::current().allPets.mutable_pets()) {
        if (pet.id() != m_userInfo.stuntman()) continue;
        if (pet.id() != m_nStuntman) {
            m_nStuntman = pet.id();
            m_nStuntmanLock = static_cast<int>(pet.locked());
        }
        pet.set_locked(1);
        return;
    }
}

void CGamePlay::syncPetListWithUserPetInfo() {
    auto* pets = GameState::current().allPets.mutable_pets();
    for (const auto& member : m_userInfo.petinfo()) {
        for (auto& pet : *pets) {
            if (pet.id() == member.id()) {
                pet.CopyFrom(member);
                break;
            }
        }
    }
}

const DataContract::UserInfo* CGamePlay::getFriendInfoByUUID(int64_t uuid) const {
    for (const auto& entry : m_friends.info())
        if (static_cast<int64_t>(entry.info().heroinfo().id()) == uuid) return &entry.info();
    return nullptr;
}
