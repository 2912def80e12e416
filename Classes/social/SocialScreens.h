// The social screens and social statics the application core uses.
// Stand-ins until the social screens are built: each scene or layer is empty
// but for what the core looks up, sets the shown screen number where the
// real one does, and records the call (ScreenCalls.h). Game thread only.
#pragma once

#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "node/Layer.h"
#include "node/Scene.h"

// The chat window and the faces, which the core reaches through here.
#include "ChatFaces.h"
#include "ChatNode.h"

class ChatRecordUnit;

class LoveTreeLayer : public engine::Layer {
public:
  static LoveTreeLayer* create();
  // Asks the server for the love tree and refreshes from the reply.
  void refreshLoveTreeByServerData(bool flag);
};

// The players the player has blacklisted. One list, the game state's (the
// record helpers read it there), reached as `SocialLayer::s_obBlackList->`.
struct BlackListView {
  std::vector<DataContract::UserInfo>* operator->() const;
  std::vector<DataContract::UserInfo>& operator*() const;
};

class SocialLayer : public engine::Layer {
public:
  // The lists the screen shows; only the love tree's number is fixed here.
  enum LIST_ID : int { LIST_LOVE_TREE = 0 };
  static constexpr LIST_ID kDefaultList = static_cast<LIST_ID>(-1);

  // Screen 1033: the layer at tag 1 and the notice strip; `listId` -1 keeps
  // the default list.
  static engine::Scene* scene(int listId);
  ~SocialLayer() override;
  void setListId(LIST_ID id) { m_listId = id; }
  LIST_ID getListId() const { return m_listId; }
  // The love-tree panel, null when none.
  LoveTreeLayer* getLoveTreeLayer() const { return m_pLoveTree; }
  void setLoveTreeLayer(LoveTreeLayer* panel);

  // Marks the friend list stale and fetches it again.
  static void getFriendListFromServer();
  // With `login` (the login road): scene state 40, the blacklist through the
  // cache, and on its reply (an error empties the list and shows its hint)
  // blacklisted senders' lines leave the chat records and the archives are
  // fetched (Global::loadArchive). Without it the stand-in records the call.
  static void getBlacklistFromServer(bool login);
  void getRevengeListFromServer();
  void onMarriageStatusChanged();
  void requireUpdateChat();
  void chatNodePushWorldChannelCue();
  // The chat window over this screen closed: its chat button shows again.
  void showChatButton() {}

  // The social screen while it exists, else null.
  static SocialLayer* s_sharedInstance;
  static int s_eAction;  // the list the screen opens on
  static DataContract::FriendListMsg s_obFriendList;
  static BlackListView s_obBlackList;
  static DataContract::FriendListMsg s_obInvitationList;

private:
  LIST_ID m_listId = kDefaultList;
  LoveTreeLayer* m_pLoveTree = nullptr;  // a child when set
};

class MailLayer : public engine::Layer {
public:
  // Screen 1018: the layer at tag 2 and the notice strip.
  static engine::Scene* scene();
};

class MailRecvLayer {
public:
  static int m_eOnEnterAction;  // 0 after logout
};

class LocationBasedServiceLayer {
public:
  static DataContract::GeoNearPlayerList s_NearPlayerList;  // cleared at logout
};

class CInviteLayer {
public:
  static int s_nShareHight;  // 0 after logout
  // Keeps the invitee record the invitation panel shows.
  static void SetInviteInfo(const DataContract::InviteeInfo& info);
  static DataContract::InviteeInfo s_inviteInfo;
};

class InviteGiftListView {
public:
  static int m_nCount;  // 0 after logout
};
