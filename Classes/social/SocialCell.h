// One row of the social screen's table (SocialCell): a player of the shown
// list with up to three action buttons whose meaning depends on the list
// (SocialRules.h rowButtons), each action one Game call whose reply updates
// the screen's lists and the player state; and the friends' talk menu
// (TalkButtonMainLayer: chat, mail, divorce or delete). A cell lives while
// its row is shown (the table never reuses one); a reply that comes after
// its cell or screen has gone updates only the static lists and the player
// state. Game thread only.
#pragma once

#include <string>

#include "ConfigurableDataSource.h"
#include "DataContract1.pb.h"
#include "views/TableView.h"

class ConfigurableNode;
class TalkButtonMainLayer;
namespace engine {
class LabelTTF;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class SocialCell : public engine::TableViewCell {
public:
  static constexpr int kTalkMenuTag = 50;
  static SocialCell* create(int row, const engine::Size& size);
  bool initWithRow(int row, const engine::Size& size);
  // (Re)builds the row's content from the screen's record of the row:
  // portrait, gender, name, the partner line of a married player, the last
  // online time, and the list's buttons (enemy rows: the points robbed,
  // the time since, the defeat stamp and the storehouse's points).
  void reInit(unsigned int row);
  void cellUnselected() {}
  void delAndRefreshList();
  // Wires the talk menu for this row's friend; its items keep the friend's
  // name and id, never the row.
  void TalkCallFounction(TalkButtonMainLayer& menu);

  void onLeft(engine::Object* sender);
  void onMiddle(engine::Object* sender);
  void onRight(engine::Object* sender);

  int row() const { return m_row; }
  engine::MenuItemSprite* leftButton() const { return m_left; }
  engine::MenuItemSprite* middleButton() const { return m_middle; }
  engine::MenuItemSprite* rightButton() const { return m_right; }
  engine::LabelTTF* secondLine() const { return m_second; }
  engine::LabelTTF* lastOnline() const { return m_online; }
  // Enemy rows: the stamp of a fight the enemy lost (null when none), the
  // time since the robbery and the storehouse's points (null until known).
  engine::Sprite* defeatStamp() const { return m_defeat; }
  engine::LabelTTF* elapsedLabel() const { return m_elapsed; }
  engine::LabelTTF* storehouseLabel() const { return m_storeLabel; }

private:
  void receiveGift();
  void sendGift();
  void answerRequest(bool accept);
  // The talk menu's actions: they name the friend by id, as the menu
  // outlives this row when the table reloads under it.
  static void deleteFriend(uint64_t friendId, const std::string& name);
  static void divorce(uint64_t spouseId);
  void propose();
  void playFightVideo();
  void revenge();
  void buildPortrait(const DataContract::UserInfo& user);
  void placeNameLine(bool married);
  void buildEnemyRow(const DataContract::RevengeInfo& enemy);
  int m_row = 0;
  int m_list = -1;
  engine::Size m_size;
  engine::Node* m_background = nullptr;
  engine::Menu* m_portrait = nullptr;
  engine::Node* m_face = nullptr;  // the portrait's button, in m_portrait
  engine::Sprite* m_gender = nullptr;
  engine::LabelTTF* m_name = nullptr;
  engine::LabelTTF* m_second = nullptr;
  engine::LabelTTF* m_level = nullptr;
  engine::LabelTTF* m_onlineCaption = nullptr;
  engine::LabelTTF* m_online = nullptr;
  engine::LabelTTF* m_vip = nullptr;
  // The enemy rows' marks, each made once per cell.
  engine::Sprite* m_robIcon = nullptr;
  engine::LabelTTF* m_robLabel = nullptr;
  engine::LabelTTF* m_elapsed = nullptr;
  engine::Sprite* m_defeat = nullptr;
  engine::Sprite* m_storeIcon = nullptr;
  engine::LabelTTF* m_storeLabel = nullptr;
  engine::Menu* m_buttons = nullptr;
  engine::MenuItemSprite* m_left = nullptr;
  engine::MenuItemSprite* m_middle = nullptr;
  engine::MenuItemSprite* m_right = nullptr;
};

class TalkButtonMainLayer : public DefaultConfigurableDataSource {
public:
  static TalkButtonMainLayer* create();
  bool init() override;
  void OnClose(engine::Object* sender);
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  ConfigurableNode* layout() const { return m_layout; }

private:
  ConfigurableNode* m_layout = nullptr;  // a child
};
