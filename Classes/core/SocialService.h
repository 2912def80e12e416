// The friend and chat state as the core and the other areas see it: the
// friend and invitation lists, the chat window's flags and cues, the social
// screen's refreshes on the server's pushes, the invitation code and the
// mail being written. The social area owns them and installs its service at
// start-up; while nothing is installed, this base class answers as each
// member says (the lists are kept here and no screen sees them, the chat is
// closed and has no cue, nothing refreshes).
//
// Game thread only. The installed service is not owned and must outlive its
// use (the area's lives for the whole process).
#pragma once

#include <cstdint>
#include <string>

#include "DataContract1.pb.h"

class CFaceAnimation;
namespace engine {
class Node;
}

class SocialService {
public:
  virtual ~SocialService() = default;

  // The player's friends as last fetched; the cache writes each reply here.
  virtual DataContract::FriendListMsg& friendList() { return m_friends; }
  // The friend requests waiting for an answer.
  virtual DataContract::FriendListMsg& invitationList() { return m_invitations; }
  // Marks the friend list stale and fetches it again; the default does
  // nothing.
  virtual void fetchFriendList() {}
  // Fetches the blacklist; with `login`, as a step of the login road, which
  // goes on to the archives (Global::loadArchive) when it is done. The
  // default fetches nothing and, with `login`, goes on at once.
  virtual void fetchBlacklist(bool login);

  // Whether the chat window is open; the default: closed.
  virtual bool chatOpened() const { return false; }
  // The open chat window's channel (0 world, 1 personal, 2 spouse); 0.
  virtual int chatChannel() { return 0; }
  // The cue of a new world-channel line and of a new private line; without
  // the area never set.
  virtual bool worldChatCue() const { return false; }
  virtual void setWorldChatCue(bool /*on*/) {}
  virtual bool privateChatCue() const { return false; }
  virtual void setPrivateChatCue(bool /*on*/) {}
  // New chat lines for the social screen while it exists (with the world
  // channel's cue when `worldChannelCue`); false when there is none.
  virtual bool refreshChat(bool /*worldChannelCue*/) { return false; }
  // The chat button of the social screen while it exists and shows one;
  // null otherwise.
  virtual engine::Node* chatButton() { return nullptr; }

  // The server's pushes, for the social screen while it exists.
  virtual void onBlacklistChanged() {}
  virtual void onFriendListChanged() {}
  virtual void onMarriageChanged() {}
  // For the love tree when the running social screen shows it.
  virtual void onLoveTreeChanged() {}
  // The arena's enemies list (a social list under `arena`) asks again.
  virtual void refreshRevengeList(engine::Node* /*arena*/) {}

  // The list the social screen opens on next (the hub's button opens it on
  // its first, 0); the default keeps nothing.
  virtual void setSocialAction(int /*action*/) {}

  // The chat window the hub slides in: one window, made on first use and
  // kept until logout; null without the area (the hub then opens no chat).
  // The members below act on that window.
  virtual engine::Node* chatWindow() { return nullptr; }
  // As the window starts sliding in, and once it is in.
  virtual void chatWindowShown(engine::Node* /*window*/) {}
  virtual void chatWindowOpened(engine::Node* /*window*/) {}
  // Shows the new chat lines.
  virtual void updateChatWindow(engine::Node* /*window*/) {}
  // The window's world-channel button (the world channel's cue hangs from
  // it); null without one.
  virtual engine::Node* worldChannelButton(engine::Node* /*window*/) { return nullptr; }
  // Opens the window's list of the players to talk to.
  virtual void openPersonalChat(engine::Node* /*window*/) {}
  // Turns the window to the world channel with `text` in its input box.
  virtual void startWorldChat(engine::Node* /*window*/, const std::string& /*text*/) {}
  // What the chat window does when it opens next: `action` 1 opens it on
  // the world channel with `text` in its input box; the default keeps
  // nothing.
  virtual void setChatOpening(int /*action*/, const std::string& /*text*/) {}

  // The invitation code of `playerId`; empty without the area.
  virtual std::string inviteCode(uint64_t /*playerId*/) const { return std::string(); }
  // Keeps the invitee record the invitation panel shows.
  virtual void setInviteInfo(const DataContract::InviteeInfo& /*info*/) {}
  // Whether an invitation gift can be taken; none without the area.
  virtual bool inviteGiftReady() const { return false; }
  // The text input's result for the mail being written, when its screen is
  // up.
  virtual void setMailText(const std::string& /*text*/) {}

  // A new animated emote of `faceName` (with a pending release) for a chat
  // line or a mail; null when it cannot be made. The default makes none.
  virtual CFaceAnimation* createFaceAnim(const std::string& /*faceName*/) { return nullptr; }

private:
  DataContract::FriendListMsg m_friends;
  DataContract::FriendListMsg m_invitations;
};

// The installed service (the area's start-up installs it, see Navigator.h),
// else the default above.
SocialService& socialService();
// Installs `service`; null goes back to the default.
void installSocialService(SocialService* service);
