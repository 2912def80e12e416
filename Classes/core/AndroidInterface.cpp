/*
 * Carries calls from the game to static and instance methods of Java classes over JNI, and hands
 * the reports coming back from Java to the shared Global. An outgoing call builds a Call, which
 * finds the environment and the class, then looks up the method id, converts its texts to Java
 * strings and invokes; a failed step skips what depends on it and leaves the default result. Call
 * and Local release their references when they go out of scope. Payment, login, logout and destroy
 * first look for an installed fake and go to Java only without one. The location report is posted
 * as a notification instead of going to Global.
 */
#include "AndroidInterface.h"

#include <jni.h>

#include <utility>

#include "Global.h"
#include "base/Geometry.h"
#include "base/NotificationCenter.h"
#include "platform/JniHelper.h"
#include "platform/PlatformLog.h"

using engine::JniHelper;

const char* const kLbsOnRefreshLocation = "LBS_OnRefreshLocation";
const char* const kLbsCreatePlayerList = "LBS_createPlayerList";

namespace {

const char* const kTag = "AndroidInterfaceJni";

// Indexed by the BridgeClass values, so the order here has to follow that enum; a new class also
// means raising the bound 7 in bridgeClassPath.
const char* const kClassPaths[] = {
    "com/zarn/tamsu/tamsuVideoDelegate",
    "com/zarn/tamsu/tamsuEditTextDelegate",
    "com/zarn/tamsu/tamsuWebViewDelegate",
    "com/zarn/tamsu/AlipayHelper",
    "com/zarn/tamsu/LBSHelper",
    "com/zarn/tamsu/wrapper",
    "com/zarn/tamsu/InterfaceSorvisdk",
};

// True (and the exception cleared and logged) when a Java exception is
// pending: a JNI call made with one pending is undefined behaviour.
bool threw(JNIEnv* env, const char* what) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  engine::platformLog(engine::kLogDebug, kTag, "Java exception in %s", what);
  return true;
}

// A local reference deleted when the holder goes.
struct Local {
  JNIEnv* env;
  jobject ref;
  Local(JNIEnv* e, jobject r) : env(e), ref(r) {}
  ~Local() {
    if (ref) env->DeleteLocalRef(ref);
  }
  // A copy would delete the same reference a second time.
  Local(const Local&) = delete;
  Local& operator=(const Local&) = delete;
};

// One call's environment and class; `ok` false when either is missing.
struct Call {
  JNIEnv* env = nullptr;
  jclass cls = nullptr;
  bool ok = false;
  // The index has to be a BridgeClass value, since it goes into the table unchecked.
  explicit Call(int index) {
    env = JniHelper::getEnv();
    if (!env) return;
    cls = env->FindClass(kClassPaths[index]);
    // A class that is not found leaves an exception pending, so threw stands first in the test:
    // with the null check first, the exception would stay pending for the next JNI call.
    if (threw(env, kClassPaths[index]) || !cls) {
      cls = nullptr;
      engine::platformLog(engine::kLogDebug, kTag, "Failed to find class of %s", kClassPaths[index]);
      return;
    }
    ok = true;
  }
  ~Call() {
    if (cls) env->DeleteLocalRef(cls);
  }
  // Both lookups use env and cls directly, so they are for a Call whose `ok` is true.
  jmethodID staticMethod(const char* name, const char* sig) { return find(true, name, sig); }
  jmethodID method(const char* name, const char* sig) { return find(false, name, sig); }
  // The object of the class's static "getInstance" (a local reference), or
  // null.
  jobject instance(const char* sig) {
    jmethodID get = staticMethod("getInstance", sig);
    if (!get) return nullptr;
    jobject obj = env->CallStaticObjectMethod(cls, get);
    if (threw(env, "getInstance")) {
      if (obj) env->DeleteLocalRef(obj);
      return nullptr;
    }
    // Ownership passes to the caller, which puts the reference in a Local. Null covers a missing
    // getInstance as well as one that threw or returned null.
    return obj;
  }
  // A Java string of a text (a local reference; null when it cannot be made).
  jstring text(const std::string& s) { return JniHelper::stringToJstring(env, s); }

private:
  jmethodID find(bool isStatic, const char* name, const char* sig) {
    // Static and instance ids come from separate JNI lookups and cannot be exchanged. A failed
    // lookup also leaves an exception pending, which threw clears.
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, name, sig) : env->GetMethodID(cls, name, sig);
    if (threw(env, name) || !id) {
      engine::platformLog(engine::kLogDebug, kTag,
                          isStatic ? "Failed to find static method id of %s" : "Failed to find method id of %s", name);
      return nullptr;
    }
    return id;
  }
};

