// The main hub and its status bar as the core sees them: the refreshes the
// server's pushes and the chat ask of the hub while it is the running
// screen, and the new-message notices of the player's information. The
// login area owns them and installs its service at start-up; while nothing
// is installed, this base class answers: no hub is up, nothing refreshes.
//
// Game thread only. The installed service is not owned and must outlive its
// use (the area's lives for the whole process).
#pragma once

class StatusBarItems;
namespace engine {
class Node;
struct Color3B;
}  // namespace engine

class HubService {
public:
  virtual ~HubService() = default;
  // New chat lines for the running hub (with the world channel's cue when
  // `worldChannelCue`); false when the hub is not up.
  virtual bool refreshChat(bool /*worldChannelCue*/) { return false; }
  // Shows the unread-chat mark of the running hub.
  virtual void showUnreadChatMark() {}
  // Opens the fight-power panel of the running hub.
  virtual void openFightPower() {}
  // Redraws the status bar of the player's resources, when one is shown.
  virtual void refreshStatusBar() {}
  // The status bar shown under `root` (a scene, or the top of a tree not yet
  // on stage), else null.
  virtual engine::Node* statusBarIn(engine::Node* /*root*/) { return nullptr; }
  // Switches a status bar's items on or off as `items` says, and redraws
  // it; nothing for null or a node that is no status bar.
  virtual void setStatusBarItems(engine::Node* /*bar*/, const StatusBarItems& /*items*/) {}
  // Colours a status bar's gold figure (a cost beyond the gold shows red),
  // until its next redraw; nothing for null or a node that is no status
  // bar.
  virtual void colourStatusBarGold(engine::Node* /*bar*/, const engine::Color3B& /*colour*/) {}
  // The arena's status bar of the player's resources, drawn with the
  // current values, for a screen to place (not yet added): spirit stones
  // and the PvP challenges left in place of the level, action points, gold
  // and hearts; null while no area offers one.
  virtual engine::Node* createArenaStatusBar() { return nullptr; }
  // The spirit-stone icon of a status bar made above (null without one),
  // and a count shown in its spirit-stone label until the next refresh.
  virtual engine::Node* spiritStoneIcon(engine::Node* /*bar*/) { return nullptr; }
  virtual void showSpiritStones(engine::Node* /*bar*/, int /*count*/) {}
  // A new message of `kind` (0 a friend request, 1 a mail) for the player's
  // information.
  virtual void receiveNewMessage(int /*kind*/) {}
  // Forgets where the hub's menu pane was scrolled to, so the next hub
  // opens it at its start.
  virtual void forgetMenuPaneOffset() {}
  // The chat window over the running hub closed: the hub's chat button and
  // its menu show again and its chat refreshes.
  virtual void chatClosed() {}
  // A touch on a window over the running hub: the player is acting (the
  // guide's idle timer starts again).
  virtual void playerActed() {}
  // The running hub's achievement tip for `count` rewards to take.
  virtual void showAchievementTip(int /*count*/) {}
  // The running hub's chat button ("chatBtn" of its top menu) into
  // `button`, null when the hub has no top menu; false (and null) when the
  // hub is not the running screen.
  virtual bool findChatButton(engine::Node*& button) {
    button = nullptr;
    return false;
  }
};

// The installed service (the area's start-up installs it, see Navigator.h),
// else the default above.
HubService& hubService();
// Installs `service`; null goes back to the default.
void installHubService(HubService* service);
