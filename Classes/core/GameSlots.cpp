#include "GameSlots.h"

#include <cstdint>
#include <functional>
#include <string>

#include "AndroidInterface.h"
#include "CoreHooks.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "Session.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

constexpr const char* kRefreshStageCount = "refresh_stage_count";
// The argument the full dungeon list is asked with.
constexpr uint32_t kWholeDungeonList = 1;

}  // namespace

void installGameSlots() {
  setDungeonListRequester([] {
    MyServerProxy* proxy = Global::serverProxy();
    if (!proxy) return;
    proxy->GetDungeonInfo(
        kWholeDungeonList,
        [](const DataContract::DungeonInfoMsg& reply) {
          if (applyDungeonListReply(reply))
            engine::NotificationCenter::sharedNotificationCenter()->postNotification(kRefreshStageCount);
        },
        {});
  });
  // Without a connection nothing is sent and nothing answers: the caller's
  // state stays as it was.
  setStuntmanRequester([](uint64_t petId, std::function<void(int)> reply) {
    MyServerProxy* proxy = Global::serverProxy();
    if (!proxy) return;
    proxy->SetStuntman(petId, [reply](const DataContract::ErrorCodes& error) { reply(static_cast<int>(error)); }, {});
  });
  setErrorHint([](const std::string& message) { HintBox::show(message, 0, false, false); });
  // Both with their flag set: the layer with its title, the dialog
  // redirecting gold and bound diamonds to the layer.
  setLackResourceOpener([](const LackResourceRequest& request) {
    const ScreenId screen =
        request.screen == LackResourceRequest::kDialog ? ScreenId::LackResDialog : ScreenId::LackRes;
    navigator().open(screen, ScreenArgs{request.kind}.withFlag(true));
  });

  setConfigDataLookup([](int id) { return GameTables::current().configText(id); });
  setLackResourceProbe([] {
    engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
    if (!running) return false;
    for (engine::Node* child : running->getChildren())
      if (navigator().is(ScreenId::LackRes, child)) return true;
    return false;
  });
  setNewVersionLinkSource([] { return getNewVersionLinkId(); });
  setUrlOpener([](const std::string& url) { AndroidInterface::getInstane()->openUrl(url); });
}
