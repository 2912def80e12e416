// The JNI bridge against a real Java virtual machine (one per test program;
// a process can make only one). The Java side is JniProbe.java, compiled at
// build time into JNI_TEST_CLASS_PATH.
#include "platform/JniHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "director/Director.h"
#include "platform/JavaRenderer.h"
#include "platform/RendererBridge.h"
#include "testing/TestDriver.h"
#include "testkit/LogCapture.h"
#include "touch/TouchDispatcher.h"

namespace engine {
namespace {

// The static's initializer runs once, so all tests share one virtual machine. A failed creation is
// remembered as null too, and is not tried again.
JavaVM* testVm() {
  static JavaVM* vm = [] {
    std::string classPath = std::string("-Djava.class.path=") + JNI_TEST_CLASS_PATH;
    JavaVMOption options[2];
    // optionString is a non-const char pointer, hence the address of the first character;
    // classPath stays alive until JNI_CreateJavaVM has returned.
    options[0].optionString = &classPath[0];
    // The VM leaves the process's signals to the process (and the sanitizers).
    options[1].optionString = const_cast<char*>("-Xrs");
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    // An option the virtual machine does not know makes creation fail instead of being skipped
    // silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* made = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
    return made;
  }();
  return vm;
}

// Installs the shared virtual machine in the helper before each test and makes the helper forget
// it afterwards. The machine itself keeps running, so a test may clear the helper's pointer
// without harming the next one.
class JniTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(testVm(), nullptr);
    JniHelper::setJavaVM(testVm());
  }
  void TearDown() override { JniHelper::setJavaVM(nullptr); }

  // Calls a static "()I" / "()J" style method of JniProbe on this thread.
  static jlong callStaticLong(const char* name) {
    JniMethodInfo m;
    // A failed lookup gives -1 instead of stopping the test, since this also runs on a worker
    // thread.
    if (!JniHelper::getStaticMethodInfo(m, "JniProbe", name, "()J")) return -1;
    jlong v = m.env->CallStaticLongMethod(m.classID, m.methodID);
    m.env->DeleteLocalRef(m.classID);
    return v;
  }
};

// Runs the lookups on a fresh std::thread and collects everything in locals, which the main thread
// checks after the join.
TEST_F(JniTest, ANativeThreadCallsJavaTwiceThroughOneAttachment) {
  // Both start with the opposite of the expected value, so a worker that returns early cannot pass
  // the checks by accident.
  jint before = JNI_OK, after = JNI_EDETACHED;
  JNIEnv* envs[3] = {};
  jint answers[2] = {};
  jlong javaThreads[2] = {};
  jlong liveBefore = callStaticLong("liveThreads");
  std::thread worker([&] {
    JNIEnv* probe = nullptr;
    // GetEnv only reports the state and never attaches, so it shows the thread as it was before
    // the helper touched it.
    before = testVm()->GetEnv(reinterpret_cast<void**>(&probe), JNI_VERSION_1_4);
    envs[0] = JniHelper::getEnv();
    for (int i = 0; i < 2; ++i) {
      JniMethodInfo m;
      if (!JniHelper::getStaticMethodInfo(m, "JniProbe", "count", "(I)I")) return;
      envs[i + 1] = m.env;
      answers[i] = m.env->CallStaticIntMethod(m.classID, m.methodID, i);
      m.env->DeleteLocalRef(m.classID);
      javaThreads[i] = callStaticLong("threadId");
    }
    after = testVm()->GetEnv(reinterpret_cast<void**>(&probe), JNI_VERSION_1_4);
  });
  // Besides making the worker's results readable here, the join waits for its end, when the
  // thread-local attachment is released; the live thread count is compared only after that.
  worker.join();
  EXPECT_EQ(before, JNI_EDETACHED);
  ASSERT_NE(envs[0], nullptr);
  EXPECT_EQ(envs[1], envs[0]);
  EXPECT_EQ(envs[2], envs[0]);
  EXPECT_EQ(after, JNI_OK);  // still attached after its calls
  // Two calls reached Java, one after the other, from one Java thread.
  EXPECT_EQ(answers[1] - answers[0], 1000 + 1);
  EXPECT_EQ(javaThreads[0], javaThreads[1]);
  // The id from this thread must differ, which shows that the worker's calls did not run under the
  // main thread's Java identity.
  EXPECT_NE(javaThreads[0], callStaticLong("threadId"));
  // Its attachment ended with the thread.
  EXPECT_EQ(callStaticLong("liveThreads"), liveBefore);
}

