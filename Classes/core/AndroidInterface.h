// The bridge to the Android application's Java side. Native-to-Java calls go
// to static and instance methods of seven bridge classes of package
// com/zarn/tamsu through a small call layer over the engine's JNI helper;
// the Java side's reports arrive through the JNI entry points and end in
// Global's handlers (this module keeps no state of its own).
//
// Every call checks for a pending Java exception after each JNI step, clears
// it and gives the default of the call (nothing, an empty text, 1024 free
// memory, network state 2), as it does when there is no virtual machine or
// a class or method is missing. Texts cross in real UTF-8 both ways.
// Game (GL) thread; a thread not yet attached to the VM is attached.
#pragma once

#include <functional>
#include <string>

#include "base/Object.h"

// The bridge classes by index.
enum BridgeClass {
  kVideoDelegate = 0,
  kEditTextDelegate = 1,
  kWebViewDelegate = 2,
  kAlipayHelper = 3,
  kLbsHelper = 4,
  kWrapper = 5,
  kSorviSdk = 6,
};
const char* bridgeClassPath(int index);

extern const char* const kLbsOnRefreshLocation;  // "LBS_OnRefreshLocation"
extern const char* const kLbsCreatePlayerList;   // "LBS_createPlayerList"

class AndroidInterface {
public:
  static AndroidInterface* getInstane();

  // -- native to Java
  void playVideo(const std::string& path, bool flag);
  void showEditText(const std::string& text, int a, int b);
  void openUrl(const std::string& url);
  void doPay(const std::string& text);
  void startGetLocation();
  std::string getPackageVersion();
  int getAvailablMemory();
  int getNetStats();
  void talkingdataInit(const std::string& appText, const std::string& channelId);
  void SorviPay(const std::string& a, const std::string& b, int n);
  std::string getsorviUid();

  // -- Java reports (the JNI entries call these)
  void playVideoFinish(bool skipped);
  void pageFinished();
  void showEditTextFinish(const std::string& text, int code);
  void onLowMemory();
  void onGetLocation(float first, float second);
  void SorviSdkInitSuccess();
  // The channel SDK's login report, account change and session loss.
  void SorviSdkLogin(bool success, const std::string& userId, const std::string& sessionId);
  void HandleChangeAccount(bool success, const std::string& text, const std::string& userId,
                           const std::string& sessionId);
  void handleSessionInvalid();
};

class SorviHelper {
public:
  static SorviHelper* getInstance();
  void login();
  void logout();
  void destroy();
  // Where there is no Android channel SDK (the desktop host, tests): a fake
  // SDK that receives "login", "logout" and "destroy" instead of the Java
  // side and reports back through Global's handlers as the SDK would. Empty
  // (the default): the calls go to Java. Game thread only.
  using FakeSdk = std::function<void(const std::string& call)>;
  static void setFakeSdk(FakeSdk fake);
  // The same for the payment: receives what AndroidInterface::SorviPay
  // would hand to Java (the order serial, the product name, the amount in
  // hundredths of the currency unit). Empty (the default): Java pays.
  using FakePay = std::function<void(const std::string& serial, const std::string& product, int amount)>;
  static void setFakePay(FakePay fake);
};

class CCWebViewForAndroid : public engine::Object {
public:
  static CCWebViewForAndroid* create();
  bool init() { return true; }
  // The rectangle reaches Java truncated to integers.
  void showWebView(const std::string& url, float x, float y, float width, float height);
  void removeWebView();
  // The URL reaches Java only through showWebView.
  void updateURL(const std::string&) {}
};
