// The test-only natives of com.zarn.test.NativeProbe, built into the test
// build of the library beside its JNI entries: set the engine up, call the
// bridge and read back what the game did. Game (the caller's) thread.
#include <jni.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AndroidInterface.h"
#include "DevServer.h"
#include "MyServerProxy.h"
#include "PlayerSwitches.h"
#include "NetworkManager.h"
#include "SceneState.h"
#include "GameJni.h"
#include "Global.h"
#include "MailWriteLayer.h"
#include "ScreenCalls.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "platform/Application.h"
#include "platform/JavaRenderer.h"
#include "platform/JniHelper.h"

using engine::JniHelper;

namespace {

// Filled by the hook that reset installs. Nothing here clears it, so logLines returns everything
// logged since the first reset.
std::vector<std::string> g_log;
int g_foreground = 0;
MailWriteLayer* g_mail = nullptr;     // retained while the probe's mail scene may run
std::unique_ptr<DevServer> g_server;  // the session tests' loopback server; lives to the end

// Observer target of the notification count.
class Counter : public engine::Object {
public:
  void onForeground(engine::Object*) { ++g_foreground; }
};

// The two overloads convert in opposite directions, and the type of the second argument picks one.
jstring text(JNIEnv* env, const std::string& s) { return JniHelper::stringToJstring(env, s); }
std::string text(JNIEnv* env, jstring s) { return JniHelper::jstringToString(env, s); }

}  // namespace

// The Java renderer's frame entry lives in the engine library; keep it in.
__attribute__((used)) static void* const kKeepRender =
    reinterpret_cast<void*>(&Java_com_zarn_engine_EngineRenderer_nativeRender);

extern "C" {

// Prepares the engine for a test and must run before the probes that read the log or the
// notification count. The paths are set before the stored defaults are purged, so that defaults
// read later belong to the new folders.
JNIEXPORT void JNICALL Java_com_zarn_test_NativeProbe_reset(JNIEnv* env, jclass, jstring package, jstring writable) {
  engine::FileUtils::configure(text(env, package), text(env, writable));
  engine::UserDefault::purgeSharedUserDefault();
  engine::setLogHook([](const std::string& line) { g_log.push_back(line); });
  // Made once and never freed, because the notification center calls it for as long as it is
  // registered.
  static Counter* counter = new Counter;
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      counter, static_cast<engine::SEL_CallFuncO>(&Counter::onForeground), "event_come_to_foreground", nullptr);
}

// Calls the load entry again with the VM already stored, so the helpers keep the same pointer. The
// result is JNI_VERSION_1_4, 0x00010004, which Java sees as 65540.
JNIEXPORT jint JNICALL Java_com_zarn_test_NativeProbe_onLoadVersion(JNIEnv*, jclass) {
  return JNI_OnLoad(JniHelper::getJavaVM(), nullptr);
}

// The address serves only as an identity: 0 before the first renderer init, and the same number
// after a second init shows that the application was kept.
JNIEXPORT jlong JNICALL Java_com_zarn_test_NativeProbe_application(JNIEnv*, jclass) {
  return static_cast<jlong>(reinterpret_cast<intptr_t>(gameApplication()));
}

// The name passed in is not read; the count is for event_come_to_foreground, the one event reset
// observes.
JNIEXPORT jint JNICALL Java_com_zarn_test_NativeProbe_notifications(JNIEnv*, jclass, jstring) { return g_foreground; }

JNIEXPORT jboolean JNICALL Java_com_zarn_test_NativeProbe_boolDefault(JNIEnv* env, jclass, jstring key) {
  return engine::UserDefault::sharedUserDefault()->getBoolForKey(text(env, key).c_str()) ? JNI_TRUE : JNI_FALSE;
}

// A player switch as the game reads it (on while not stored).
JNIEXPORT jboolean JNICALL Java_com_zarn_test_NativeProbe_switchOn(JNIEnv* env, jclass, jstring key) {
  return playerswitches::isOn(text(env, key).c_str()) ? JNI_TRUE : JNI_FALSE;
}

// Ends each call with a newline, so two calls "a" and "b" give "a\nb\n" and no calls give an empty
// text.
JNIEXPORT jstring JNICALL Java_com_zarn_test_NativeProbe_screenCalls(JNIEnv* env, jclass) {
  std::string all;
  for (const auto& c : screenCalls()) all += c + "\n";
  return text(env, all);
}

JNIEXPORT jint JNICALL Java_com_zarn_test_NativeProbe_messageBoxes(JNIEnv*, jclass) {
  return static_cast<jint>(engine::shownMessageBoxes().size());
}

JNIEXPORT jstring JNICALL Java_com_zarn_test_NativeProbe_logLines(JNIEnv* env, jclass) {
  std::string all;
  for (const auto& l : g_log) all += l + "\n";
  return text(env, all);
}

JNIEXPORT jstring JNICALL Java_com_zarn_test_NativeProbe_deviceId(JNIEnv* env, jclass) {
  return text(env, Global::sharedGlobal()->m_strDeviceId);
}

JNIEXPORT void JNICALL Java_com_zarn_test_NativeProbe_prepareRunScene(JNIEnv*, jclass) {
  Global::sharedGlobal()->PrepareRunScene();
}

JNIEXPORT jint JNICALL Java_com_zarn_test_NativeProbe_netStats(JNIEnv*, jclass) {
  return AndroidInterface::getInstane()->getNetStats();
}

JNIEXPORT jint JNICALL Java_com_zarn_test_NativeProbe_freeMemory(JNIEnv*, jclass) {
  return AndroidInterface::getInstane()->getAvailablMemory();
}

JNIEXPORT jstring JNICALL Java_com_zarn_test_NativeProbe_packageVersion(JNIEnv* env, jclass) {
  return text(env, AndroidInterface::getInstane()->getPackageVersion());
}