// Goes through each way a lookup can miss: an unknown class, an unknown method name, and a known
// name with the wrong signature, static and instance. The last part checks getEnv without a
// virtual machine.
TEST_F(JniTest, FailedLookupsAreLoggedAndLeaveNoJavaException) {
  struct Case {
    const char* classPath;
    const char* method;
    const char* signature;
    bool isStatic;
    // The complete expected line, with level and tag, so the comparison also catches extra or
    // missing log lines.
    const char* logged;
  };
  const Case cases[] = {
      {"NoSuchProbe", "count", "(I)I", true, "D/JniHelper: Failed to find class of NoSuchProbe"},
      {"JniProbe", "missing", "()V", true, "D/JniHelper: Failed to find static method id of missing"},
      {"JniProbe", "count", "()I", true, "D/JniHelper: Failed to find static method id of count"},
      {"JniProbe", "echo", "(I)V", false, "D/JniHelper: Failed to find method id of echo"},
  };
  // The lookups below run on this same thread and so use this environment, which is why a leftover
  // exception would show up in it.
  JNIEnv* env = JniHelper::getEnv();
  ASSERT_NE(env, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    std::vector<std::string> lines;
    {
      LogCapture capture(lines);
      JniMethodInfo m;
      bool found = c.isStatic ? JniHelper::getStaticMethodInfo(m, c.classPath, c.method, c.signature)
                              : JniHelper::getMethodInfo(m, c.classPath, c.method, c.signature);
      EXPECT_FALSE(found);
      // findMethod fills the info only at its very end, so a failure leaves the caller's defaults
      // in place and no class reference to delete.
      EXPECT_EQ(m.classID, nullptr);
    }
    EXPECT_EQ(lines, std::vector<std::string>{c.logged});
    EXPECT_FALSE(env->ExceptionCheck());
  }
  std::vector<std::string> lines;
  {
    LogCapture capture(lines);
    // From here getEnv gives up before it asks any machine for an environment. TearDown stores
    // null again, which changes nothing.
    JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
  }
  EXPECT_EQ(lines, std::vector<std::string>{"D/JniHelper: No Java virtual machine to get the environment from"});
}

// Sends each text to a Java object, first to have its length counted and then to have it echoed.
// The length checks stringToJstring alone, so errors in the two directions that cancel out in the
// echo still show.
TEST_F(JniTest, AnInstanceCallTakesAndReturnsTextsAsUtf8) {
  JniMethodInfo get, echo, length;
  ASSERT_TRUE(JniHelper::getStaticMethodInfo(get, "JniProbe", "getInstance", "()LJniProbe;"));
  jobject probe = get.env->CallStaticObjectMethod(get.classID, get.methodID);
  ASSERT_NE(probe, nullptr);
  ASSERT_TRUE(JniHelper::getMethodInfo(echo, "JniProbe", "echo", "(Ljava/lang/String;)Ljava/lang/String;"));
  ASSERT_TRUE(JniHelper::getMethodInfo(length, "JniProbe", "length", "(Ljava/lang/String;)I"));
  JNIEnv* env = echo.env;
  struct Case {
    std::string sent;
    std::string back;  // echoed between angle brackets
    int units;         // UTF-16 units Java sees
  };
  // Each byte that starts no well-formed sequence costs one U+FFFD. C0 AF gives two: C0 is refused
  // as over-long, then AF is a continuation byte on its own. E4 BD also gives two, because E4
  // announces three bytes and only two are left. The explicit length of 3 keeps the NUL inside the
  // string, where a plain literal would stop at it.
  const Case cases[] = {
      {"", "", 0},
      {"h\xc3\xa9llo", "h\xc3\xa9llo", 5},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", 2},  // outside the basic plane
      {std::string("a\0b", 3), std::string("a\0b", 3), 3},
      {"a\xff", "a\xef\xbf\xbd", 2},                                // not UTF-8
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd", 2},                  // over-long form
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd", 3},  // an encoded surrogate
      {"\xe4\xbd", "\xef\xbf\xbd\xef\xbf\xbd", 2},                  // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    jstring sent = JniHelper::stringToJstring(env, c.sent);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(env->CallIntMethod(probe, length.methodID, sent), c.units);
    auto back = static_cast<jstring>(env->CallObjectMethod(probe, echo.methodID, sent));
    EXPECT_EQ(JniHelper::jstringToString(env, back), "<" + c.back + ">");
    // Local references made here are not released by a return to Java, so each round deletes its
    // own.
    env->DeleteLocalRef(back);
    env->DeleteLocalRef(sent);
  }
  EXPECT_EQ(JniHelper::jstringToString(env, nullptr), "");
  env->DeleteLocalRef(probe);
  env->DeleteLocalRef(get.classID);
  env->DeleteLocalRef(echo.classID);
  env->DeleteLocalRef(length.classID);
}