void callStaticVoid(int index, const char* name, const char* sig) {
  Call c(index);
  if (!c.ok) return;
  jmethodID m = c.staticMethod(name, sig);
  if (!m) return;
  c.env->CallStaticVoidMethod(c.cls, m);
  threw(c.env, name);
}

void callStaticVoidText(int index, const char* name, const char* sig, const std::string& a) {
  Call c(index);
  if (!c.ok) return;
  jmethodID m = c.staticMethod(name, sig);
  if (!m) return;
  // The string is made after the method is found, so a missing method costs no conversion. When it
  // cannot be made, the Java method is not called at all rather than called with null.
  Local ja(c.env, c.text(a));
  if (!ja.ref) return;
  c.env->CallStaticVoidMethod(c.cls, m, ja.ref);
  threw(c.env, name);
}

// The fallback covers a missing environment, class or method and an exception in the Java method.
// A caller cannot tell it from the same number returned by Java.
int callStaticInt(int index, const char* name, int fallback) {
  Call c(index);
  if (!c.ok) return fallback;
  jmethodID m = c.staticMethod(name, "()I");
  if (!m) return fallback;
  jint v = c.env->CallStaticIntMethod(c.cls, m);
  return threw(c.env, name) ? fallback : v;
}

std::string callStaticText(int index, const char* name) {
  Call c(index);
  if (!c.ok) return "";
  jmethodID m = c.staticMethod(name, "()Ljava/lang/String;");
  if (!m) return "";
  // The holder takes the result before the exception check, so the reference is released on either
  // return; the text is converted only once nothing is pending.
  Local r(c.env, c.env->CallStaticObjectMethod(c.cls, m));
  if (threw(c.env, name)) return "";
  return JniHelper::jstringToString(c.env, static_cast<jstring>(r.ref));
}

// "getInstance" of the class, then a void method on it; the call is made
// by `invoke` with the object and the method id.
template <typename Invoke>
void callInstance(int index, const char* instanceSig, const char* name, const char* sig, Invoke invoke) {
  Call c(index);
  if (!c.ok) return;
  Local obj(c.env, c.instance(instanceSig));
  if (!obj.ref) return;
  jmethodID m = c.method(name, sig);
  if (!m) return;
  // This one check after `invoke` serves the lambdas passed in: they make a single Java call and
  // leave its exception to be cleared here.
  invoke(c, obj.ref, m);
  threw(c.env, name);
}

// Truncated toward zero like a cast, but a value outside the integer range
// (or NaN) is clamped instead of being undefined.
jint toJint(float v) {
  // NaN is the only value unequal to itself.
  if (!(v == v)) return 0;
  // As a float this limit is 2147483648, because 2147483647 has no exact float. The next float
  // below is 2147483520, which fits, so whatever passes both limits can be cast: 12.9 gives 12 and
  // -3.7 gives -3.
  if (v >= 2147483647.0f) return 2147483647;
  // Written as a subtraction because 2147483648 does not fit an int before it is negated.
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<jint>(v);
}

const char* const kWebViewInstance = "()Lcom/zarn/tamsu/tamsuWebViewDelegate;";

}  // namespace

// Takes any index, unlike Call: -1 or 7 gives null.
const char* bridgeClassPath(int index) { return index >= 0 && index < 7 ? kClassPaths[index] : nullptr; }

AndroidInterface* AndroidInterface::getInstane() {
  static AndroidInterface instance;
  return &instance;
}

void AndroidInterface::playVideo(const std::string& path, bool flag) {
  Call c(kVideoDelegate);
  if (!c.ok) return;
  jmethodID m = c.staticMethod("playVideo", "(Ljava/lang/String;Z)V");
  if (!m) return;
  Local jpath(c.env, c.text(path));
  if (!jpath.ref) return;
  // JNI receives these as C varargs and cannot check them against the signature, so the casts keep
  // them in line with its String and boolean.
  c.env->CallStaticVoidMethod(c.cls, m, jpath.ref, static_cast<jboolean>(flag));
  threw(c.env, "playVideo");
}