JNIEXPORT jstring JNICALL Java_com_zarn_test_NativeProbe_sorviUid(JNIEnv* env, jclass) {
  return text(env, AndroidInterface::getInstane()->getsorviUid());
}

JNIEXPORT void JNICALL Java_com_zarn_test_NativeProbe_showEditText(JNIEnv* env, jclass, jstring s) {
  AndroidInterface::getInstane()->showEditText(text(env, s), 1, 2);
}

JNIEXPORT void JNICALL Java_com_zarn_test_NativeProbe_showWebView(JNIEnv* env, jclass, jstring url, jfloat x, jfloat y,
                                                                  jfloat w, jfloat h) {
  CCWebViewForAndroid::create()->showWebView(text(env, url), x, y, w, h);
}

// Puts the mail layer into a new scene and runs one frame at once, so that the director can act on
// the replacement before Java calls in again.
JNIEXPORT void JNICALL Java_com_zarn_test_NativeProbe_mailScene(JNIEnv*, jclass) {
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* layer = engine::Layer::create();
  // The extra reference keeps the layer alive after its scene is gone, so mailContent can still
  // read it.
  if (!g_mail) {
    g_mail = MailWriteLayer::create();
    g_mail->retain();
  }
  layer->addChild(g_mail, 0, 999);
  scene->addChild(layer, 0, 2);
  engine::Director::sharedDirector()->replaceScene(scene);
  Java_com_zarn_engine_EngineRenderer_nativeRender(nullptr, nullptr);
}

// Gives an empty text until mailScene has made the layer.
JNIEXPORT jstring JNICALL Java_com_zarn_test_NativeProbe_mailContent(JNIEnv* env, jclass) {
  return text(env, g_mail ? g_mail->content() : "");
}

// Repeats the bridge calls inside one native call. Local references are freed only when a native
// returns to Java, so any that the bridge left behind would pile up with the count.
JNIEXPORT void JNICALL Java_com_zarn_test_NativeProbe_repeatCalls(JNIEnv*, jclass, jint times) {
  AndroidInterface* bridge = AndroidInterface::getInstane();
  for (jint i = 0; i < times; ++i) {
    bridge->getPackageVersion();
    bridge->getNetStats();
    // The four bytes are U+1F600, which Java holds as the surrogate pair D83D DE00. JNI's modified
    // UTF-8 encodes such characters differently from standard UTF-8, so this text exercises the
    // conversion.
    bridge->showEditText("重复 \xF0\x9F\x98\x80", 0, 0);
  }
}

// Must run before connectGame and awaitSceneState, which use the server without checking for it.
// The ids are registered as a channel session, so a later login can present the same pair.
JNIEXPORT void JNICALL Java_com_zarn_test_NativeProbe_startLoginServer(JNIEnv* env, jclass, jstring userId,
                                                                       jstring sessionId) {
  g_server = std::make_unique<DevServer>();
  g_server->GetAccounts().AddChannelSession(text(env, userId), text(env, sessionId));
  Global::sharedGlobal()->m_nServerId = 1;
}

// The socket is opened under a name and fetched again by that name, so both strings must match.
// The proxy is built on its connection and replaces any earlier one.
JNIEXPORT void JNICALL Java_com_zarn_test_NativeProbe_connectGame(JNIEnv*, jclass) {
  Global* g = Global::sharedGlobal();
  g->network().Connect("Login&Game", g_server->GameEndpoint(), ZMQ_DEALER, false, "Simple");
  g->m_pServerProxy = std::make_unique<MyServerProxy>(g->network().GetSocket("Login&Game")->GetConnection(), *g);
}

// Waits for the scene state to differ from the one at the time of the call, so a change made
// earlier does not count. After ten seconds it gives up and returns the unchanged state, which the
// caller has to compare.
JNIEXPORT jint JNICALL Java_com_zarn_test_NativeProbe_awaitSceneState(JNIEnv*, jclass) {
  Global* g = Global::sharedGlobal();
  const int from = g->m_pSceneState->getCurSceneState();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (g->m_pSceneState->getCurSceneState() == from && std::chrono::steady_clock::now() < end) {
    // Server and client share this thread, so each turn must serve both: the server takes requests
    // and answers, then the client handles what has arrived.
    g_server->Poll();
    g->network().Run();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return g->m_pSceneState->getCurSceneState();
}

JNIEXPORT jint JNICALL Java_com_zarn_test_NativeProbe_sceneState(JNIEnv*, jclass) {
  return Global::sharedGlobal()->m_pSceneState->getCurSceneState();
}

// Changes only the recorded screen id; no screen is opened.
JNIEXPORT void JNICALL Java_com_zarn_test_NativeProbe_setScreen(JNIEnv*, jclass, jint screenId) {
  Global::sharedGlobal()->m_nScreenId = screenId;
}

// Runs the client's side alone; the loopback server is not polled here, so it answers nothing new
// during this call.
JNIEXPORT void JNICALL Java_com_zarn_test_NativeProbe_runNetwork(JNIEnv*, jclass) {
  Global::sharedGlobal()->network().Run();
}

JNIEXPORT jboolean JNICALL Java_com_zarn_test_NativeProbe_hasServerProxy(JNIEnv*, jclass) {
  return Global::sharedGlobal()->m_pServerProxy ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_com_zarn_test_NativeProbe_sdkUserId(JNIEnv* env, jclass) {
  return text(env, Global::sharedGlobal()->m_strSdkUserId);
}

JNIEXPORT jstring JNICALL Java_com_zarn_test_NativeProbe_sdkSession(JNIEnv* env, jclass) {
  return text(env, Global::sharedGlobal()->m_strSdkSession);
}

}  // extern "C"
