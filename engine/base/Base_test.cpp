/*
 * Exercises the base layer: reference counting, geometry, random numbers, the clock and the log
 * hook. The pool, the random state, the installed clock and the hook are shared by the whole
 * process, so the clock and log tests put the default back before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Geometry.h"
#include "base/Log.h"
#include "base/Object.h"
#include "base/Random.h"

namespace engine {
namespace {

// Counts destructions in an int owned by the test, which must outlive the object.
struct Tracked : Object {
  explicit Tracked(int* deaths) : deaths(deaths) {}
  ~Tracked() override { ++*deaths; }
  bool init() { return true; }
  int* deaths;
};

TEST(ObjectModel, PoolDropsPendingReleasesAndContainersRetain) {
  int deaths = 0;
  AutoreleasePool::clear();
  Tracked* kept = createAutoreleased<Tracked>(&deaths);
  Tracked* dropped = createAutoreleased<Tracked>(&deaths);
  EXPECT_EQ(kept->pendingReleases(), 1u);
  Array* array = Array::create();
  // Holds the array across the pool clear below; the release() at the end balances it.
  array->retain();
  array->addObject(kept);
  Dictionary* dict = Dictionary::create();
  dict->retain();
  dict->setObject(kept, "k");
  // One reference is still pending in the pool, and the array and the dictionary hold one each.
  EXPECT_EQ(kept->retainCount(), 3u);
  AutoreleasePool::clear();
  EXPECT_EQ(deaths, 1);  // `dropped` went with the pool
  (void)dropped;
  EXPECT_EQ(kept->retainCount(), 2u);
  EXPECT_EQ(array->objectAtIndex(0), kept);
  EXPECT_EQ(dict->objectForKey("k"), kept);
  EXPECT_EQ(dict->objectForKey("missing"), nullptr);
  dict->removeObjectForKey("k");
  array->removeObject(kept);
  // The two removals took the count from 2 to 0, so kept is destroyed and must not be used from
  // here on.
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(array->count(), 0u);
  array->release();
  dict->release();
}

TEST(ObjectModel, IdsAreUniqueAndIncreasing) {
  Tracked* a = nullptr;
  int deaths = 0;
  a = new Tracked(&deaths);
  Tracked* b = new Tracked(&deaths);
  EXPECT_LT(a->getID(), b->getID());
  a->release();
  b->release();
  EXPECT_EQ(deaths, 2);
}

TEST(Geometry, PointSizeAndRectOperations) {
  Point p(3, 4);
  EXPECT_FLOAT_EQ(p.getLength(), 5);
  EXPECT_FLOAT_EQ(p.getLengthSq(), 25);
  EXPECT_EQ(p + Point(1, 1), Point(4, 5));
  EXPECT_EQ(-p, Point(-3, -4));
  EXPECT_EQ(p * 2.0f, Point(6, 8));
  EXPECT_EQ(p / 2.0f, Point(1.5f, 2));
  EXPECT_FLOAT_EQ(p.getDistance(Point(0, 0)), 5);
  // Only y differs, by 4, and 4 squared is 16.
  EXPECT_FLOAT_EQ(p.getDistanceSq(Point(3, 0)), 16);
  EXPECT_TRUE(p.fuzzyEquals(Point(3.05f, 3.95f), 0.1f));
  EXPECT_FALSE(p.fuzzyEquals(Point(3.2f, 4), 0.1f));
  Point q;
  q = Size(7, 8);
  EXPECT_EQ(q, Point(7, 8));
  Size s(Point(2, 3));
  EXPECT_EQ(s * 2, Size(4, 6));
  EXPECT_TRUE(s.equals(Size(2, 3)));
  Rect r(0, 0, 10, 10);
  // Edges count as inside, and rectangles that merely touch at a corner intersect; a start at x =
  // 11 leaves a gap of 1.
  EXPECT_TRUE(r.containsPoint(Point(10, 10)));
  EXPECT_FALSE(r.containsPoint(Point(10.1f, 5)));
  EXPECT_TRUE(r.intersectsRect(Rect(10, 10, 5, 5)));
  EXPECT_FALSE(r.intersectsRect(Rect(11, 0, 5, 5)));
  EXPECT_EQ(ccc3(1, 2, 3), Color3B(1, 2, 3));
}

TEST(Random48, SharesOneSequenceWithTheCLibrary) {
  seedRandom48(12345);
  long a = random48();
  long b = lrand48();  // the game's own draws continue the same sequence
  srand48(12345);
  // The two functions swap places on the replay, which matches only if both draw from the same
  // state.
  EXPECT_EQ(lrand48(), a);
  EXPECT_EQ(random48(), b);
  for (int i = 0; i < 1000; ++i) {
    long v = random48();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 2147483647L);
    float f = random0To1();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
}

TEST(ClockSeam, ManualClockDrivesNowAndLocalTime) {
  // Starts one day after the epoch with local time eight hours ahead, hence day 2 at hour 8 below.
  auto clock = std::make_shared<ManualClock>(int64_t(86400) * 1000000000LL, 8 * 3600);
  Clock::install(clock);
  EXPECT_EQ(Clock::nowSeconds(), 86400);
  std::tm t = Clock::localNow();
  EXPECT_EQ(t.tm_mday, 2);
  EXPECT_EQ(t.tm_hour, 8);
  clock->advanceSeconds(1.5);
  // 86400 s plus 1.5 s is 86401.5 s, or 86401500 ms.
  EXPECT_EQ(Clock::nowMilliseconds(), 86401500);
  Clock::install(nullptr);
  EXPECT_GT(Clock::nowSeconds(), 1600000000);
}

TEST(LogHook, CapturesFormattedLines) {
  std::vector<std::string> lines;
  setLogHook([&](const std::string& l) { lines.push_back(l); });
  logMessage("value %d of %s", 42, "x");
  logMessage("%s", std::string(5000, 'a').c_str());
  // The hook refers to the local vector, so it must be removed before lines goes out of scope.
  setLogHook(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "value 42 of x");
  // A long line must arrive whole, not cut to a fixed buffer.
  EXPECT_EQ(lines[1].size(), 5000u);
}

}  // namespace
}  // namespace engine
