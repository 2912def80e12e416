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

  // The server's pushes, for the social screen while it exists.
  virtual void onBlacklistChanged() {}
  virtual void onFriendListChanged() {}
  virtual void onMarriageChanged() {}
  // For the love tree when the running social screen shows it.
  virtual void onLoveTreeChanged() {}
  // The arena's enemies list (a social list under `arena`) asks again.
  virtual void refreshRevengeList(engine::Node* /*arena*/) {}

  // The invitation code of `playerId`; empty without the area.
  virtual std::string inviteCode(uint64_t /*playerId*/) const { return std::string(); }
  // Keeps the invitee record the invitation panel shows.
  virtual void setInviteInfo(const DataContract::InviteeInfo& /*info*/) {}
  // The text input's result for the mail being written, when its screen is
  // up.
  virtual void setMailText(const std::string& /*text*/) {}

private:
  DataContract::FriendListMsg m_friends;
  DataContract::FriendListMsg m_invitations;
};

// The installed service (the area's start-up installs it, see Navigator.h),
// else the default above.
SocialService& socialService();
// Installs `service`; null goes back to the default.
void installSocialService(SocialService* service);
