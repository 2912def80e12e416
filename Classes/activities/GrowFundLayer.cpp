/*
 * Shows the growth fund: whether it is bought, and a two-column list of milestones whose rewards
 * can be claimed. Entering the screen asks the server for both, and the replies go to updateInfo
 * and applyFundList. m_list holds the last list received; the table's rows, the tags of the cell
 * buttons and the claims all index into it. A successful purchase or claim first updates the
 * client's own values, then asks for the list again, so cells and cue follow the server's answer.
 */
#include "GrowFundLayer.h"

#include "AchievementRules.h"
#include "ActivityRules.h"
#include "ActivityViews.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "DictionaryText.h"
#include "ConfigurableNode.h"
#include "GainItemEffect.h"
#include "GameCues.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "SignInRules.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

constexpr int kConfigFundPrice = 4080;
constexpr int kConfigBoughtKey = 7514;
constexpr int kCueFund = 522;
constexpr int kBoughtText = 5326;
constexpr int kNotBoughtText = 5336;
constexpr int kBuyText = 5328;
constexpr int kVipRedirect = 100005;
constexpr int kCellNodeTag = 100;
constexpr int kBarZ = 10;
constexpr const char* kList = "fundTableView";

// Does nothing for a null item, so callers can pass a button the layout may lack.
void setImages(engine::MenuItemSprite* item, const char* normal, const char* selected) {
  if (!item) return;
  item->setNormalImage(engine::Sprite::create(normal));
  item->setSelectedImage(engine::Sprite::create(selected));
}

}  // namespace