void AndroidInterface::showEditText(const std::string& text, int a, int b) {
  Call c(kEditTextDelegate);
  if (!c.ok) return;
  jmethodID m = c.staticMethod("showEditText", "(Ljava/lang/String;II)V");
  if (!m) return;
  Local jtext(c.env, c.text(text));
  if (!jtext.ref) return;
  c.env->CallStaticVoidMethod(c.cls, m, jtext.ref, static_cast<jint>(a), static_cast<jint>(b));
  threw(c.env, "showEditText");
}

void AndroidInterface::openUrl(const std::string& url) {
  callInstance(kWebViewDelegate, kWebViewInstance, "openURL", "(Ljava/lang/String;)V",
               [&](Call& c, jobject obj, jmethodID m) {
                 Local jurl(c.env, c.text(url));
                 // The string is released as the lambda ends, before callInstance checks for an
                 // exception; DeleteLocalRef is one of the JNI functions allowed while one is
                 // pending.
                 if (jurl.ref) c.env->CallVoidMethod(obj, m, jurl.ref);
               });
}

void AndroidInterface::doPay(const std::string& text) {
  callStaticVoidText(kAlipayHelper, "alipay", "(Ljava/lang/String;)V", text);
}

void AndroidInterface::startGetLocation() {
  callInstance(kLbsHelper, "()Lcom/zarn/tamsu/LBSHelper;", "startGetLocation", "()V",
               [](Call& c, jobject obj, jmethodID m) { c.env->CallVoidMethod(obj, m); });
}

std::string AndroidInterface::getPackageVersion() { return callStaticText(kLbsHelper, "getPackageVersion"); }
int AndroidInterface::getAvailablMemory() { return callStaticInt(kLbsHelper, "dumpMemoryInfo", 1024); }
int AndroidInterface::getNetStats() { return callStaticInt(kLbsHelper, "getNetStats", 2); }

void AndroidInterface::talkingdataInit(const std::string& appText, const std::string& channelId) {
  engine::platformLog(engine::kLogDebug, kTag, "talkingdataInit——jni");
  Call c(kWrapper);
  if (!c.ok) return;
  jmethodID m = c.staticMethod("tdinit", "(Ljava/lang/String;Ljava/lang/String;)V");
  if (!m) return;
  Local ja(c.env, c.text(appText));
  Local jb(c.env, c.text(channelId));
  // Each text has its own holder, so when one cannot be made the other is still released.
  if (!ja.ref || !jb.ref) return;
  c.env->CallStaticVoidMethod(c.cls, m, ja.ref, jb.ref);
  threw(c.env, "tdinit");
}

namespace {
// A function-local static is built on first use, so installing a fake does not depend on the order
// in which static objects are constructed.
SorviHelper::FakePay& fakePay() {
  static SorviHelper::FakePay fake;
  return fake;
}
}  // namespace

void SorviHelper::setFakePay(FakePay fake) { fakePay() = std::move(fake); }

void AndroidInterface::SorviPay(const std::string& a, const std::string& b, int n) {
  // The fake is tried before a Call is built, so this path touches no JNI.
  if (fakePay()) return fakePay()(a, b, n);
  Call c(kSorviSdk);
  if (!c.ok) return;
  jmethodID m = c.staticMethod("pay", "(Ljava/lang/String;Ljava/lang/String;I)V");
  if (!m) return;
  Local ja(c.env, c.text(a));
  Local jb(c.env, c.text(b));
  if (!ja.ref || !jb.ref) return;
  c.env->CallStaticVoidMethod(c.cls, m, ja.ref, jb.ref, static_cast<jint>(n));
  threw(c.env, "pay");
}

// The installed fakes do not cover this one: it asks Java even when they are set.
std::string AndroidInterface::getsorviUid() { return callStaticText(kSorviSdk, "SorviUid"); }

void AndroidInterface::playVideoFinish(bool skipped) {
  engine::platformLog(engine::kLogDebug, "AndroidInterface", "AndroidInterface::playVideoFinish()");
  // A skipped video gives two reports, skipped and then finished; one played to its end gives only
  // the second.
  if (skipped) Global::sharedGlobal()->HandleVideoSkipped();
  Global::sharedGlobal()->HandleVideoPlayFinished();
}

void AndroidInterface::pageFinished() { Global::sharedGlobal()->HandlePageFinished(); }

