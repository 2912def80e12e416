#include "CGamePlay.h"

#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace {

using coretest::CoreWorld;
using coretest::LoadRows;
using coretest::Row;

TEST(CGamePlay, HeroAttributes) {
    CoreWorld w;
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), -1);
    w.play.setuseInfoAttribute(DataContract::Gold, 5);  // cannot be set while absent
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), -1);
    w.heroAttr(DataContract::Gold, 10.9f);
    w.heroAttr(DataContract::Gold, 3);
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 10);
    w.play.setuseInfoAttribute(DataContract::Gold, 7);  // every item of the code
    EXPECT_EQ(w.play.m_userInfo.heroinfo().attributes(0).value(), 7);
    EXPECT_EQ(w.play.m_userInfo.heroinfo().attributes(1).value(), 7);
}

TEST(CGamePlay, InstanceIsTheInstalledOne) {
    CGamePlay* made = CGamePlay::getInstance();
    {
        CoreWorld w;
        EXPECT_EQ(CGamePlay::getInstance(), &w.play);
    }
    EXPECT_EQ(CGamePlay::getInstance(), made);
}

TEST(CGamePlay, BagSections) {
    CoreWorld w;
    w.tables.items = LoadRows<tables::ItemTable>({
        {{0, "301"}, {17, "1"}}, {{0, "302"}, {17, "2"}}, {{0, "303"}, {17, "1"}}, {{0, "304"}, {17, "1"}},
    });
    w.bagItem(301, 4);
    w.bagItem(302, 1);
    w.bagItem(303, 0);  // count 0: invisible
    w.bagItem(999, 5);  // no item row: invisible
    w.bagItem(304, 2);
    w.play.m_bag.mutable_items(4)->set_uuid(77);

    EXPECT_EQ(w.play.getItemCount(1), 2);
    EXPECT_EQ(w.play.getDataIndexByIdx(0, 1), 301);
    EXPECT_EQ(w.play.getDataIndexByIdx(1, 1), 304);
    EXPECT_EQ(w.play.getItemUUidByIdx(1, 1), 77);
    EXPECT_EQ(w.play.getItemCountByIdx(1, 1), 2);
    EXPECT_EQ(w.play.getItemCountByIdx(2, 1), 0);  // past the last visible entry
    EXPECT_EQ(w.play.getDataIndexByIdx(2, 1), -1);
    EXPECT_EQ(w.play.getItemUUidByIdx(-1, 1), -1);
    EXPECT_EQ(w.play.getItemInfoByIndex(5, 1), nullptr);
    EXPECT_EQ(w.play.getItemCountByDataIndex(999, 1), 5);   // by type: the whole bag
    EXPECT_EQ(w.play.getItemCountByDataIndex(555, 1), -1);  // not in the bag
    w.play.setItemCountByIdx(1, 9, 1);
    EXPECT_EQ(w.play.getItemCountByDataIndex(304, 0), 9);
    w.play.setItemCountByDataIndex(302, 0, 0);
    EXPECT_EQ(w.play.getItemCount(2), 0);
}

TEST(CGamePlay, RunLimitsAndDailyTasks) {
    CoreWorld w;
    w.tables.vip = LoadRows<tables::VipTable>({{{0, "2"}, {17, "6"}, {18, "3"}, {19, "7"}, {20, "5"}}});
    w.play.m_userInfo.mutable_heroinfo()->set_vip(2);
    const std::pair<int, int> cases[] = {{10101, 13}, {19999, 13}, {20101, 15}, {101, 10}, {30101, 10}};
    for (const auto& [stage, limit] : cases) EXPECT_EQ(w.play.getMaxRunPerDay(stage, 10), limit) << stage;

    w.setConfig({{4026, "12"}});
    auto task = [&](int count, int max) {
        DataContract::TaskInfo t;
        t.set_count(static_cast<uint32_t>(count));
        t.set_maxcount(static_cast<uint32_t>(max));
        w.play.m_tasks.push_back(t);
    };
    task(3, 3);
    task(1, 3);
    task(5, 4);
    w.play.m_userInfo.mutable_heroinfo()->set_level(11);
    EXPECT_FALSE(w.play.isShowDailyTask());
    EXPECT_EQ(w.play.getCompletTaskNum(), 0);
    w.play.m_userInfo.mutable_heroinfo()->set_level(12);
    EXPECT_EQ(w.play.getCompletTaskNum(), 2);
}

