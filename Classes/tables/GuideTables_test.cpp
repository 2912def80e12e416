#include "GuideTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "PetTables.h"
#include "TableTestUtil.h"

namespace tables {
namespace {

using test::DemoFiles;
using test::ExpectMalformedReported;
using test::LoadRows;
using test::Numbered;
using test::RecordOf;
using test::Row;

TEST(GuideTables, CueColumns) {
  auto t = LoadRows<GameCueTable>({
      Numbered(15, {{0, "507"}, {1, "竞技场兑换"}, {5, "2"}, {6, "1005"}}),
      {{0, "508"}, {3, "508"}},  // five relations of kind 0: no parents
  });
  const auto& r = RecordOf(*t, 507);
  EXPECT_EQ(r.describe, "竞技场兑换");
  EXPECT_EQ(r.cueType, 1002);
  EXPECT_EQ(r.orderType, 1003);
  EXPECT_EQ(r.bCueNum, 1004);
  EXPECT_EQ(r.relateType[0].rCueType, 2);
  EXPECT_EQ(r.relateType[0].rOrderType, 1005);
  EXPECT_EQ(r.relateType[1].rCueType, 1007);
  EXPECT_EQ(r.relateType[4].rCueType, 1013);
  EXPECT_EQ(r.relateType[4].rOrderType, 1014);
  const auto& lone = RecordOf(*t, 508);
  for (const auto& relation : lone.relateType) EXPECT_EQ(relation.rCueType, 0);
}

TEST(GuideTables, GuideColumns) {
  // Parameters 0-7 fill columns 3 to 18, parameters 10-17 columns 19 to 34,
  // then eight dialogue numbers from 35; the last is column 42.
  auto t = LoadRows<GuideTable>({Numbered(43, {{0, "15"}, {1, "精英副本引导"}, {2, "1015"}, {3, "25"}, {5, "1;101"}})});
  const auto& r = RecordOf(*t, 15);
  EXPECT_EQ(r.Describe, "精英副本引导");
  EXPECT_EQ(r.Type, 1015);
  EXPECT_EQ(r.GuideParam[0].param, "25");
  EXPECT_EQ(r.GuideParam[0].remark, "1004");
  EXPECT_EQ(r.GuideParam[1].param, "1;101");
  EXPECT_EQ(r.GuideParam[7].param, "1017");  // GuideParam7
  EXPECT_EQ(r.GuideParam[7].remark, "1018");
  EXPECT_EQ(r.GuideParam[8].param, "1019");   // GuideParam10
  EXPECT_EQ(r.GuideParam[15].param, "1033");  // GuideParam17
  EXPECT_EQ(r.GuideParam[15].remark, "1034");
  EXPECT_EQ(r.DialogDes[0], 1035);
  EXPECT_EQ(r.DialogDes[7], 1042);
}

TEST(GuideTables, InterludeColumns) {
  // Ten sentences of four cells from column 7; the last colour is column 46.
  auto t = LoadRows<InterludeTable>(
      {Numbered(47, {{0, "3"}, {4, "前往幽暗森林"}, {7, "0"}, {8, "guanyin01;x"}, {9, "小心前方！"}, {10, "ff0000"}})});
  const auto& r = RecordOf(*t, 3);
  EXPECT_EQ(r.TriggerType, 1001);
  EXPECT_EQ(r.Condition, 1002);
  EXPECT_EQ(r.MainTaskId, 1003);
  EXPECT_EQ(r.MainTaskText, "前往幽暗森林");
  EXPECT_EQ(r.DisplayPosition, 1005);
  EXPECT_EQ(r.MainTaskEffigy, "1006");
  EXPECT_EQ(r.Sentence[0].Type, 0);
  EXPECT_EQ(r.Sentence[0].EffigyFileName, "guanyin01;x");
  EXPECT_EQ(r.Sentence[0].Content, "小心前方！");
  EXPECT_EQ(r.Sentence[0].Color, "ff0000");
  EXPECT_EQ(r.Sentence[1].Type, 1011);
  EXPECT_EQ(r.Sentence[9].Type, 1043);
  EXPECT_EQ(r.Sentence[9].EffigyFileName, "1044");
  EXPECT_EQ(r.Sentence[9].Content, "1045");
  EXPECT_EQ(r.Sentence[9].Color, "1046");
}

TEST(GuideTables, HelpColumns) {
  // Five sections of two cells from column 2; an empty fifth section stays
  // empty; Type and LinkSceneID follow at 12 and 13.
  auto t = LoadRows<HelpTable>({Numbered(14, {{1, "竞技场"}, {2, "规则"}, {10, ""}, {11, ""}, {13, "3;7"}})});
  const auto& r = RecordOf(*t, 1000);
  EXPECT_EQ(r.Title, "竞技场");
  EXPECT_EQ(r.HelpContent[0].SubTitle, "规则");
  EXPECT_EQ(r.HelpContent[0].SubContent, "1003");
  EXPECT_EQ(r.HelpContent[3].SubContent, "1009");
  EXPECT_EQ(r.HelpContent[4].SubTitle, "");
  EXPECT_EQ(r.HelpContent[4].SubContent, "");
  EXPECT_EQ(r.Type, 1012);
  EXPECT_EQ(r.LinkSceneID, "3;7");
}

TEST(GuideTables, DemoDataHangsTogether) {
  DemoFiles files;
  auto cues = files.Load<GameCueTable>();
  auto guides = files.Load<GuideTable>();
  auto interludes = files.Load<InterludeTable>();
  files.Load<HelpTable>();

  for (const auto& [id, cue] : cues->records) {
    for (const auto& parent : cue->relateType) {
      if (parent.rCueType != 2 && parent.rCueType != 3 && parent.rCueType != 4 && parent.rCueType != 99) continue;
      EXPECT_NE(FindRecord(*cues, parent.rOrderType), nullptr) << id << " -> " << parent.rOrderType;
    }
  }
  // Each dialogue of a guide is an interlude of trigger 5 (new-player
  // guides, and the fragment guide 1034, whose dialog is shown as theirs) or
  // 6 (the other feature guides) under that condition.
  for (const auto& [id, guide] : guides->records) {
    const int trigger = guide->Type <= 11 || guide->Type == 1034 ? 5 : 6;
    for (int dialogue : guide->DialogDes) {
      if (dialogue == 0) continue;
      bool found = false;
      for (const auto& [iid, interlude] : interludes->records)
        found |= interlude->TriggerType == trigger && interlude->Condition == dialogue;
      EXPECT_TRUE(found) << "guide " << id << " dialogue " << dialogue;
    }
  }
  // A speaker is a portrait ("guanyin..."), the hero (0) or a pet id.
  auto pets = files.Load<PetTable>();
  for (const auto& [id, interlude] : interludes->records) {
    for (const auto& sentence : interlude->Sentence) {
      const std::string who = sentence.EffigyFileName.substr(0, sentence.EffigyFileName.find(';'));
      if (who.empty() || who == "0" || who.find("guanyin") != std::string::npos) continue;
      EXPECT_NE(FindRecord(*pets, std::stoi(who)), nullptr) << "interlude " << id << " speaker " << who;
    }
  }
  bool elite = false;
  for (const auto& [id, guide] : guides->records) elite |= guide->Type == 1015;
  EXPECT_TRUE(elite);  // holds the hero level that elite dungeons need
}

TEST(GuideTables, MalformedFilesNameTheTable) {
  ExpectMalformedReported<GameCueTable>("GameCueTable.csv");
  ExpectMalformedReported<GuideTable>("GuideTable.csv");
  ExpectMalformedReported<InterludeTable>("InterludeTable.csv");
  ExpectMalformedReported<HelpTable>("HelpTable.csv");
}

}  // namespace
}  // namespace tables
