// What the tests of one library put in the area links' slots that another
// area fills in the game: RunningGuide, a NoGuide whose running guide type
// (and step) the test sets (a running type is also the one CheckAllGuide
// finds due, GuideEnd ends it and SetGuideFinish is kept in `finished`),
// and KeptActivityType, the activity a
// fight was opened from, kept in the object. Each is installed while the
// object lives; what was installed before comes back when it goes.
// Header-only; tests only; game thread.
#pragma once

#include <functional>
#include <vector>

#include "AreaLinks.h"

namespace linkstest {

class RunningGuide : public NoGuide {
public:
  RunningGuide() : m_installed(areaLinks().guide) {
    areaLinks().guide = [this]() -> GuideService* { return this; };
  }
  ~RunningGuide() override { areaLinks().guide = m_installed; }
  RunningGuide(const RunningGuide&) = delete;
  RunningGuide& operator=(const RunningGuide&) = delete;

  // Starts guide `type` at `step`; -1 runs none.
  void startGuide(int type, int step = -1) {
    m_type = type;
    m_step = step;
  }
  int ends() const { return m_ends; }

  int getCurGuideId() const override { return m_type; }
  int getCurGuideType() const override { return m_type; }
  int getCurGuideStep() const override { return m_type == -1 ? -1 : m_step; }
  bool isNewUserGuide() const override { return m_type >= 1 && m_type <= 11; }
  int CheckAllGuide() override { return m_type; }
  void GuideEnd() override {
    m_type = -1;
    ++m_ends;
  }
  void SetGuideFinish(int guideType) override { finished.push_back(guideType); }

  // The guide types marked finished, in order.
  std::vector<int> finished;

private:
  std::function<GuideService*()> m_installed;
  int m_type = -1;
  int m_step = -1;
  int m_ends = 0;
};

class KeptActivityType {
public:
  KeptActivityType() : m_get(areaLinks().activityType), m_set(areaLinks().setActivityType) {
    areaLinks().activityType = [this] { return type; };
    areaLinks().setActivityType = [this](int value) { type = value; };
  }
  ~KeptActivityType() {
    areaLinks().activityType = m_get;
    areaLinks().setActivityType = m_set;
  }
  KeptActivityType(const KeptActivityType&) = delete;
  KeptActivityType& operator=(const KeptActivityType&) = delete;

  int type = -1;  // -1: none

private:
  std::function<int()> m_get;
  std::function<void(int)> m_set;
};

}  // namespace linkstest
