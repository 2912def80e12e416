// The social screens and social statics the application core uses.
// The love tree, the mail box and the rest below are stand-ins until they
// are built: each scene or layer is empty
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
#include "SocialLayer.h"

class ChatRecordUnit;

class LoveTreeLayer : public engine::Layer {
public:
  static LoveTreeLayer* create();
  // Asks the server for the love tree and refreshes from the reply.
  void refreshLoveTreeByServerData(bool flag);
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

class LocationBasedServiceLayer : public engine::Layer {
public:
  // Screen 1043, the nearby players: the layer at tag 2.
  static engine::Scene* scene();
  static DataContract::GeoNearPlayerList s_NearPlayerList;  // cleared at logout
};

// The marriage proposal panel for a single friend of the other gender.
class ProposeLayer : public engine::Node {
public:
  static ProposeLayer* create(const DataContract::UserInfo& player);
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
