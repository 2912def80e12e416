// What the game forgets when a session ends: each area registers a reset of
// its own process-wide values under the step it belongs to, and the logout
// (Global::onLogout) runs the registered resets after the core's own state,
// in the order of the steps below, whichever order the areas registered in.
//
// A step holds one reset; registering a step again replaces it, so an
// area's start-up may run more than once. A step nobody registered is
// skipped. Game thread only; the process-wide registry lives for the whole
// process, and a test may build a registry of its own.
#pragma once

#include <array>
#include <functional>

// The steps, in the order the logout runs them. The comment names the
// values each step resets; the owning area registers it.
enum class LogoutStep : int {
  ActivityTasks,        // activity task index and time
  ActivityOverlay,      // the activity overlay's opening flag and activity type
  TrialReopen,          // the trial hub's reopen flag
  SocialLists,          // friend list, blacklist, invitation list
  MailDraft,            // the mail being written and its action
  MailReceive,          // the received mail's entry action
  WorldMapPrevScene,    // the world map's previous scene
  MapOldPosition,       // the map's old position
  TaskScreen,           // the task screen instance
  PendingBuyAction,     // the action waiting for an action-point purchase
  NoticeScrolling,      // the notice strip's scrolling flag
  HelpSelection,        // the help list's selected item
  HelpText,             // the help text id
  ArenaLayer,           // the arena's current layer kind
  Notices,              // the queued notices
  Formation,            // the shared formation record
  ChatWindow,           // the chat window and its values
  ChatPersons,          // the chat partners' names
  CampaignValues,       // last difficulty, map position and dungeon
  MapFirstTime,         // the map's first-time flag
  NearPlayers,          // the nearby players
  BindAccountQuitType,  // the account binding's quit mode
  MenuPaneOffset,       // the hub menu pane's offset
  PetCells,             // the current pet ids and the pet change function
  PrepareFight,         // the battle preparation's reminders and entry flag
  InviteShare,          // the invitation panel's share height
  InviteGifts,          // the invitation gift count
  ShopCoupons,          // the coupon shop's cell heights
  PetSort,              // the pet sort order
  NewUserInfo,          // the new-user information object
  Count
};

class LogoutResets {
public:
  // Registers `reset` as `step`'s, replacing an earlier one; an empty
  // function removes the step's.
  void set(LogoutStep step, std::function<void()> reset);
  bool has(LogoutStep step) const;
  // Runs every registered reset in step order.
  void run() const;

private:
  std::array<std::function<void()>, static_cast<size_t>(LogoutStep::Count)> m_resets;
};

// The registry the logout runs.
LogoutResets& logoutResets();
