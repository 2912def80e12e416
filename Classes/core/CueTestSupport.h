// A cue service for tests of the core and of the areas that push or draw
// cues: it keeps one count per cue type (a push adds, or sets with
// replace; a delete lowers and drops at 0; a clear drops), counts that,
// marks a node with a plain child kMarkTag while its type counts more
// than 0, and writes down in `polls` the pollers the callers ask to run
// again ("PushAllLotteryCue true", "pushYaoyaole", "PushInviteCue").
// Installed for the object's lifetime, then the service before
// it is back. Header-only; tests only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "GameCues.h"
#include "node/Node.h"

namespace coretest {

class CueCounts : public CueService {
public:
  CueCounts() : m_before(installGameCues(this)) {}
  ~CueCounts() override { installGameCues(m_before); }
  CueCounts(const CueCounts&) = delete;
  CueCounts& operator=(const CueCounts&) = delete;

  void PushCue(bool, int type, int count, int, bool replace) override {
    counts[type] = replace ? count : counts[type] + count;
  }
  void DeleteCue(bool, int type, int count, int) override {
    auto it = counts.find(type);
    if (it != counts.end() && (it->second -= count) <= 0) counts.erase(it);
  }
  void ClearCue(bool, int type) override { counts.erase(type); }
  int CensusCueNum(int type, int) override {
    auto it = counts.find(type);
    return it == counts.end() ? 0 : it->second;
  }
  void RefreshCueUI(engine::Node* node, int type, int, int subId, float) override {
    if (!node) return;
    engine::Node* mark = node->getChildByTag(kMarkTag);
    if (CensusCueNum(type, subId) <= 0) {
      if (mark) node->removeChild(mark, true);
    } else if (!mark) {
      node->addChild(engine::Node::create(), 0, kMarkTag);
    }
  }

  void PushAllLotteryCue(bool refresh) override {
    polls.push_back(refresh ? "PushAllLotteryCue true" : "PushAllLotteryCue false");
  }
  void PushAllAchCue(bool refresh) override { polls.push_back(refresh ? "PushAllAchCue true" : "PushAllAchCue false"); }
  void pushYaoyaole() override { polls.push_back("pushYaoyaole"); }
  void PushInviteCue() override { polls.push_back("PushInviteCue"); }

  std::map<int, int> counts;
  std::vector<std::string> polls;

private:
  CueService* m_before;
};

}  // namespace coretest
