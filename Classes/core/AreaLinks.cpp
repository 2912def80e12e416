#include "AreaLinks.h"

namespace {

// The guide while no area installed one: none runs, none starts.
class NoGuide : public GuideService {
public:
  void GuideFunInit() override {}
  int getCurGuideId() const override { return -1; }
  int getCurGuideType() const override { return -1; }
  int getCurGuideStep() const override { return -1; }
  int CheckAllGuide() override { return -1; }
  void GuideEnd() override {}
  bool EnterGameMainLayerBeforeTryGuide() override { return false; }
  bool CreateGuidePreludeLayer(int) override { return false; }
  bool preludeShows() const override { return false; }
};

}  // namespace

AreaLinks::AreaLinks()
    : setMapPrevScene([](int) {}),
      activityType([] { return -1; }),
      setActivityType([](int) {}),
      checkFightResultCue([](int) {}),
      guide([]() -> GuideService* {
        static NoGuide none;
        return &none;
      }),
      saveFormation([](int, std::function<void(int)> done) {
        if (done) done(-1);
      }),
      isTrialScreen([](engine::Node*) { return false; }),
      refreshMailMark([](engine::Node*) {}) {}

AreaLinks& areaLinks() {
  // Lives for the process: screens reach it until the very end.
  static AreaLinks* links = new AreaLinks();
  return *links;
}