// Autorelease comes after initFund has succeeded; a layer deleted on failure must not be in the
// pool as well, or it would be released after its end.
GrowFundLayer* GrowFundLayer::create() {
  auto* layer = new GrowFundLayer();
  if (!layer->initFund()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool GrowFundLayer::initFund() {
  if (!DefaultConfigurableDataSource::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  m_layout = ConfigurableNode::create(win, "activity/GrowFund/GrowFundLayer.xml", this);
  if (!m_layout) return false;
  m_layout->setAnchorPoint(engine::Point(0, 0));
  m_layout->setPosition(engine::Point(0, 0));
  addChild(m_layout);
  // The status bar and the menu panel hang on "main_bg". If the layout lacks it, both are left out
  // and the rest of the screen still works.
  if (engine::Node* main = m_layout->findControl("main_bg")) {
    const engine::Size size = main->getContentSize();
    if (engine::Node* bar = navigator().open(ScreenId::StatusBar)) {
      // A layer by default ignores its anchor when placed; without this the anchor (0, 1) would
      // not bring the bar's top edge to the top of the background.
      bar->ignoreAnchorPointForPosition(false);
      bar->setAnchorPoint(engine::Point(0, 1));
      bar->setPosition(engine::Point(0, size.height));
      main->addChild(bar, kBarZ, 10);
    }
    MenuPanelConfig config;
    config.resetPannelConfig();
    if (engine::Sprite* panel = buildMenuPanel(config, nullptr, false, false)) {
      panel->setAnchorPoint(engine::Point(1, 1));
      panel->setPosition(engine::Point(size.width, size.height));
      main->addChild(panel, kBarZ, 11);
    }
  }
  if (auto* buy = m_layout->findControl<engine::MenuItem>("btn_buy"))
    buy->setCallback([this](engine::Object* sender) { OnBtnBuy(sender); });
  if (auto* charge = m_layout->findControl<engine::MenuItem>("btn_charg"))
    charge->setCallback([this](engine::Object* sender) { OnBtnCharger(sender); });
  if (auto* guanyin = m_layout->findControl<engine::Sprite>("guanyin")) guanyin->setFlipX(true);
  return true;
}

void GrowFundLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  setKeypadEnabled(true);
  MyServerProxy* server = actview::server();
  if (!server) return;
  // The configuration entry names the key to ask for; a value above 0 means the fund is bought.
  server->GetAchKeyParam(
      actview::configInt(kConfigBoughtKey),
      engine::ifInScene(this, [](GrowFundLayer* self, const int32_t& value) { self->updateInfo(value > 0); }), {});
  // Neither reply needs the other: one sets the button, text and titles, the other the list and
  // the cue.
  reloadFundData();
}

void GrowFundLayer::keyBackClicked() { backKeyClick(); }

// Switches the button pictures, the text and the titles together, so that they agree on the state.
// The two title pictures exclude each other.
void GrowFundLayer::updateInfo(bool bought) {
  auto* buy = m_layout->findControl<engine::MenuItemSprite>("btn_buy");
  if (bought)
    setImages(buy, "grow_fund/haveFund1.png", "grow_fund/haveFund2.png");
  else
    setImages(buy, "grow_fund/buyFund1.png", "grow_fund/buyFund2.png");
  if (buy) buy->setVisible(true);
  updateTxt(bought);
  actview::setVisible(m_layout, "title_img", !bought);
  actview::setVisible(m_layout, "title_img2", bought);
}

void GrowFundLayer::updateTxt(bool bought) {
  auto* text = m_layout->findControl<engine::LabelTTF>("text");
  if (!text) return;
  text->setString(dictionaryText(bought ? kBoughtText : kNotBoughtText).c_str());
  text->setVisible(true);
  if (engine::Node* charge = m_layout->findControl("btn_charg")) {
    // Anchored at its right edge, the text grows to the left and cannot run into the button,
    // whatever its length. The vertical anchor is kept.
    text->setAnchorPoint(engine::Point(1, text->getAnchorPoint().y));
    // The text ends 10 left of the button's left edge. A button at x 600, 100 wide and anchored at
    // 0.5, starts at 550, so the text ends at 540.
    text->setPositionX(charge->getPositionX() - charge->getContentSize().width * charge->getAnchorPoint().x - 10);
  }
}

void GrowFundLayer::OnBtnBuy(engine::Object*) {
  const int price = actview::configInt(kConfigFundPrice);
  CGamePlay* play = CGamePlay::getInstance();
  // Checks the two diamond amounts against the price before asking the server. If they fall short,
  // the shortage window opens and no request is sent.
  if (!signin::canBuyFund(play->getuseInfoAttribute(DataContract::Diamond),
                          play->getuseInfoAttribute(DataContract::BindedDiamond), price)) {
    navigator().open(ScreenId::LackRes, ScreenArgs{0}.withFlag(true));
    return;
  }
  if (MyServerProxy* server = actview::server())
    server->BuyGrowthFund(
        0, engine::ifInScene(this, [](GrowFundLayer* self, const DataContract::ErrorCodes& e) { self->applyBuy(e); }),
        {});
}

void GrowFundLayer::applyBuy(DataContract::ErrorCodes error) {
  // Has to come before the general error check, which would otherwise show this case as a plain
  // error instead of opening the dialog.
  if (error == DataContract::ERR_VIP_LEVEL_NOT_ENOUGH) {
    navigator().open(ScreenId::LackResDialog, ScreenArgs{kVipRedirect}.withFlag(true));
    return;
  }
  if (error != DataContract::ERR_OK) {
    showReplyError(error);
    return;
  }
  // The reply carries nothing but an error code, so the price is read from the configuration
  // again.
  changeAttribute(DataContract::BindedDiamond, static_cast<float>(-actview::configInt(kConfigFundPrice)), nullptr);
  HintBox::show(kBuyText, HintBox::kTextGreen, false, false);
  hubService().refreshStatusBar();
  // Success itself proves the purchase, so the bought key is not asked for again; the milestones
  // are, through the reload.
  updateInfo(true);
  reloadFundData();
}

void GrowFundLayer::OnBtnCharger(engine::Object*) { navigator().replaceScene(ScreenId::ShopBuyDiamond, ScreenArgs{0}); }

// Until the reply arrives m_list is unchanged, so the cells keep showing the earlier states.
void GrowFundLayer::reloadFundData() {
  if (MyServerProxy* server = actview::server())
    server->RequestAchievementListFromType(
        ach::kTypeFund,
        checkedReply(this, [](GrowFundLayer* self,
                              const DataContract::AchievementTraceList& reply) { self->applyFundList(reply); }),
        {});
}

void GrowFundLayer::applyFundList(const DataContract::AchievementTraceList& reply) {
  m_list = reply;
  // The table reads its rows back from m_list through this class, so the new list has to be stored
  // before the reload.
  if (auto* table = m_layout->findControl<engine::TableView>(kList)) table->reloadData();
  CueService& cues = gameCues();
  // Cleared first, so that cues pushed for an earlier list do not outlive milestones claimed
  // since. The loop then pushes one for each milestone still claimable.
  cues.ClearCue(false, kCueFund);
  for (const DataContract::AchTraceItem& item : m_list.achlist())
    if (ach::isClaimable(item)) cues.PushCue(false, kCueFund, 1, -1, false);
}

unsigned int GrowFundLayer::numberOfCellsInTableView(const std::string& name, engine::TableView* view) {
  // Counts rows, not milestones, as a row holds a left and a right cell.
  if (name == kList) return static_cast<unsigned int>(actrules::fundRows(m_list.achlist_size()));
  return DefaultConfigurableDataSource::numberOfCellsInTableView(name, view);
}

engine::TableViewCell* GrowFundLayer::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                       unsigned int idx) {
  // A recycled cell is taken out of the table's queue and dropped rather than refilled; the cell
  // returned comes from the base class.
  if (engine::TableViewCell* old = view ? view->dequeueCell() : nullptr) old->removeFromParentAndCleanup(true);
  engine::TableViewCell* cell = DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
  auto* node = cell ? dynamic_cast<ConfigurableNode*>(cell->getChildByTag(kCellNodeTag)) : nullptr;
  // Other tables, and cells without the tagged layout node, go back just as the base class made
  // them.
  if (name != kList || !node) return cell;
  node->setAnchorPoint(engine::Point(0, 0));
  node->setPosition(engine::Point(0, 0));
  const int entries = m_list.achlist_size();
  // Row idx shows milestone idx on the left, so the left column runs through the list from its
  // start. fundSecondCell picks the partner on the right; a negative answer means the row has
  // none, and the right cell is hidden.
  if (auto* left = dynamic_cast<ConfigurableNode*>(node->findControl("cellLeft")))
    if (static_cast<int>(idx) < entries) refreshCell(left, idx);
  const int second = actrules::fundSecondCell(static_cast<int>(idx), entries);
  if (auto* right = dynamic_cast<ConfigurableNode*>(node->findControl("cellRight"))) {
    if (second >= 0)
      refreshCell(right, static_cast<unsigned int>(second));
    else
      right->setVisible(false);
  }
  return cell;
}

// Fills one half of a row from m_list. The cell shows one of three states: not reached, reached
// with the reward waiting, or finished.
void GrowFundLayer::refreshCell(ConfigurableNode* node, unsigned int index) {
  if (!node || static_cast<int>(index) >= m_list.achlist_size()) return;
  const DataContract::AchTraceItem& item = m_list.achlist(static_cast<int>(index));
  auto* unfinished = node->findControl<engine::Sprite>("unfinishedImg");
  auto* unclaimed = node->findControl<engine::Sprite>("unclaimedImg");
  auto* finished = node->findControl<engine::Sprite>("finishedImg");
  engine::Node* frame = node->findControl("oneCell2");
  auto* text = node->findControl<engine::LabelTTF>("text");
  auto* text1 = node->findControl<engine::LabelTTF>("text_1");
  for (engine::Sprite* image : {unfinished, unclaimed, finished}) {
    if (!image) continue;
    // All three pictures are hidden first, because the branches below just switch on the one that
    // applies.
    image->setVisible(false);
    // The three share one factor, taken from the unfinished picture, and a height of 0 is kept out
    // of the division. With a frame 96 high and a picture 50 high it is (96 + 4) / 50 = 2.
    if (frame && unfinished && unfinished->getContentSize().height > 0)
      image->setScale((frame->getContentSize().height + 4) / unfinished->getContentSize().height);
  }
  if (auto* touched = node->findControl<engine::MenuItem>("touchedCell")) {
    // The tag is the index into m_list that btnAchieve reads back. Cells that cannot be claimed
    // get the handler too; btnAchieve ignores their presses.
    touched->setTag(static_cast<int>(index));
    touched->setCallback([this](engine::Object* sender) { btnAchieve(sender); });
  }
  const bool reached = ach::isReached(item);
  if (reached) {
    if (item.groupfinished()) {
      if (finished) finished->setVisible(true);
      if (frame) frame->setVisible(true);
    } else {
      // A waiting reward is the one state that hides the frame; the other two show it.
      if (frame) frame->setVisible(false);
      if (unclaimed) unclaimed->setVisible(true);
    }
    if (text) {
      text->setColor(engine::Color3B(255, 204, 0));
      text->enableStroke(engine::Color3B(0, 0, 0), 1);
    }
    if (text1) {
      text1->setColor(engine::Color3B(255, 255, 255));
      text1->enableStroke(engine::Color3B(77, 37, 15), 1);
    }
  } else {
    if (unfinished) unfinished->setVisible(true);
    if (frame) frame->setVisible(true);
    if (text) text->setColor(engine::Color3B(232, 149, 5));
    if (text1) {
      text1->setColor(engine::Color3B(171, 171, 171));
      text1->enableStroke(engine::Color3B(37, 25, 15), 1);
    }
  }
  const tables::AchievementTableRecord* row = actview::achievementRow(static_cast<int>(item.achid()));
  // An id without a table row empties the texts, so the placeholder of the layout does not stay
  // visible.
  if (text) text->setString(row ? row->achName.c_str() : "");
  if (text1) text1->setString(row ? row->describe.c_str() : "");
  // Must follow the setString above, as the width of the description decides where the icon goes.
  if (auto* diamond = node->findControl<engine::Sprite>("diamondIco"); diamond && text1) {
    diamond->setAnchorPoint(engine::Point(0, diamond->getAnchorPoint().y));
    // The icon starts at the right edge of the text: at x 100, 80 wide and anchored at 0.5, that
    // is 100 + 80 * 0.5 = 140.
    diamond->setPositionX(text1->getPositionX() + text1->getContentSize().width * (1 - text1->getAnchorPoint().x));
  }
}

void GrowFundLayer::btnAchieve(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  // The tag dates from when the cell was filled, so it is checked against the list as it is now,
  // which may be shorter.
  if (!item || item->getTag() < 0 || item->getTag() >= m_list.achlist_size()) return;
  const unsigned int index = static_cast<unsigned int>(item->getTag());
  const DataContract::AchTraceItem& milestone = m_list.achlist(item->getTag());
  MyServerProxy* server = actview::server();
  if (!ach::isClaimable(milestone) || !server) return;
  // The reply holds just an error code, so the handler carries the index along to tell applyReward
  // which milestone was claimed.
  server->GetAchReward(
      milestone.achid(),
      engine::ifInScene(
          this, [index](GrowFundLayer* self, const DataContract::ErrorCodes& e) { self->applyReward(index, e); }),
      {});
}

void GrowFundLayer::applyReward(unsigned int index, DataContract::ErrorCodes error) {
  if (error != DataContract::ERR_OK) {
    showReplyError(error);
    return;
  }
  // The list may have been replaced while the reply was under way, so the index is checked again
  // before use.
  if (static_cast<int>(index) < m_list.achlist_size())
    if (const auto* row = actview::achievementRow(static_cast<int>(m_list.achlist(static_cast<int>(index)).achid())))
      for (size_t k = 0; k < row->RewardItem.size(); ++k) {
        const auto& reward = row->RewardItem[k];
        // Empty reward slots are skipped but still counted by k: rewards in slots 0 and 2 pass 0
        // and 2 to their effects.
        if (reward.Id == ach::kEmptyReward) continue;
        // Ids from kFirstPetId upwards are pets, which are not added to the item counts; the pet
        // information mask is reset for them instead.
        if (reward.Id < ach::kFirstPetId)
          changeItemCount(reward.Id, reward.num);
        else
          Global::sharedGlobal()->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
        GainItemEffect::create(reward.Id, reward.num, static_cast<float>(k), 0);
      }
  hubService().refreshStatusBar();
  // m_list is not edited here. The reloaded list is what changes the cell's state and takes the
  // milestone out of the cue.
  reloadFundData();
}
