/*
 * Runs a monthly sign-in calendar: a grid of daily awards with two weekend prizes beside it.
 * Entering the scene puts up a touch blocker and asks for the month's state, and applyInfo turns
 * that reply into m_entries, which the grid callbacks draw. Touching an entry acts on its state,
 * either sending a sign-in request or answering locally. When a sign-in succeeds, applySign counts
 * the received items, moves the entry to its next state and redraws its cell. The date in m_today
 * comes from the info reply step and is used again after signing, so applyInfo has to run first.
 */
#include "ContinuousLoginReward.h"

#include "ActivityMainLayer.h"
#include "ActivityViews.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "GainItemEffect.h"
#include "GameCallbacks.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "MyServerProxy.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "SpineAnimation.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

constexpr float kPanelWidth = 700;
constexpr float kPanelHeight = 500;
// The tag under which a cell from the base class carries its layout node; tableCellAtIndex finds
// the node by it.
constexpr int kCellNodeTag = 100;
constexpr int kSignedText = 7210;
constexpr int kCheckTag = 898484;
// Weekdays as tm_wday counts them, with Sunday as 0.
constexpr int kSaturday = 6;
constexpr int kSunday = 0;
constexpr const char* kGrid = "itemGridView";

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

}  // namespace

// A calendar that fails to initialise is deleted directly, since nothing else holds it yet. A
// successful one is autoreleased, so the caller must add it to a parent or retain it.
CContinuousLoginReward* CContinuousLoginReward::create(bool automatic) {
  auto* calendar = new CContinuousLoginReward();
  if (!calendar->initCalendar(automatic)) {
    delete calendar;
    return nullptr;
  }
  calendar->autorelease();
  return calendar;
}

// Fails when the base class, the layout or the close button is missing; the menu and the grid are
// optional.
bool CContinuousLoginReward::initCalendar(bool automatic) {
  if (!DefaultConfigurableDataSource::init()) return false;
  // Only a calendar opened automatically brings its own backdrop.
  if (automatic)
    if (engine::Sprite* backdrop = actview::tintedBackdrop()) {
      backdrop->setPosition(engine::Point(0, 0));
      addChild(backdrop, -1);
    }
  ignoreAnchorPointForPosition(false);
  // With a zero size and the layout centred on the origin, the layer's position is the centre of
  // the panel.
  setContentSize(engine::Size(0, 0));
  m_layout =
      ConfigurableNode::create(engine::Size(kPanelWidth, kPanelHeight), "activity/signUpPrize/signUpLayer.xml", this);
  if (!m_layout) return false;
  engine::MenuItem* close = m_layout->findPlacedButton("closeItem");
  if (!close) return false;
  close->setCallback([this](engine::Object* sender) { OnBtnClose(sender); });
  m_layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_layout->setPosition(engine::Point(0, 0));
  addChild(m_layout);
  if (auto* menu = m_layout->findControl<engine::Menu>("menu")) menu->setHandlerPriority(kControlPriority);
  if (auto* grid = m_layout->findControl<engine::TableView>(kGrid)) {
    grid->setTouchPriority(kControlPriority);
    // m_entries is still empty, so this reload shows no days; the grid fills when the info reply
    // arrives.
    grid->reloadData();
  }
  setKeypadEnabled(true);
  return true;
}

void CContinuousLoginReward::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  // Entering again would otherwise leave two blockers in the scene with only the newer one
  // tracked.
  if (engine::Node* old = m_block.alive()) old->removeFromParentAndCleanup(true);
  if (engine::Scene* scene = runningScene())
    if (BlockingLayer* block = BlockingLayer::create(kBlockPriority, nullptr)) {
      // The blocker is a child of the scene, not of this layer, so it does not go away with the
      // layer; onExit has to remove it.
      scene->addChild(block);
      m_block = block;
    }
  m_nDays = 0;
  m_bSigned = false;
  if (MyServerProxy* server = actview::server())
    server->GetMonthSignInInfo(
        1,
        engine::ifInScene(this, [](CContinuousLoginReward* self,
                                   const DataContract::MonthSignInInfoMsg& reply) { self->applyInfo(reply); }),
        {});
}

