// The nearby-players screen (screen 1043): it asks the device for its
// location, sends it with LBSGetNearPlayers, waits for the server's push of
// the players near that place (kept in s_NearPlayerList) and lists them in
// the order received, one NearPlayerCell per player with its talk, mail and
// friend-request actions. The push handler it installs in the server proxy
// stays after the screen is left and drops what arrives while another
// screen shows; s_NearPlayerList is cleared when the screen goes and at
// logout. The row texts follow NearPlayerRules.h. Game thread only.
#pragma once

#include <string>

#include "DataContract1.pb.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "views/TableView.h"

class ConfigurableNode;
namespace engine {
class LabelTTF;
class MenuItemSprite;
}  // namespace engine

class LocationBasedServiceLayer : public engine::Layer,
                                  public engine::TableViewDataSource,
                                  public engine::TableViewDelegate {
public:
  static constexpr int kScreenNumber = 1043;
  static constexpr int kLayoutTag = 1, kTableTag = 3, kMenuTag = 4;

  // Screen 1043: the layer at tag 2.
  static engine::Scene* scene();
  static LocationBasedServiceLayer* create();
  ~LocationBasedServiceLayer() override;
  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;

  void onGetLocation(engine::Object* points);
  void createPlayerList(engine::Object* unused);

  static const DataContract::UserInfo& getUserInfo(unsigned int index);
  static const DataContract::GeoPlayer& getGeoPlayer(unsigned int index);
  engine::TableView* table() const { return m_table; }
  ConfigurableNode* layout() const { return m_layout; }

  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

  static DataContract::GeoNearPlayerList s_NearPlayerList;  // cleared at logout

private:
  ConfigurableNode* m_layout = nullptr;
  engine::TableView* m_table = nullptr;
  engine::Size m_cellSize;
  bool m_located = false;
};

class NearPlayerCell : public engine::TableViewCell {
public:
  static constexpr int kButtonsTag = 10, kChatTag = 1, kMailTag = 2, kAddTag = 3;
  static NearPlayerCell* create(unsigned int index, const engine::Size& size);
  void onEnter() override;

  void onBtnChat(engine::Object* sender);
  void onBtnMail(engine::Object* sender);
  void onBtnAddFriend(engine::Object* sender);

  const std::string& name() const { return m_name; }
  engine::LabelTTF* spouseLabel() const { return m_spouse; }
  engine::LabelTTF* distanceLabel() const { return m_distance; }
  engine::LabelTTF* lastSeenLabel() const { return m_lastSeen; }
  engine::Node* portrait() const { return m_portrait; }
  engine::Node* gender() const { return m_gender; }

private:
  bool initWith(unsigned int index, const engine::Size& size);
  unsigned int m_index = 0;
  std::string m_name;
  bool m_built = false;
  engine::Node* m_portrait = nullptr;
  engine::Node* m_gender = nullptr;
  engine::LabelTTF* m_spouse = nullptr;
  engine::LabelTTF* m_distance = nullptr;
  engine::LabelTTF* m_lastSeen = nullptr;
};
