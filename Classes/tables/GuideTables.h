// Guide, cue, interlude and help tables: the red-dot cue relations, the
// tutorial guides, the story interludes and the help pages. Each table owns
// its records; it is built once from the bytes of its file (on the
// table-loading thread) and is read-only afterwards.
#pragma once

#include <array>
#include <string>

#include "TableSupport.h"

namespace tables {

struct GameCueTableRecord {
  struct RelateTypeEntry {
    int rCueType = 0;    // parent kind: 2, 3, 4 or 99; other values: no parent
    int rOrderType = 0;  // parent cue id
  };
  int Id = 0;  // cue type number
  std::string describe;
  int cueType = 0;
  int orderType = 0;
  int bCueNum = 0;
  std::array<RelateTypeEntry, 5> relateType;
};

class GameCueTable {
public:
  static const char* Filename() { return "GameCueTable.csv"; }
  GameCueTable(const char* data, unsigned size);

  RecordMap<GameCueTableRecord> records;
  std::string errorText;
};

struct GuideTableRecord {
  struct GuideParamEntry {
    std::string param;
    std::string remark;
  };
  int Id = 0;
  std::string Describe;
  int Type = 0;  // 1-11 new-player guides, 1001 and above feature guides
  // Entries 0-7 are parameters 0-7, entries 8-15 parameters 10-17.
  std::array<GuideParamEntry, 16> GuideParam;
  std::array<int, 8> DialogDes{};  // interlude Condition per guide step
};

class GuideTable {
public:
  static const char* Filename() { return "GuideTable.csv"; }
  GuideTable(const char* data, unsigned size);

  RecordMap<GuideTableRecord> records;
  std::string errorText;
};

struct InterludeTableRecord {
  struct SentenceEntry {
    int Type = 0;  // 0: spoken, the speaker is shown
    std::string EffigyFileName;
    std::string Content;
    std::string Color;  // hexadecimal digits
  };
  int Id = 0;  // also its bit in the saved interlude archive
  int TriggerType = 0;
  int Condition = 0;
  int MainTaskId = 0;
  std::string MainTaskText;
  int DisplayPosition = 0;  // 0: dialogue box at the bottom, else at the top
  std::string MainTaskEffigy;
  std::array<SentenceEntry, 10> Sentence;
};

class InterludeTable {
public:
  static const char* Filename() { return "InterludeTable.csv"; }
  InterludeTable(const char* data, unsigned size);

  RecordMap<InterludeTableRecord> records;
  std::string errorText;
};

struct HelpTableRecord {
  struct HelpContentEntry {
    std::string SubTitle;
    std::string SubContent;
  };
  int Id = 0;
  std::string Title;
  std::array<HelpContentEntry, 5> HelpContent;
  int Type = 0;  // help list the page belongs to
  std::string LinkSceneID;
};

class HelpTable {
public:
  static const char* Filename() { return "HelpTable.csv"; }
  HelpTable(const char* data, unsigned size);

  RecordMap<HelpTableRecord> records;
  std::string errorText;
};

}  // namespace tables