void CContinuousLoginReward::onExit() {
  if (engine::Node* block = m_block.alive()) block->removeFromParentAndCleanup(true);
  m_block.reset();
  // When the activity hub is the parent and is marked as opening, its panel is brought back as the
  // calendar leaves.
  if (ActivityMainLayer::s_bIsOpening)
    if (auto* hub = dynamic_cast<ActivityMainLayer*>(getParent())) hub->showPanel();
  DefaultConfigurableDataSource::onExit();
}

// ERR_AWARD_HAS_TAKEN counts as success here: it is how the reply says that today is already
// signed. Other errors are shown and leave the entries as they were.
void CContinuousLoginReward::applyInfo(const DataContract::MonthSignInInfoMsg& reply) {
  if (reply.error() != DataContract::ERR_OK && reply.error() != DataContract::ERR_AWARD_HAS_TAKEN) {
    showReplyError(reply.error());
    return;
  }
  m_bSigned = reply.error() == DataContract::ERR_AWARD_HAS_TAKEN;
  m_nDays = signin::signedDays(reply.day(), m_bSigned);
  // The date is taken from the server's clock value, then split in the device's time zone. m_today
  // must be filled before showWeekendPrize, which reads its weekday.
  const time_t now = static_cast<time_t>(Global::sharedGlobal()->m_nServerTime);
  localtime_r(&now, &m_today);
  const tables::MonthSignTableRecord* row =
      signin::monthRow(Global::sharedGlobal()->m_pMonthSignTable.get(), m_today.tm_year + 1900, m_today.tm_mon + 1);
  // Cleared before the row is tested, so a month without a table row gives an empty grid instead
  // of old entries.
  m_entries.clear();
  if (row) {
    const std::vector<int> flags(reply.vipawardflag().begin(), reply.vipawardflag().end());
    const int vip = static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().vip());
    m_entries = signin::monthEntries(*row, m_nDays, m_bSigned, vip, flags);
    showWeekendPrize("satPrizeItem", row->SaturdayAward, kSaturday, "ActivityScene/sat_enable.png", nullptr, false);
    showWeekendPrize("sunPrizeItem", row->SundayAward, kSunday, "ActivityScene/sun_enable.png", nullptr, false);
  }
  if (auto* grid = m_layout->findControl<engine::TableView>(kGrid)) {
    grid->reloadData();
    // Remembered as the base position that ScrollView adds its shift to.
    m_offset = grid->getContentOffset();
  }
  ScrollView();
}

// Draws one weekend prize, both when the info arrives and again after signing. Only the image
// picked by afterSigning is used, so each caller passes null for the other. A missing control or
// an award text that does not parse leaves the prize untouched.
void CContinuousLoginReward::showWeekendPrize(const char* name, const std::string& text, int weekday,
                                              const char* enabled, const char* disabled, bool afterSigning) {
  int id = 0, count = 0;
  auto* item = m_layout->findControl<engine::MenuItemSprite>(name);
  if (!item || !signin::parseAward(text, id, count)) return;
  const bool today = m_today.tm_wday == weekday;
  // On the prize's own weekday an unsigned day gets the enabled image and a fresh signing the
  // disabled one. If today was already signed when the info arrived, the image from the layout
  // stays.
  if (today && (afterSigning || !m_bSigned)) {
    const char* image = afterSigning ? disabled : enabled;
    item->setNormalImage(engine::Sprite::create(image));
    item->setSelectedImage(engine::Sprite::create(image));
  }
  // The second call on the same day would otherwise stack a new icon on the old one.
  item->removeChildByTag(kPrizeIconTag);
  engine::Node* icon = createObjectIcon(engine::Size(110, 110), id, count, false, count > 1, nullptr, 0);
  if (!icon) return;
  const engine::Size size = item->getContentSize();
  icon->setAnchorPoint(engine::Point(0.5f, 1));
  icon->setPosition(engine::Point(size.width / 2, size.height + 20));
  item->addChild(icon, 0, kPrizeIconTag);
  // afterSigning is tested as well because m_bSigned still holds the value from the info reply
  // when applySign calls this. On a Saturday opened unsigned, the first call adds no check mark
  // and the call after signing does.
  if (today && (afterSigning || m_bSigned))
    if (engine::Sprite* check = engine::Sprite::create("PrepareFightLayer/checked.png")) {
      check->setAnchorPoint(engine::Point(0.5f, 0));
      check->setPosition(engine::Point(icon->getContentSize().width / 2, 0));
      icon->addChild(check, 1, kCheckTag);
    }
}

