// Tests of screens' guide hooks: a guide that answers a running step the
// test sets and records what the hooks ask of it, installed as the core's
// guide (AreaLinks.h) for the object's lifetime. Game thread only.
#pragma once

#include <functional>
#include <vector>

#include "AreaLinks.h"
#include "GuideDate.h"

namespace coretest {

class RecordingGuide : public NoGuide {
public:
  RecordingGuide() : m_saved(areaLinks().guide) {
    areaLinks().guide = [this]() -> GuideService* { return this; };
  }
  ~RecordingGuide() override { areaLinks().guide = m_saved; }
  RecordingGuide(const RecordingGuide&) = delete;
  RecordingGuide& operator=(const RecordingGuide&) = delete;

  // A step of `type` at `step` runs.
  void run(int type, int step = -1) {
    current = GuideDate();
    current.guideType = type;
    current.step = step;
  }

  struct Reset {
    engine::Node* parent;
    engine::Node* target;
    GuideDate date;
    bool dim;
  };

  int getCurGuideId() const override { return current.guideType; }
  int getCurGuideType() const override { return current.guideType; }
  int getCurGuideStep() const override { return current.step; }
  bool isNewUserGuide() const override { return current.guideType >= 1 && current.guideType <= 11; }
  const GuideDate& getCurGuideDate() const override { return current; }
  void GuideReset(engine::Node* parent, engine::Node* target, const GuideDate& date, bool dim) override {
    resets.push_back({parent, target, date, dim});
    current = date;
  }
  engine::Node* GuideStart(engine::Node* parent, engine::Node* target, const GuideDate& date, bool dim) override {
    starts.push_back({parent, target, date, dim});
    current = date;
    return nullptr;
  }
  void GuideEnd() override {
    ++ended;
    current = GuideDate();
  }
  void SetGuideFinish(int guideType) override { finished.push_back(guideType); }
  // Due: the types in `due` (CheckSingleGuide).
  bool CheckSingleGuide(int guideType) override {
    for (int t : due)
      if (t == guideType) return true;
    return false;
  }
  void setStepAction(std::function<void()> action) override { stepAction = std::move(action); }

  GuideDate current;
  std::vector<Reset> resets;
  std::vector<Reset> starts;
  std::vector<int> finished;
  std::vector<int> due;
  int ended = 0;
  std::function<void()> stepAction;

private:
  std::function<GuideService*()> m_saved;
};

}  // namespace coretest