TEST(CGamePlay, AttackAnimations) {
    CoreWorld w;
    auto hero = [](int id, int weapon) { return Row{{0, std::to_string(id)}, {93, std::to_string(weapon)}}; };
    w.tables.playerExp = LoadRows<tables::PlayerExpTable>({hero(1, 0), hero(2, 3), hero(3, 7)});
    struct Case {
        int hero;
        const char* action;
        const char* name;
    };
    const Case cases[] = {
        {1, "attack01", "danshou_duan_attack01"}, {1, "jumpattack", "danshou_duan_jumpattack"},
        {2, "skill03", "shu_faqi_skill03"},       {2, "jumpattack", nullptr},
        {1, "dance", nullptr},                    {3, "attack01", nullptr},
        {9, "attack01", nullptr},
    };
    for (const auto& c : cases) {
        w.play.m_userInfo.mutable_heroinfo()->set_typeid_(static_cast<uint32_t>(c.hero));
        const char* got = w.play.getAttackAni(c.action);
        EXPECT_EQ(got ? std::string(got) : "null", c.name ? std::string(c.name) : "null") << c.hero << c.action;
    }
}

class ModifyExpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Levels need 100, 200, 300 ... experience; curve row 10 + L - 1.
        std::vector<Row> curve;
        for (int l = 1; l <= 10; ++l) curve.push_back({{0, std::to_string(9 + l)}, {1, std::to_string(100 * l)}});
        w.tables.curves = LoadRows<tables::CurveTable>(curve);
        w.tables.playerExp = LoadRows<tables::PlayerExpTable>({{{0, "1"}, {3, "10"}, {4, "1"}, {5, "0"}}});
        w.setConfig({{2017, "5"}});
        auto* hero = w.play.m_userInfo.mutable_heroinfo();
        hero->set_typeid_(1);
        hero->set_level(2);
        w.heroAttr(DataContract::Exp, 50);
        w.play.onLevelUp = [this](int level, int gained) { levelUps.emplace_back(level, gained); };
        w.play.onStatusChanged = [this] { ++statusRefreshes; };
    }
    CoreWorld w;
    std::vector<std::pair<int, int>> levelUps;
    int statusRefreshes = 0;
};

TEST_F(ModifyExpTest, AddsExperienceOrLevelsUp) {
    EXPECT_EQ(w.play.modifyExp(100, false), 0);  // needs 200 - 50
    EXPECT_EQ(w.heroValue(DataContract::Exp), 150);
    EXPECT_EQ(statusRefreshes, 1);
    EXPECT_EQ(w.play.modifyExp(50, false), 1);  // exactly what the level needs
    EXPECT_EQ(levelUps, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(w.heroValue(DataContract::Exp), 150);  // the new values come from the server
    EXPECT_EQ(w.play.modifyExp(50 + 300 + 400, false), 3);
}

TEST_F(ModifyExpTest, AtTheCapNothingIsGained) {
    w.play.m_userInfo.mutable_heroinfo()->set_level(5);
    EXPECT_EQ(w.play.modifyExp(100000, false), 0);
    EXPECT_EQ(w.heroValue(DataContract::Exp), 0);
}

TEST_F(ModifyExpTest, StopsWhenTheRequirementIsNotPositive) {
    w.setConfig({{2017, "100"}});
    w.play.m_userInfo.mutable_heroinfo()->set_level(9);  // level 10 needs 1000, level 11 has no curve row
    EXPECT_EQ(w.play.modifyExp(1000000, false), 2);
    w.play.m_userInfo.mutable_heroinfo()->set_level(40);  // no row: a requirement of 0
    EXPECT_EQ(w.play.modifyExp(5, false), 0);
}

TEST(CGamePlay, StuntmanLockAndPetSync) {
    CoreWorld w;
    w.addPet(1, 50001).set_locked(0);
    w.addPet(2, 50001).set_locked(1);
    w.play.updateStuntmanLockState();  // no stuntman: nothing
    EXPECT_EQ(w.state.allPets.pets(0).locked(), 0u);
    w.play.m_userInfo.set_stuntman(1);
    w.play.updateStuntmanLockState();
    EXPECT_EQ(w.play.m_nStuntman, 1u);
    EXPECT_EQ(w.play.m_nStuntmanLock, 0);
    EXPECT_EQ(w.state.allPets.pets(0).locked(), 1u);
    w.play.updateStuntmanLockState();  // the same stuntman keeps its own lock
    EXPECT_EQ(w.play.m_nStuntmanLock, 0);
    w.play.m_userInfo.set_stuntman(9);  // not in the list
    w.play.updateStuntmanLockState();
    EXPECT_EQ(w.play.m_nStuntman, 1u);

    auto* member = w.play.m_userInfo.add_petinfo();
    member->CopyFrom(w.state.allPets.pets(1));
    member->set_level(30);
    w.play.m_userInfo.add_petinfo()->set_id(77);  // not in the list
    w.play.syncPetListWithUserPetInfo();
    EXPECT_EQ(w.state.allPets.pets(1).level(), 30u);
    EXPECT_EQ(w.state.allPets.pets_size(), 2);
}

TEST(CGamePlay, FriendByPlayerId) {
    CoreWorld w;
    auto* f = w.play.m_friends.add_info()->mutable_info();
    f->mutable_heroinfo()->set_id(42);
    EXPECT_EQ(w.play.getFriendInfoByUUID(42), f);
    EXPECT_EQ(w.play.getFriendInfoByUUID(43), nullptr);
}

}  // namespace
