// The reactions many screens share: the back button, a tap on an object's
// icon (name hint or description), a tap on a profession icon, buying action
// points, confirming the kicked-off dialog, the pet filter button, another
// player's details; the object description dialog InfoDialog; and the
// buy-action-points dialog.
//
// Game thread only. Server calls go through Global's Game requester; their
// replies arrive in a later frame, and a time-out runs no handler. A node or
// target handed to a call that waits for a reply is held (a counted
// reference) until the reply has been handled or the call was dropped, so a
// screen closed meanwhile is not touched after it died. The handlers' target
// is one process-wide object that lives for the whole process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DataContract1.pb.h"
#include "node/Layer.h"

namespace engine {
class Action;
class Node;
class Object;
}  // namespace engine

class GAME_CALLBACKS : public engine::Object {
public:
  // The target of the shared handlers below.
  static GAME_CALLBACKS* shared();

  // An action to run on the running scene after the next successful
  // purchase of action points (held by a counted reference; null: none).
  // Set it with setPendingAction.
  static engine::Action* s_pFunc;
  static void setPendingAction(engine::Action* action);

  void buyAP(engine::Object* sender);
  void beKicked(engine::Object* sender);
  void onBtnPopScene(engine::Object* sender);
  void onItemImageClicked(engine::Object* sender);
  void OnItemImageClickedEnabledTips(engine::Object* sender);
  void OnBtnCloseTips(engine::Object* sender);
  void onProfessionIconClicked(engine::Object* sender);
  void onObjectClicked(engine::Object* sender);
  void showLackRes(engine::Object* sender);
  void onBtnFilterPet(engine::Object* sender);
  void OnBtnReturnActivity(engine::Object* sender);
};

// The description pop-up of an object (tag 83732341, z order 10004, touch
// priority -9500, swallowing). Pets and equipment open their details layers
// instead; at most one dialog is shown.
class InfoDialog : public engine::Layer {
public:
  static constexpr int kTag = 83732341;
  static constexpr int kZOrder = 10004;
  static constexpr int kTouchPriority = -9500;

  // Shows the description of object `id` (the tapped `node` is the node the
  // details layers return to; may be null).
  static void ShowInfoDialog(int64_t id, engine::Node* node);

  // False when the object opened another layer (or has no row): the dialog
  // itself is then not shown.
  bool initWithId(int64_t id, engine::Node* node);
  void onClose(engine::Object* sender);
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

  int64_t getObjectId() const { return m_id; }
  // The layout shown ("QibaoTower/itemDes.xml" or "...itemDes2.xml"); a
  // child, null before initialisation.
  engine::Node* getLayoutNode() const { return m_layout; }

private:
  int64_t m_id = 0;
  engine::Node* m_layout = nullptr;
  // Expires with the dialog; its close button checks it.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Another player's details by id (64 bits all the way) or by name; the
// reply opens the lineup layer over the running scene.
void showPlayerInfo(int64_t playerId, engine::Node* node);
void showPlayerInfoByName(const std::string& name, engine::Node* node);
// The last replies of the two (process-wide; the next reply overwrites).
const DataContract::UserInfoMsg& lastPlayerInfoReply();
const DataContract::UserInfoMsg& lastPlayerInfoByNameReply();

// Asks for today's purchase terms, then opens the buy-action-points dialog
// on `node`. Without a handler the dialog's confirmation buys through
// GAME_CALLBACKS::buyAP (with GAME_CALLBACKS::shared() as its target).
void addBuyApDialog(engine::Node* node, engine::Object* target, engine::SEL_MenuHandler handler);
// The price of purchase number `count` (0-based) from the ";" list of prices;
// the last one past the end, "" for an empty list.
std::string buyApPrice(const std::string& prices, int count);
