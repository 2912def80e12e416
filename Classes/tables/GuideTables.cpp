/*
 * Maps the cells of four CSV tables onto typed records by fixed column position. Each constructor
 * hands BuildTable the file's bytes, its own records and errorText, and a lambda that fills one
 * record from one row. The lambdas start at column 1 because column 0 holds the id.
 */
#include "GuideTables.h"

namespace tables {

GameCueTable::GameCueTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, GameCueTableRecord& r) {
    r.describe = row.Text(1, "describe");
    r.cueType = row.Int(2, "cueType");
    r.orderType = row.Int(3, "orderType");
    r.bCueNum = row.Int(4, "bCueNum");
    // Kind and id alternate, so the stride is two: k = 4 reads columns 13 and 14.
    for (int k = 0; k < 5; ++k) {
      r.relateType[k].rCueType = row.Int(5 + 2 * k, "relateType.rCueType");
      r.relateType[k].rOrderType = row.Int(6 + 2 * k, "relateType.rOrderType");
    }
  });
}

GuideTable::GuideTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, GuideTableRecord& r) {
    r.Describe = row.Text(1, "Describe");
    r.Type = row.Int(2, "Type");
    // Parameters 0-7 then 10-17, one param/remark pair each from column 3 on.
    for (int k = 0; k < 16; ++k) {
      // k = 8 reads columns 19 and 20, and k = 15 ends at 33 and 34, which puts the dialogue
      // numbers at 35.
      r.GuideParam[k].param = row.Text(3 + 2 * k, "GuideParam.param");
      r.GuideParam[k].remark = row.Text(4 + 2 * k, "GuideParam.remark");
    }
    for (int k = 0; k < 8; ++k) r.DialogDes[k] = row.Int(35 + k, "DialogDes");
  });
}

InterludeTable::InterludeTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, InterludeTableRecord& r) {
    r.TriggerType = row.Int(1, "TriggerType");
    r.Condition = row.Int(2, "Condition");
    r.MainTaskId = row.Int(3, "MainTaskId");
    r.MainTaskText = row.Text(4, "MainTaskText");
    r.DisplayPosition = row.Int(5, "DisplayPosition");
    r.MainTaskEffigy = row.Text(6, "MainTaskEffigy");
    for (int s = 0; s < 10; ++s) {
      // Must be a reference: with a copy, the cells read below would never reach the record.
      auto& sentence = r.Sentence[s];
      // Four cells per sentence: s = 9 reads columns 43 to 46.
      sentence.Type = row.Int(7 + 4 * s, "Sentence.Type");
      sentence.EffigyFileName = row.Text(8 + 4 * s, "Sentence.EffigyFileName");
      sentence.Content = row.Text(9 + 4 * s, "Sentence.Content");
      sentence.Color = row.Text(10 + 4 * s, "Sentence.Color");
    }
  });
}

HelpTable::HelpTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, HelpTableRecord& r) {
    r.Title = row.Text(1, "Title");
    for (int k = 0; k < 5; ++k) {
      // k = 4 reads columns 10 and 11, so Type follows at 12.
      r.HelpContent[k].SubTitle = row.Text(2 + 2 * k, "HelpContent.SubTitle");
      r.HelpContent[k].SubContent = row.Text(3 + 2 * k, "HelpContent.SubContent");
    }
    r.Type = row.Int(12, "Type");
    // Kept as text because one cell can hold a list such as "3;7".
    r.LinkSceneID = row.Text(13, "LinkSceneID");
  });
}

}  // namespace tables