void AndroidInterface::showEditTextFinish(const std::string& text, int code) {
  engine::platformLog(engine::kLogDebug, "AndroidInterface", "AndroidInterface::showEditTextFinish()");
  Global::sharedGlobal()->HandleEditTextFinished(text, code);
}

void AndroidInterface::onLowMemory() { Global::sharedGlobal()->HandleOnLowMemory(); }

void AndroidInterface::onGetLocation(float first, float second) {
  // The pair travels as the single point of the array, the first value as x and the second as y.
  engine::PointArray* points = engine::PointArray::create(1);
  points->addControlPoint(engine::Point(first, second));
  // The extra reference is the receiver's to give up.
  points->retain();
  engine::NotificationCenter::sharedNotificationCenter()->postNotification(kLbsOnRefreshLocation, points);
}

void AndroidInterface::SorviSdkInitSuccess() {
  Global* g = Global::sharedGlobal();
  // Set before Init runs, so that whatever Init does already sees the SDK as ready.
  g->m_bSdkReady = true;
  g->Init();
}

void AndroidInterface::SorviSdkLogin(bool success, const std::string& userId, const std::string& sessionId) {
  Global::sharedGlobal()->SorviSDKLogin(success, userId, sessionId);
}

void AndroidInterface::HandleChangeAccount(bool success, const std::string& text, const std::string& userId,
                                           const std::string& sessionId) {
  Global::sharedGlobal()->HandleSorviAccountChange(success, text, userId, sessionId);
}

void AndroidInterface::handleSessionInvalid() {
  engine::platformLog(engine::kLogDebug, "AndroidInterface", "AndroidInterface::handleSessionInvalid");
  Global::sharedGlobal()->HandleSessionInvalid();
}

SorviHelper* SorviHelper::getInstance() {
  static SorviHelper instance;
  return &instance;
}

namespace {
// Kept apart from the payment fake, so either can be installed alone; assigning an empty function
// brings the Java calls back.
SorviHelper::FakeSdk& fakeSdk() {
  static SorviHelper::FakeSdk fake;
  return fake;
}
}  // namespace

void SorviHelper::setFakeSdk(FakeSdk fake) { fakeSdk() = std::move(fake); }

void SorviHelper::login() {
  if (fakeSdk()) return fakeSdk()("login");
  callStaticVoid(kSorviSdk, "login", "()V");
}

void SorviHelper::logout() {
  engine::platformLog(engine::kLogDebug, kTag, "Java_com_zarn_tamsu_logoutSorvi_jni");
  if (fakeSdk()) return fakeSdk()("logout");
  // The Java method is named loginout, while a fake is told "logout".
  callStaticVoid(kSorviSdk, "loginout", "()V");
}

void SorviHelper::destroy() {
  engine::platformLog(engine::kLogDebug, kTag, "Java_com_zarn_tamsu_destroySorvi_jni");
  if (fakeSdk()) return fakeSdk()("destroy");
  callStaticVoid(kSorviSdk, "destroySDK", "()V");
}

// The object comes autoreleased, so a caller that keeps it has to retain it.
CCWebViewForAndroid* CCWebViewForAndroid::create() { return engine::createAutoreleased<CCWebViewForAndroid>(); }

// Places the view and then hands over the URL, both on one getInstance object. The steps are
// independent: if displayWebView is missing or throws, updateURL is still tried, which is possible
// because the exception has been cleared by then.
void CCWebViewForAndroid::showWebView(const std::string& url, float x, float y, float width, float height) {
  Call c(kWebViewDelegate);
  if (!c.ok) return;
  Local obj(c.env, c.instance(kWebViewInstance));
  if (!obj.ref) return;
  if (jmethodID display = c.method("displayWebView", "(IIII)V")) {
    c.env->CallVoidMethod(obj.ref, display, toJint(x), toJint(y), toJint(width), toJint(height));
    threw(c.env, "displayWebView");
  }
  if (jmethodID update = c.method("updateURL", "(Ljava/lang/String;)V")) {
    Local jurl(c.env, c.text(url));
    if (jurl.ref) {
      c.env->CallVoidMethod(obj.ref, update, jurl.ref);
      threw(c.env, "updateURL");
    }
  }
}

// Fetches the Java object anew, since showWebView keeps nothing between calls.
void CCWebViewForAndroid::removeWebView() {
  callInstance(kWebViewDelegate, kWebViewInstance, "removeWebView", "()V",
               [](Call& c, jobject obj, jmethodID m) { c.env->CallVoidMethod(obj, m); });
}
