// Stand-ins of the vendor SDKs the game calls (the TalkingData game
// analytics, the share SDK and the channel SDK are not part of this build):
// each has the interface the game calls and records every call as one line
// "Class::method arg,arg" in a process-wide log that tests read and clear.
// Game thread only, except TDGAJniHelper (the library's load and unload).
#pragma once

#include <jni.h>

#include <map>
#include <string>
#include <vector>

// The recorded calls, oldest first; the newest 2048 to 4096 of them.
std::vector<std::string>& vendorSdkCalls();
void clearVendorSdkCalls();

class TDCCAccount;

class TDCCTalkingDataGA {
public:
  static void onStart(const char* appId, const char* channelId);
  static void setVerboseLogDisabled();
  // A fixed device id of the stand-in.
  static const char* getDeviceId();
  static void onEvent(const char* eventId, const std::map<std::string, std::string>* parameters = nullptr);
};

class TDCCAccount {
public:
  enum TDCCAccountType { kAccountRegistered = 1 };
  enum TDCCGender { kGenderMale = 1, kGenderFemale = 2 };
  // One process-wide account object per id; never freed by the caller.
  static TDCCAccount* setAccount(const char* accountId);
  void setAccountType(int type);
  void setLevel(int level);
  void setAccountName(const char* name);
  void setGameServer(const char* server);
  void setGender(int gender);
  const std::string& id() const { return m_id; }

private:
  std::string m_id;
};

class TDCCMission {
public:
  static void onBegin(const char* mission);
  static void onCompleted(const char* mission);
  static void onFailed(const char* mission, const char* cause);
};

class TDGAJniHelper {
public:
  static void setJavaVM(JavaVM* vm);
  static JavaVM* getJavaVM();
  static void globalDeInit();
};

// The share SDK: opened once with the application key; its share menu
// offers every platform it knows.
class C2DXShareSDK {
public:
  typedef std::map<std::string, std::string> Content;
  typedef void (*ResultCallback)(int state, int platform, const Content* shareInfo, const Content* error);
  static void open(const char* appKey, bool useAppTrusteeship);
  // `platforms` null: every platform. Recorded as "C2DXShareSDK::showShareMenu
  // content=..,image=..,type=.. x,y direction".
  static void showShareMenu(const std::vector<int>* platforms, const Content& content, float x, float y, int direction,
                            ResultCallback callback);
};
