/*
 * Implements the SDK interfaces by turning calls into text lines appended to one process-wide
 * list, which callers read or empty through the accessor. Apart from the account objects and the
 * stored Java VM pointer, the calls leave no state behind.
 */
#include "VendorSdk.h"

#include <memory>

namespace {

// The record keeps the newest calls: a long session (or a process that
// boots the game again and again) would otherwise grow it without end.
constexpr std::size_t kMaxRecordedCalls = 4096;

void record(std::string line) {
  std::vector<std::string>& calls = vendorSdkCalls();
  // At 4096 lines the oldest 2048 go in one step, so the next append leaves 2049. Dropping half at
  // a time avoids shifting the whole vector on each later call.
  if (calls.size() >= kMaxRecordedCalls) calls.erase(calls.begin(), calls.begin() + kMaxRecordedCalls / 2);
  calls.push_back(std::move(line));
}

// Building a std::string from a null pointer is undefined, so null arguments become empty text
// here.
std::string orEmpty(const char* s) { return s ? s : ""; }

JavaVM* g_analyticsVm = nullptr;

}  // namespace

// Returns the live list, not a copy: a later recorded call may invalidate iterators and element
// references held by the reader.
std::vector<std::string>& vendorSdkCalls() {
  static std::vector<std::string> calls;
  return calls;
}

void clearVendorSdkCalls() { vendorSdkCalls().clear(); }

void TDCCTalkingDataGA::onStart(const char* appId, const char* channelId) {
  record("TDCCTalkingDataGA::onStart " + orEmpty(appId) + "," + orEmpty(channelId));
}

void TDCCTalkingDataGA::setVerboseLogDisabled() { record("TDCCTalkingDataGA::setVerboseLogDisabled"); }

const char* TDCCTalkingDataGA::getDeviceId() {
  record("TDCCTalkingDataGA::getDeviceId");
  return "TDDEVICE0001";
}

void TDCCTalkingDataGA::onEvent(const char* eventId, const std::map<std::string, std::string>* parameters) {
  std::string line = "TDCCTalkingDataGA::onEvent " + orEmpty(eventId);
  // The map iterates in key order, so the line does not depend on the order in which parameters
  // were inserted.
  if (parameters)
    for (const auto& kv : *parameters) line += "," + kv.first + "=" + kv.second;
  record(line);
}

TDCCAccount* TDCCAccount::setAccount(const char* accountId) {
  static std::map<std::string, std::unique_ptr<TDCCAccount>> accounts;
  record("TDCCAccount::setAccount " + orEmpty(accountId));
  // Indexing creates an empty slot for a new id, filled just below; a null id and an empty id
  // share one slot.
  auto& slot = accounts[orEmpty(accountId)];
  if (!slot) {
    slot.reset(new TDCCAccount);
    slot->m_id = orEmpty(accountId);
  }
  return slot.get();
}

// The setters' lines carry no account id; a reader has to relate them to an earlier setAccount
// line.
void TDCCAccount::setAccountType(int type) { record("TDCCAccount::setAccountType " + std::to_string(type)); }
void TDCCAccount::setLevel(int level) { record("TDCCAccount::setLevel " + std::to_string(level)); }
void TDCCAccount::setAccountName(const char* name) { record("TDCCAccount::setAccountName " + orEmpty(name)); }
void TDCCAccount::setGameServer(const char* server) { record("TDCCAccount::setGameServer " + orEmpty(server)); }
void TDCCAccount::setGender(int gender) { record("TDCCAccount::setGender " + std::to_string(gender)); }

void TDCCMission::onBegin(const char* mission) { record("TDCCMission::onBegin " + orEmpty(mission)); }
void TDCCMission::onCompleted(const char* mission) { record("TDCCMission::onCompleted " + orEmpty(mission)); }
void TDCCMission::onFailed(const char* mission, const char* cause) {
  record("TDCCMission::onFailed " + orEmpty(mission) + "," + orEmpty(cause));
}

// Load and unload are not on the game thread: not recorded in the log.
void TDGAJniHelper::setJavaVM(JavaVM* vm) { g_analyticsVm = vm; }
JavaVM* TDGAJniHelper::getJavaVM() { return g_analyticsVm; }
void TDGAJniHelper::globalDeInit() { g_analyticsVm = nullptr; }

void C2DXShareSDK::open(const char* appKey, bool useAppTrusteeship) {
  record("C2DXShareSDK::open " + orEmpty(appKey) + "," + (useAppTrusteeship ? "true" : "false"));
}

// The callback parameter is unnamed and never called, so a caller gets no share result from here.
void C2DXShareSDK::showShareMenu(const std::vector<int>* platforms, const Content& content, float x, float y,
                                 int direction, ResultCallback) {
  std::string line = "C2DXShareSDK::showShareMenu";
  // Only a null pointer gives "all"; a list that is present but empty is still logged as "some".
  line += platforms ? " some" : " all";
  for (const auto& kv : content) line += " " + kv.first + "=" + kv.second;
  // The casts drop the fraction, so x = 12.9 is logged as 12.
  line += " " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + " " +
          std::to_string(direction);
  record(line);
}