unsigned int CContinuousLoginReward::numberOfCellsInTableView(const std::string& name, engine::TableView* view) {
  if (name == kGrid) return static_cast<unsigned int>(m_entries.size());
  return DefaultConfigurableDataSource::numberOfCellsInTableView(name, view);
}

engine::TableViewCell* CContinuousLoginReward::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                                unsigned int idx) {
  // The base class makes the cell and its layout; the code below only fills in the day. Other
  // tables, and cells without the expected node, are returned unchanged.
  engine::TableViewCell* cell = DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
  auto* node = cell ? dynamic_cast<ConfigurableNode*>(cell->getChildByTag(kCellNodeTag)) : nullptr;
  if (name != kGrid || !node || idx >= m_entries.size()) return cell;
  const signin::MonthAward& e = m_entries[idx];
  if (engine::Node* day = node->findControl("day")) {
    engine::LabelBMFont* number =
        engine::LabelBMFont::create(std::to_string(e.day + 1).c_str(), "fonts/numbers-18.fnt");
    if (number) {
      number->setPosition(engine::Point(day->getContentSize().width / 2 - 15, day->getContentSize().height / 2));
      day->addChild(number);
    }
  }
  if (e.vipLevel > 0)
    if (engine::Sprite* vip =
            engine::Sprite::create(("ActivityScene/vip" + std::to_string(e.vipLevel) + ".png").c_str())) {
      vip->setAnchorPoint(engine::Point(0, 1));
      vip->setPosition(engine::Point(3, node->getContentSize().height - 3));
      node->addChild(vip, 5);
    }
  engine::Node* icon = nullptr;
  if (engine::Node* itemNode = node->findControl("itemNode")) {
    const engine::Size size = itemNode->getContentSize();
    icon = createObjectIcon(size, e.objectId, e.count, false, e.count > 1, nullptr, 0);
    if (icon) {
      icon->setAnchorPoint(engine::Point(0.5f, 0.5f));
      icon->setPosition(engine::Point(size.width / 2, size.height / 2));
      itemNode->addChild(icon);
    }
  }
  // Hidden first and shown again only by the default branch, which takes the signed states.
  actview::setVisible(node, "check", false);
  switch (e.state) {
    case signin::kFuture:
      actview::setVisible(node, "bg_done", false);
      actview::setVisible(node, "award_mask", false);
      break;
    case signin::kSignToday:
    case signin::kVipAward:
      actview::setVisible(node, "award_mask", false);
      actview::setVisible(node, "bg_undone", false);
      // The animation hangs on the award icon, so an entry whose icon could not be made goes
      // without it.
      if (SpineAnimation* shine = icon ? SpineAnimation::create("anniu.json", "actor/anniu.atlas", nullptr) : nullptr) {
        shine->setPosition(engine::Point(icon->getContentSize().width / 2, icon->getContentSize().height / 2));
        icon->addChild(shine);
        shine->PlayAnimation("xiaokuang", true);
      }
      break;
    default: actview::setVisible(node, "check", true); break;
  }
  return cell;
}

void CContinuousLoginReward::tableCellTouched(const std::string& name, engine::TableView*,
                                              engine::TableViewCell* cell) {
  // The sign is tested before the cast, as a negative index would wrap to a huge unsigned one.
  if (name == kGrid && cell && cell->getIdx() >= 0) touchEntry(static_cast<unsigned int>(cell->getIdx()));
}

void CContinuousLoginReward::touchEntry(unsigned int index) {
  // A touch past the entries (a stale or empty grid) does nothing.
  if (index >= m_entries.size()) return;
  const signin::MonthAward& e = m_entries[index];
  switch (e.state) {
    case signin::kFuture: {
      // A future day only shows its award. The click handler receives a node, so a bare one is
      // made to carry the object id in its tag.
      engine::Node* probe = engine::Node::create();
      probe->setTag(e.objectId);
      GAME_CALLBACKS::shared()->onItemImageClicked(probe);
      return;
    }
    case signin::kSignedToday:
    case signin::kSignedEarlier: HintBox::show(kSignedText, HintBox::kTextRed, false, false); return;
    // What remains are the two states that can be claimed, kSignToday and kVipAward.
    default: break;
  }
  MyServerProxy* server = actview::server();
  if (!server) return;
  // Today's signing is sent as -1, a VIP award as its zero-based day: the entry drawn as 5 sends
  // 4.
  const int argument = e.state == signin::kSignToday ? -1 : e.day;
  server->MonthSignIn(
      argument,
      engine::ifInScene(this, [index](CContinuousLoginReward* self,
                                      const DataContract::ItemRecievedMsg& reply) { self->applySign(index, reply); }),
      {});
}