// Keeps the locations of begins, moves and ends in one list, so a single comparison checks their
// order, number and positions.
struct Recorder : TouchDelegate {
  bool ccTouchBegan(Touch* t, Event*) override {
    seen.push_back(t->getLocation());
    return true;
  }
  void ccTouchMoved(Touch* t, Event*) override { seen.push_back(t->getLocation()); }
  void ccTouchEnded(Touch* t, Event*) override { seen.push_back(t->getLocation()); }
  std::vector<Point> seen;
};

// Calls the exported entries directly, as the Java renderer would. The frame is twice the design
// size and y is flipped, so view point (200, 1080) arrives as (200 / 2, (1280 - 1080) / 2) = (100,
// 100), and (400, 880) as (200, 200).
TEST_F(JniTest, RendererEntriesTakeTouchArraysFromJava) {
  TestDriver::Options o;
  o.frameSize = Size(1920, 1280);
  o.designSize = Size(960, 640);
  TestDriver driver(o);
  Recorder rec;
  driver.director()->getTouchDispatcher()->addTargetedDelegate(&rec, 0, true);
  JNIEnv* env = JniHelper::getEnv();
  ASSERT_NE(env, nullptr);
  // The entries leave their object parameter unused, so null can stand for the Java renderer.
  Java_com_zarn_engine_EngineRenderer_nativeTouchesBegin(env, nullptr, 4, 200, 1080);
  jintArray ids = env->NewIntArray(2);
  jfloatArray xs = env->NewFloatArray(2), ys = env->NewFloatArray(1);  // one y: one touch
  const jint idv[] = {4, 8};
  const jfloat xv[] = {400, 0}, yv[] = {880};
  env->SetIntArrayRegion(ids, 0, 2, idv);
  env->SetFloatArrayRegion(xs, 0, 2, xv);
  env->SetFloatArrayRegion(ys, 0, 1, yv);
  Java_com_zarn_engine_EngineRenderer_nativeTouchesMove(env, nullptr, ids, xs, ys);
  // readTouches refuses a null array, so this call must add no location to the expected three.
  Java_com_zarn_engine_EngineRenderer_nativeTouchesMove(env, nullptr, ids, nullptr, ys);  // ignored
  Java_com_zarn_engine_EngineRenderer_nativeTouchesEnd(env, nullptr, 4, 400, 880);
  EXPECT_EQ(rec.seen, (std::vector<Point>{Point(100, 100), Point(200, 200), Point(200, 200)}));
  // Touch 4 has ended, and touch 8 was cut off by the one-element y array, so the bridge holds
  // none.
  EXPECT_EQ(RendererBridge::shared()->touchCount(), 0u);
  // Compares against the count so far, so frames run earlier do not matter.
  unsigned long frames = driver.director()->getTotalFrames();
  Java_com_zarn_engine_EngineRenderer_nativeRender(env, nullptr);
  EXPECT_EQ(driver.director()->getTotalFrames(), frames + 1);
  EXPECT_FALSE(env->ExceptionCheck());
  env->DeleteLocalRef(ids);
  env->DeleteLocalRef(xs);
  env->DeleteLocalRef(ys);
  // The dispatcher was given the address of a local, which has to be withdrawn before rec goes out
  // of scope.
  driver.director()->getTouchDispatcher()->removeDelegate(&rec);
}

}  // namespace
}  // namespace engine
