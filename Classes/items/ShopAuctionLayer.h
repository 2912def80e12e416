// The auction: items all players bid on with diamonds until a common end.
// ShopAuctionLayer lists the auction's items in a table; each row
// (ShopAuctionCell) shows the item, its price and the time left, opens on
// a tap into a price chooser (add and subtract, faster while held) with a
// bid button, and shows when the player leads or the item is settled. The
// server keeps the auction; after a bid the list is fetched again.
//
// The screen is a layer (tag 2 in its own scene) and the table's data
// source and delegate; rows belong to the table and are recycled by it.
// Replies reach the screen only while it is in the running scene. Game
// thread only.
#pragma once

#include <string>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "views/TableView.h"

namespace engine {
class EditBox;
class LabelTTF;
class Menu;
class MenuItem;
class Scale9Sprite;
}  // namespace engine

class ShopAuctionLayer;

class ShopAuctionCell : public engine::TableViewCell {
public:
  enum STATE { kNone = -1, kNormal = 0, kClosing, kBidding, kOpening, kLeading, kBecomingLeading, kSettled };
  // Label and group tags.
  static constexpr int kNameTag = 1;
  static constexpr int kDescriptionTag = 2;
  static constexpr int kTimeTag = 3;
  static constexpr int kPriceTag = 4;
  static constexpr int kControlsTag = 5;
  static constexpr int kControlMenuTag = 9;
  static constexpr int kEditTag = 10;
  static constexpr int kStatusTag = 11;
  static constexpr int kBidderTag = 12;

  static ShopAuctionCell* create(ShopAuctionLayer* screen, engine::TableView* table,
                                 const DataContract::AuctionItem& item, int index);
  void reInit(const DataContract::AuctionItem& item, int index);
  void setState(int state);
  void cellTouched();
  void cellUnselected();
  void onBtnAdd(engine::Object* sender);
  void onBtnSubtract(engine::Object* sender);
  void onBtnBid(engine::Object* sender);
  // Every 0.1 s: the held add or subtract button moves the price faster.
  void updateBtnResponse(float dt);
  void setToNormalState();
  void setToBidState();
  void setToBidedState();

  int state() const { return m_nState; }
  int chosenPrice() const { return m_nPrice; }
  int index() const { return m_nIndex; }
  bool leads() const;
  engine::MenuItem* addButton() const { return m_pAdd; }
  engine::MenuItem* subtractButton() const { return m_pSubtract; }
  engine::EditBox* priceBox() const { return m_pEdit; }
  engine::LabelTTF* statusLabel() const { return m_pStatus; }
  engine::LabelTTF* timeLabel() const { return m_pTime; }
  engine::LabelTTF* priceLabel() const { return m_pPriceLabel; }

private:
  void build();
  void showPrice();

  ShopAuctionLayer* m_pScreen = nullptr;  // the screen owning the table; outlives its rows
  engine::TableView* m_pTable = nullptr;
  DataContract::AuctionItem m_item;
  int m_nIndex = 0;
  engine::Node* m_pBackground = nullptr;
  engine::Node* m_pIcon = nullptr;
  engine::LabelTTF* m_pDescription = nullptr;
  engine::LabelTTF* m_pTime = nullptr;
  engine::LabelTTF* m_pPriceLabel = nullptr;
  engine::LabelTTF* m_pStatus = nullptr;
  engine::LabelTTF* m_pBidder = nullptr;
  engine::Node* m_pControls = nullptr;
  engine::Menu* m_pControlMenu = nullptr;
  engine::EditBox* m_pEdit = nullptr;
  engine::MenuItem* m_pAdd = nullptr;
  engine::MenuItem* m_pSubtract = nullptr;
  int m_nPrice = 0;
  int m_nMin = 0;
  int m_nMax = 0;
  int m_nStep = 0;
  float m_fHeld = 0;
  int m_nState = kNone;
};

class ShopAuctionLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
  static constexpr int kSceneTag = 2;
  static ShopAuctionLayer* create();
  // The screen in its own scene at tag 2.
  static engine::Scene* scene();
  bool init() override;

  void updateListFromServer();
  DataContract::AuctionInfo getAuctionInfo() const { return m_info; }
  void setAuctionInfo(const DataContract::AuctionInfo& info);
  const std::string& timeLeftText() const { return m_timeText; }
  engine::TableView* table() const { return m_pTable; }

  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;
  void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellUnSelected(engine::TableView* table, engine::TableViewCell* cell) override;
  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}

private:
  DataContract::AuctionInfo m_info;
  unsigned int m_nCount = 0;
  engine::TableView* m_pTable = nullptr;  // child
  std::string m_timeText;
};
