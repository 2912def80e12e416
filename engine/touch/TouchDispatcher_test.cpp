/*
 * Checks serving order, claims and changes made in mid-dispatch by comparing a log of strings with
 * the exact sequence expected. Probes act as handlers, and their hooks let a test call the
 * dispatcher while it is locked. Claims are matched by the touch's address, so a beginning and its
 * end have to pass the same Touch object. The last test covers the keypad dispatcher instead.
 */
#include "touch/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "touch/KeypadDispatcher.h"

namespace engine {
namespace {

// A handler that records what it sees and may act during a dispatch.
struct Probe : TouchDelegate {
  // Probes write to one log through a pointer, so the order across handlers shows as well as the
  // calls of each.
  Probe(std::string n, std::vector<std::string>* l, bool claim = true) : name(std::move(n)), log(l), claims(claim) {}
  bool ccTouchBegan(Touch*, Event*) override {
    log->push_back(name + ":began");
    if (onBegan) onBegan();
    return claims;
  }
  void ccTouchMoved(Touch*, Event*) override { log->push_back(name + ":moved"); }
  void ccTouchEnded(Touch*, Event*) override {
    log->push_back(name + ":ended");
    if (onEnded) onEnded();
  }
  void ccTouchCancelled(Touch*, Event*) override { log->push_back(name + ":cancelled"); }
  void ccTouchesBegan(const TouchSet& t, Event*) override {
    log->push_back(name + ":all-began" + std::to_string(t.size()));
  }
  void ccTouchesEnded(const TouchSet&, Event*) override { log->push_back(name + ":all-ended"); }
  std::string name;
  std::vector<std::string>* log;
  bool claims;
  std::function<void()> onBegan, onEnded;
};

struct TouchDispatch : ::testing::Test {
  TouchDispatcher d;
  std::vector<std::string> log;
  Touch touch{1, Point(0, 0)};
  void begin() { d.touchesBegan({&touch}, nullptr); }
  void end() { d.touchesEnded({&touch}, nullptr); }
};

TEST_F(TouchDispatch, PrioritiesFromTheSmallestIntegerUpAreServedInOrder) {
  // Listed from highest to lowest, so registration order alone would give the reverse of what is
  // expected. INT_MIN must still come first, which a comparison by subtraction could break through
  // overflow.
  const int priorities[] = {256, 0, -1, -128, -999, -1000, -9500, -10501, -100000, INT_MIN};
  std::vector<std::unique_ptr<Probe>> probes;
  for (int p : priorities) {
    // Nobody claims, so the swallow flag below has no effect and all ten are asked.
    probes.push_back(std::make_unique<Probe>(std::to_string(p), &log, false));
    d.addTargetedDelegate(probes.back().get(), p, true);
  }
  begin();
  std::vector<std::string> expected;
  for (int i = 9; i >= 0; --i) expected.push_back(std::to_string(priorities[i]) + ":began");
  EXPECT_EQ(log, expected);
}

TEST_F(TouchDispatch, SwallowingAndClaimingMatrix) {
  // Swallowing counts only together with a claim: with {false, true}, `a` declines, so `b` and
  // `std` still get the beginning, and `a` gets no end. With {true, true}, the claim found again
  // at the end hides that phase too.
  struct Case {
    bool firstClaims, firstSwallows;
    std::vector<std::string> expected;
  } cases[] = {
      {true, true, {"a:began", "a:ended"}},
      {true, false, {"a:began", "b:began", "std:all-began1", "a:ended", "b:ended", "std:all-ended"}},
      {false, true, {"a:began", "b:began", "std:all-began1", "b:ended", "std:all-ended"}},
      {false, false, {"a:began", "b:began", "std:all-began1", "b:ended", "std:all-ended"}},
  };
  for (const auto& c : cases) {
    TouchDispatcher disp;
    std::vector<std::string> l;
    Probe a("a", &l, c.firstClaims), b("b", &l, true), s("std", &l);
    disp.addStandardDelegate(&s, -5000);  // standard handlers come after every targeted one
    disp.addTargetedDelegate(&b, 10, false);
    disp.addTargetedDelegate(&a, -10, c.firstSwallows);
    disp.touchesBegan({&touch}, nullptr);
    disp.touchesEnded({&touch}, nullptr);
    EXPECT_EQ(l, c.expected) << "claims " << c.firstClaims << " swallows " << c.firstSwallows;
  }
}

TEST_F(TouchDispatch, EqualPrioritiesServeTheEarlierRegistrationFirst) {
  Probe a("a", &log, false), b("b", &log, false);
  d.addTargetedDelegate(&a, 0, true);
  d.addTargetedDelegate(&b, 0, true);
  begin();
  EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began"}));
}

TEST_F(TouchDispatch, ChangesDuringADispatchTakeEffectAfterIt) {
  Probe a("a", &log, false), b("b", &log, false), c("c", &log, false);
  d.addTargetedDelegate(&a, 1, true);
  d.addTargetedDelegate(&b, 2, true);
  a.onBegan = [&] {
    d.addTargetedDelegate(&c, 0, true);  // would come first: not in this dispatch
    d.setPriority(-5, &b);
    d.removeDelegate(&a);
  };
  // `a` queues its changes while `b`, still second in the list, is served. Played afterwards, they
  // put `b` at -5 before `c` at 0 and drop `a`.
  begin();
  EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began"}));
  EXPECT_FALSE(d.isRegistered(&a));
  EXPECT_EQ(d.priorityOf(&b), -5);
  log.clear();
  begin();
  EXPECT_EQ(log, (std::vector<std::string>{"b:began", "c:began"}));
}

TEST_F(TouchDispatch, RemovedHandlerGetsNothingMoreInTheSameDispatch) {
  Probe a("a", &log, false), b("b", &log, false);
  d.addTargetedDelegate(&a, 1, true);
  d.addTargetedDelegate(&b, 2, true);
  a.onBegan = [&] { d.removeDelegate(&b); };
  begin();
  EXPECT_EQ(log, (std::vector<std::string>{"a:began"}));
}

// A handler added and removed again within one dispatch, and destroyed
// before it ends, is never registered (nor touched) when the queue plays.
TEST_F(TouchDispatch, AHandlerAddedAndRemovedDuringADispatchIsForgotten) {
  Probe a("a", &log, false);
  d.addTargetedDelegate(&a, 1, true);
  auto gone = std::make_unique<Probe>("gone", &log, false);
  TouchDelegate* address = gone.get();
  a.onBegan = [&] {
    d.addTargetedDelegate(gone.get(), 0, true);
    d.setPriority(-3, gone.get());
    // Drops the queued addition and priority change. The removal left in the queue compares only
    // the address, so it can be played after the probe is gone.
    d.removeDelegate(gone.get());
    gone.reset();
  };
  begin();
  EXPECT_FALSE(d.isRegistered(address));
  a.onBegan = [&] {
    auto other = std::make_unique<Probe>("other", &log, false);
    d.addTargetedDelegate(other.get(), 0, true);
    // `other` is destroyed when the hook ends, before the queue is played, so its addition must be
    // gone by then.
    d.removeAllDelegates();
  };
  begin();
  EXPECT_FALSE(d.isRegistered(&a));
  EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:began"}));
}

TEST_F(TouchDispatch, TakingATouchAwayCancelsItForEveryOtherClaimant) {
  Probe menu("menu", &log), cell("cell", &log), later("later", &log);
  d.addTargetedDelegate(&menu, -129, false);
  d.addTargetedDelegate(&cell, 0, false);
  d.addTargetedDelegate(&later, 5, false);
  // `menu` is served first, so the others lose the touch before their turn; the loop then finds no
  // claim, and the log has no "ended" for them.
  menu.onEnded = [&] { d.takeTouchFromOthers(&touch, &menu); };
  begin();
  EXPECT_TRUE(d.hasClaimed(&cell, &touch));
  log.clear();
  end();
  EXPECT_EQ(log, (std::vector<std::string>{"menu:ended", "cell:cancelled", "later:cancelled"}));
  EXPECT_FALSE(d.hasClaimed(&cell, &touch));
}

TEST_F(TouchDispatch, MovedAndCancelledGoOnlyToTheClaimant) {
  Probe a("a", &log, true), b("b", &log, false);
  d.addTargetedDelegate(&a, 0, false);
  d.addTargetedDelegate(&b, 1, false);
  begin();
  d.touchesMoved({&touch}, nullptr);
  d.touchesCancelled({&touch}, nullptr);
  // The cancellation ended the claim, so this move reaches nobody.
  d.touchesMoved({&touch}, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began", "a:moved", "a:cancelled"}));
}

TEST(Keypad, BackKeyReachesRegisteredDelegates) {
  struct K : KeypadDelegate {
    void keyBackClicked() override { ++back; }
    int back = 0;
  } k1, k2;
  KeypadDispatcher kd;
  EXPECT_FALSE(kd.dispatchKeypad(kKeyBack));
  kd.addDelegate(&k1);
  kd.addDelegate(&k2);
  // The second registration doesn't count twice: two key presses leave `k2.back` at 2. `k1` is
  // removed after the first and stays at 1.
  kd.addDelegate(&k2);
  EXPECT_TRUE(kd.dispatchKeypad(kKeyBack));
  kd.removeDelegate(&k1);
  kd.dispatchKeypad(kKeyBack);
  EXPECT_EQ(k1.back, 1);
  EXPECT_EQ(k2.back, 2);
}

}  // namespace
}  // namespace engine
