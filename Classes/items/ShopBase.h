// The exchange shops where the player trades what he holds for the offers
// of the exchange table: the general shop (exchange type 4), the couple
// shop (3, where married players donate; it shows the hero and the spouse)
// and the PvP shop (2, a tab of the arena). ShopBase holds what the three
// share: the layout with its offer grid, the menu bar, the status bar, the
// characters standing in the shop and their animations; each shop fills
// its cells and trades. The rules (prices, limits, order) are ShopRules.h.
//
// The server decides every exchange: the client's checks are advisory, and
// what it mirrors of a purchase (the objects received, the prices paid, the
// counts bought) is followed by a stale mark on the bag, so the next read
// corrects a wrong mirror.
//
// Engine layers; the general and couple shops live in their own scene, the
// PvP shop in the arena's. Replies after a shop left the scene change
// nothing. Game thread only.
#pragma once

#include <vector>

#include "ConfigurableDataSource.h"
#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "ShopRules.h"
#include "node/Scene.h"

class ConfigurableNode;
namespace engine {
class LabelTTF;
class MenuItem;
class Node;
}  // namespace engine

// Offer cells of every shop. A cell's layout is placed by its template's
// pictures: once the icon, the name and the limit line are filled in, the
// cell is laid out again by their real sizes (`relayOfferCell`). A name
// longer than the room right of the icon wraps onto two lines, and one too
// long for two lines is drawn smaller, so it never reaches the neighbour.
void relayOfferCell(ConfigurableNode* cell, engine::LabelTTF* name);
// The price row of a cell (each cost's picture, longer side `side`, and its
// price) left of `button` (or the node standing in its place) in `cell`,
// replacing the row drawn before. It
// keeps inside the cell's frame and clear of the cell's icon, drawn smaller
// when the room there is short.
void drawPriceRow(ConfigurableNode* cell, engine::Node* button, const std::vector<shop::Price>& prices, float side);

class ShopBase : public DefaultConfigurableDataSource {
public:
  static constexpr int kTouchPriority = -129;
  static constexpr int kCellNodeTag = 100;

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;
  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;

  virtual void playAnimationFinished();
  virtual void playAnimation();
  // The dictionary text of the shop's description.
  virtual int getInfoTextId() = 0;

  // Stands the figure of `info` in the shop ("mainBg"); nothing for null.
  void showCharacter(const DataContract::CreatureBaseInfo* info);

  const std::vector<DataContract::ExchangeItemData>& offers() const { return m_offers; }
  ConfigurableNode* layout() const { return m_pLayout; }
  engine::TableView* grid() const { return m_pGrid; }
  const std::vector<engine::Node*>& characters() const { return m_characters; }

protected:
  // The shop's exchange type, its layout file and its status bar's
  // settings.
  virtual int exchangeType() const = 0;
  virtual const char* layoutFile() const { return "coupleShop/main.xml"; }
  virtual bool keepsMenuBar() const { return true; }
  // Sends ExchangeList for the shop's type.
  void requestList(bool emptyFirst);
  void listed(const DataContract::ExchangeItemListMsg& reply);
  // A cell's shared part: icon, name, button, limit line, prices, level.
  void fillCell(ConfigurableNode* cell, unsigned int idx, const char* button);
  // Builds the grid's cell `idx` into `cell` and, for an offer of the
  // offer grid, fills its shared part around the "donateItem" button and
  // returns its node; null for any other list.
  ConfigurableNode* offerCell(const std::string& name, engine::TableView* view, unsigned int idx,
                              engine::TableViewCell*& cell);
  void redrawCell(unsigned int idx);
  // Sends the exchange of offer `idx` after the price check (when asked)
  // and the limit check; an exhausted offer opens its redirect or, with
  // `hintOnlyWhenExhausted`, only hints.
  void exchange(unsigned int idx, bool checkPrice, bool hintOnlyWhenExhausted);
  void exchanged(unsigned int idx, const DataContract::ItemRecievedMsg& reply);
  // What a subclass adds to a success.
  virtual void addReceived(const DataContract::ItemRecievedMsg& reply);
  virtual void afterExchange();
  void standShopkeeper(int characterId);
  // A plain shop's opening: its title picture on "titleSprite", its
  // shopkeeper, and the first read of its list.
  void openShop(const char* titlePicture, int keeperId);
  void playOnAll(const char* animation, bool loop);
  // The status bar the shop shows: the one shown in its scene when it
  // entered, else its own.
  engine::Node* statusBar() const;

  ConfigurableNode* m_pLayout = nullptr;    // a child
  engine::TableView* m_pGrid = nullptr;     // in the layout
  engine::Node* m_pMenuBar = nullptr;       // a child, when kept
  engine::Node* m_pStatusBar = nullptr;     // in the layout, when made here
  std::vector<engine::Node*> m_characters;  // in the layout's "mainBg" or "bg"
  std::vector<DataContract::ExchangeItemData> m_offers;
};

class GeneralShop : public ShopBase {
public:
  static engine::Scene* scene();
  static GeneralShop* create();
  bool init() override;
  void onEnter() override;
  int getInfoTextId() override { return 2242; }
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  void onExchange(engine::Object* sender);

protected:
  int exchangeType() const override { return 4; }
  const char* layoutFile() const override { return "generalShop/main.xml"; }
};

class PVPShop : public ShopBase {
public:
  static PVPShop* create();
  bool init() override;
  void onEnter() override;
  void keyBackClicked() override;
  int getInfoTextId() override { return 7104; }
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  void onExchange(engine::Object* sender);

protected:
  int exchangeType() const override { return 2; }
  bool keepsMenuBar() const override { return false; }
  void addReceived(const DataContract::ItemRecievedMsg& reply) override;
};

class CoupleShop : public ShopBase {
public:
  static engine::Scene* scene();
  static CoupleShop* create();
  bool init() override;
  void onEnter() override;
  int getInfoTextId() override { return 7098; }
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  void playAnimation() override;
  void playAnimationFinished() override;
  void onDonate(engine::Object* sender);

protected:
  int exchangeType() const override { return 3; }
  void addReceived(const DataContract::ItemRecievedMsg& reply) override;
  void afterExchange() override;

private:
  bool married() const;
  void hearts();
};