// Books the received items first and then updates the calendar, so an index that no longer fits
// skips the redraw but not the items. An error reply changes nothing.
void CContinuousLoginReward::applySign(unsigned int index, const DataContract::ItemRecievedMsg& reply) {
  if (reply.error() != DataContract::ERR_OK) {
    showReplyError(reply.error());
    return;
  }
  int k = 0;
  for (const DataContract::KeyCountPair& item : reply.items()) {
    // The slot advances for skipped entries too: with an id of -1 in the middle of three items,
    // the effects use slots 0 and 2.
    const int slot = k++;
    if (item.objectid() == -1) continue;
    // The id decides which count is changed: 49999 goes to changeItemCount and 50000 to
    // changePetCount.
    if (item.objectid() < 50000)
      changeItemCount(item.objectid(), static_cast<int>(item.count()));
    else
      changePetCount(item.objectid(), static_cast<int>(item.count()));
    GainItemEffect::create(item.objectid(), static_cast<int>(item.count()), static_cast<float>(slot), 0);
  }
  if (index >= m_entries.size()) return;
  signin::MonthAward& e = m_entries[index];
  // The new state is set locally without asking the server for the month again. It also stops a
  // second request, since touching a signed entry only shows a hint.
  if (e.state == signin::kSignToday) {
    e.state = signin::kSignedToday;
    const tables::MonthSignTableRecord* row =
        signin::monthRow(Global::sharedGlobal()->m_pMonthSignTable.get(), m_today.tm_year + 1900, m_today.tm_mon + 1);
    // Signing today also changes the weekend prize when today is its day; a VIP award does not
    // touch it.
    if (row && m_today.tm_wday == kSunday)
      showWeekendPrize("sunPrizeItem", row->SundayAward, kSunday, nullptr, "ActivityScene/sun_disable.png", true);
    if (row && m_today.tm_wday == kSaturday)
      showWeekendPrize("satPrizeItem", row->SaturdayAward, kSaturday, nullptr, "ActivityScene/sat_disable.png", true);
  } else if (e.state == signin::kVipAward) {
    e.state = signin::kSignedEarlier;
  }
  // Redrawing the one cell spares the full reload that applyInfo does, which is followed there by
  // a new scroll position.
  if (auto* grid = m_layout->findControl<engine::TableView>(kGrid)) grid->updateCellAtIndex(index);
  hubService().refreshStatusBar();
}

// Shifts the grid by whole rows from m_offset, not from the current position, so calling it twice
// does not scroll twice as far. Three rows with a cell height of 100 move it by 300.
void CContinuousLoginReward::ScrollView() {
  auto* grid = m_layout->findControl<engine::TableView>(kGrid);
  if (!grid) return;
  const unsigned columns = columnsInGridView(kGrid, grid);
  const engine::Size cell = cellSizeForTable(kGrid, grid);
  const int rows =
      signin::monthScrollRows(m_entries, static_cast<int>(columns), grid->getViewSize().height, cell.height);
  grid->setContentOffset(m_offset + engine::Point(0, static_cast<float>(rows) * cell.height), false);
}

void CContinuousLoginReward::OnBtnClose(engine::Object*) { removeFromParentAndCleanup(true); }

void CContinuousLoginReward::keyBackClicked() {
  // A calendar already taken out of its parent ignores the key.
  if (!getParent()) return;
  // Every keypad delegate hears the key, the screens below after this one;
  // they leave it alone while the scene's temporary blocker is up, so one
  // stays up until the next frame.
  actview::takeBackKeyPress();
  // Closing comes after the temporary blocker is up, because leaving the scene removes this
  // layer's own blocker in onExit.
  OnBtnClose(this);
}
