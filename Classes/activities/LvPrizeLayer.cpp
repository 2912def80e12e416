#include "LvPrizeLayer.h"

#include "AchievementRules.h"
#include "ActivityMainLayer.h"
#include "ActivityViews.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "GainItemEffect.h"
#include "GameCallbacks.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideManager.h"
#include "HintBox.h"
#include "HubService.h"
#include "MyServerProxy.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "SpineAnimation.h"
#include "TextFormat.h"
#include "VisualEffects.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

constexpr float kPanelWidth = 700;
constexpr float kPanelHeight = 500;
constexpr int kCellNodeTag = 100;
constexpr int kGreeter = 90021;
constexpr int kTakenText = 6063;
constexpr int kNotFinishedText = 5335;
constexpr int kLiteText = 7202;  // the level of the prize
constexpr int kGuideLevelPrize = 1032;
constexpr int kGuideNewPlayer = 10;
constexpr const char* kGrid = "itemGridView";
constexpr const char* kRefreshNotice = "refresh_level_prize_on_maplayer";
// The grid's menu and cells take touches before the activity hub, which
// the grid is opened over and which claims every touch.
constexpr int kControlPriority = ActivityMainLayer::kMenuPriority - 1;

SpineAnimation* characterAnimation(int id) {
  const tables::CharacterTableRecord* row = findRow(GameTables::current().characters, id);
  return row ? SpineAnimation::create(row->SkeletonFile.c_str(), row->AtlasFile.c_str(), row->Skin.c_str()) : nullptr;
}

// Grants the prize's rewards; the gain banners count up from 0.
void grantPrize(const tables::AchievementTableRecord& row) {
  int shown = 0;
  for (const ach::Grant& grant : ach::awardGrants(row)) {
    if (grant.pet) {
      Global::sharedGlobal()->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
    } else {
      changeItemCount(grant.objectId, grant.count);
      hubService().refreshStatusBar();
    }
    GainItemEffect::create(grant.objectId, grant.count, static_cast<float>(shown++), 0);
  }
}

engine::Node* prizeIcon(const tables::AchievementTableRecord& row, const engine::Size& size, bool withName) {
  const auto& first = row.RewardItem[0];
  return createObjectIcon(size, first.Id, first.num, withName, withName || first.num > 1, nullptr, 0);
}

}  // namespace

// -- the grid

LvPrizeLayer* LvPrizeLayer::create() {
  auto* layer = new LvPrizeLayer();
  if (!layer->initPrizes()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LvPrizeLayer::initPrizes() {
  if (!DefaultConfigurableDataSource::init()) return false;
  if (engine::Sprite* backdrop = actview::tintedBackdrop()) {
    backdrop->setPosition(engine::Point(0, 0));
    addChild(backdrop, -1);
  }
  ignoreAnchorPointForPosition(false);
  setContentSize(engine::Size(0, 0));
  m_layout = ConfigurableNode::create(engine::Size(kPanelWidth, kPanelHeight),
                                      "activity/LevelPrize/LevelPrizeLayer.xml", this);
  if (!m_layout) return false;
  m_closeItem = m_layout->findPlacedButton("closeItem");
  if (!m_closeItem) return false;
  m_closeItem->setCallback([this](engine::Object* sender) { OnBtnClose(sender); });
  m_layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_layout->setPosition(engine::Point(0, 0));
  addChild(m_layout);
  if (auto* menu = m_layout->findControl<engine::Menu>("menu")) menu->setHandlerPriority(kControlPriority);
  if (auto* grid = m_layout->findControl<engine::TableView>(kGrid)) grid->setTouchPriority(kControlPriority);
  if (engine::Node* base = m_layout->findControl("main_base")) {
    m_character = characterAnimation(kGreeter);
    if (m_character) {
      m_character->setScale(0.8f);
      m_character->setAnchorPoint(engine::Point(0, 0));
      m_character->setPosition(engine::Point(108, 120));
      base->addChild(m_character);
      m_character->PlayAnimation("wait", true);
    }
  }
  return true;
}

void LvPrizeLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  reloadPrizeData();
  if (GuideManager::GetSingletonPtr()->getCurGuideType() == -1) runFlyOutAction(m_layout, 0, nullptr);
}

void LvPrizeLayer::onExit() {
  if (ActivityMainLayer::s_bIsOpening)
    if (auto* hub = dynamic_cast<ActivityMainLayer*>(getParent())) hub->showPanel();
  DefaultConfigurableDataSource::onExit();
}

void LvPrizeLayer::reloadPrizeData() {
  if (MyServerProxy* server = actview::server())
    server->RequestAchievementListFromType(
        ach::kTypeLevelGift,
        checkedReply(
            this, [](LvPrizeLayer* self, const DataContract::AchievementTraceList& reply) { self->applyList(reply); }),
        {});
}

void LvPrizeLayer::applyList(const DataContract::AchievementTraceList& reply) {
  m_list = reply;
  if (auto* grid = m_layout->findControl<engine::TableView>(kGrid)) {
    grid->reloadData();
    m_offset = grid->getContentOffset();
  }
  scrollGridView();
}

int LvPrizeLayer::scrollRow(const DataContract::AchievementTraceList& prizes, int columns, int* target) {
  int index = -1;
  bool claimable = false;
  for (int i = 0; i < prizes.achlist_size(); ++i)
    if (ach::isClaimable(prizes.achlist(i))) {
      index = i;
      claimable = true;
      break;
    }
  if (index < 0)
    for (int i = 0; i < prizes.achlist_size(); ++i)
      if (!ach::isReached(prizes.achlist(i))) {
        index = i;
        break;
      }
  if (target) *target = index;
  if (index < 0 || columns <= 0) return -1;
  int row = index / columns;
  if (!claimable) --row;
  const int rows = (prizes.achlist_size() + columns - 1) / columns;
  if (row == rows - 1) --row;
  return std::max(row, 0);
}

void LvPrizeLayer::scrollGridView() {
  auto* grid = m_layout->findControl<engine::TableView>(kGrid);
  if (!grid) return;
  int target = -1;
  // The grid lays out as many cells per row as the data source's
  // rowsInGridView gives (its layout file's "columns"); columnsInGridView
  // is the file's "rows", which a vertical grid leaves 0.
  const int row = scrollRow(m_list, static_cast<int>(rowsInGridView(kGrid, grid)), &target);
  if (row < 0) return;
  const float height = cellSizeForTable(kGrid, grid).height;
  grid->setContentOffset(m_offset + engine::Point(0, static_cast<float>(row) * height), false);
  Guide_ReloadPrizeData(target);
}

void LvPrizeLayer::Guide_ReloadPrizeData(int index) {
  GuideManager* guide = GuideManager::GetSingletonPtr();
  if (guide->getCurGuideType() != kGuideLevelPrize) return;
  auto* grid = m_layout->findControl<engine::TableView>(kGrid);
  engine::TableViewCell* cell = grid && index >= 0 ? grid->cellAtIndex(static_cast<unsigned int>(index)) : nullptr;
  if (!cell) {
    guide->GuideEnd();
    return;
  }
  const GuideDate& step = guide->getCurGuideDate();
  if (step.step != 31 && step.step != 32) return;
  GuideDate next = guideArrowStep(step, cell, engine::Point(-1, 0));
  next.step = 32;
  guide->GuideReset(engine::Director::sharedDirector()->getRunningScene(), cell, next, true);
}

unsigned int LvPrizeLayer::numberOfCellsInTableView(const std::string& name, engine::TableView* view) {
  if (name == kGrid) return static_cast<unsigned int>(m_list.achlist_size());
  return DefaultConfigurableDataSource::numberOfCellsInTableView(name, view);
}

engine::TableViewCell* LvPrizeLayer::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                      unsigned int idx) {
  engine::TableViewCell* cell = DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
  auto* node = cell ? dynamic_cast<ConfigurableNode*>(cell->getChildByTag(kCellNodeTag)) : nullptr;
  if (name != kGrid || !node || static_cast<int>(idx) >= m_list.achlist_size()) return cell;
  cell->setContentSize(node->getContentSize());
  const DataContract::AchTraceItem& prize = m_list.achlist(static_cast<int>(idx));
  const tables::AchievementTableRecord* row = actview::achievementRow(static_cast<int>(prize.achid()));
  if (!row) return cell;
  if (engine::Node* award = node->findControl("awardIcon")) {
    const engine::Size size = award->getContentSize();
    if (engine::Node* icon = prizeIcon(*row, size, false)) {
      icon->setTag(static_cast<int>(idx));
      icon->setAnchorPoint(engine::Point(0.5f, 0.5f));
      icon->setPosition(engine::Point(size.width / 2, size.height / 2));
      award->addChild(icon);
    }
  }
  if (engine::Node* level = node->findControl("level_bg"))
    if (engine::LabelBMFont* label =
            engine::LabelBMFont::create(std::to_string(row->reachNum).c_str(), "fonts/numbers-24.fnt")) {
      label->setPosition(engine::Point(level->getContentSize().width + 58, level->getContentSize().height / 2));
      level->addChild(label);
    }
  if (ach::isReached(prize) && !prize.groupfinished()) {
    actview::setVisible(node, "award_mask", false);
    if (engine::Node* spot = node->findControl("spineNode"))
      if (SpineAnimation* shine = SpineAnimation::create("anniu.json", "actor/anniu.atlas", nullptr)) {
        shine->setPosition(engine::Point(spot->getContentSize().width / 2, spot->getContentSize().height / 2));
        spot->addChild(shine);
        shine->PlayAnimation("xiaokuang", true);
      }
  } else if (!ach::isReached(prize)) {
    actview::setVisible(node, "award_mask", false);
    actview::setVisible(node, "bg_done", false);
  }
  return cell;
}

void LvPrizeLayer::tableCellTouched(const std::string& name, engine::TableView*, engine::TableViewCell* cell) {
  if (name == kGrid && cell && cell->getIdx() >= 0) touchPrize(static_cast<unsigned int>(cell->getIdx()));
}

void LvPrizeLayer::touchPrize(unsigned int index) {
  if (static_cast<int>(index) >= m_list.achlist_size()) return;
  const DataContract::AchTraceItem& prize = m_list.achlist(static_cast<int>(index));
  if (ach::isReached(prize) && prize.groupfinished()) {
    HintBox::show(kTakenText, HintBox::kTextRed, false, false);
    return;
  }
  if (!ach::isReached(prize)) {
    if (const tables::AchievementTableRecord* row = actview::achievementRow(static_cast<int>(prize.achid()))) {
      engine::Node* probe = engine::Node::create();
      probe->setTag(row->RewardItem[0].Id);
      GAME_CALLBACKS::shared()->onItemImageClicked(probe);
    }
    return;
  }
  if (MyServerProxy* server = actview::server())
    server->GetAchReward(
        prize.achid(),
        engine::ifInScene(
            this, [index](LvPrizeLayer* self, const DataContract::ErrorCodes& e) { self->applyReward(index, e); }),
        {});
  GuideManager* guide = GuideManager::GetSingletonPtr();
  if (guide->getCurGuideType() == kGuideLevelPrize && guide->getCurGuideStep() == 32) guide->GuideEnd();
  guide->SetGuideFinish(kGuideLevelPrize);
}

void LvPrizeLayer::applyReward(unsigned int index, DataContract::ErrorCodes error) {
  if (error != DataContract::ERR_OK) {
    showReplyError(error);
    return;
  }
  if (m_character) {
    auto* attack = m_character->setAnimation(0, "attack", false);
    const float length = attack ? attack->duration : 0;
    SpineAnimation* figure = m_character;
    figure->runAction(engine::Sequence::create({engine::DelayTime::create(length), engine::CallFunc::create([figure] {
                                                  figure->PlayAnimation("wait", true);
                                                })}));
  }
  if (static_cast<int>(index) >= m_list.achlist_size()) return;
  DataContract::AchTraceItem& prize = *m_list.mutable_achlist(static_cast<int>(index));
  prize.set_groupfinished(true);
  if (const tables::AchievementTableRecord* row = actview::achievementRow(static_cast<int>(prize.achid())))
    grantPrize(*row);
  if (auto* grid = m_layout->findControl<engine::TableView>(kGrid)) grid->updateCellAtIndex(index);
  GuideManager* guide = GuideManager::GetSingletonPtr();
  const GuideDate& step = guide->getCurGuideDate();
  if (step.guideType == kGuideNewPlayer && step.step == 25 && m_closeItem) {
    GuideDate next = guideArrowStep(step, m_closeItem, engine::Point(-1, 1));
    next.step = 26;
    guide->GuideReset(nullptr, m_closeItem, next, true);
  }
  gameCues().PushLevelPrizeCue(true);
}

void LvPrizeLayer::OnBtnClose(engine::Object*) {
  GuideManager* guide = GuideManager::GetSingletonPtr();
  const GuideDate& step = guide->getCurGuideDate();
  if (step.guideType == kGuideNewPlayer && step.step == 26) {
    auto* hub = dynamic_cast<ActivityMainLayer*>(getParent());
    if (!hub) return;
    engine::Node* entry = hub->panel() ? hub->panel()->findControl("SevenDaysItem") : nullptr;
    if (entry) {
      GuideDate next = guideArrowStep(step, entry, engine::Point(0, -1));
      next.step = 27;
      guide->GuideReset(nullptr, entry, next, true);
    }
  }
  removeFromParentAndCleanup(true);
}

// -- the small panel

LvPrizeLayerLite* LvPrizeLayerLite::create(DataContract::AchievementTraceList& list, int index) {
  if (index < 0 || index >= list.achlist_size()) return nullptr;
  auto* panel = new LvPrizeLayerLite(list, index);
  if (!panel->initPanel()) {
    delete panel;
    return nullptr;
  }
  panel->autorelease();
  return panel;
}

bool LvPrizeLayerLite::initPanel() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  if (engine::Sprite* backdrop = actview::tintedBackdrop()) addChild(backdrop, -1);
  m_layout = ConfigurableNode::create(engine::Size(0, 0), "activity/LevelPrize/LevelPrizeLite.xml");
  if (!m_layout) return false;
  engine::MenuItem* close = m_layout->findPlacedButton("closeBtn");
  if (!close) return false;
  close->setCallback([this](engine::Object* sender) { OnBtnClose(sender); });
  m_layout->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(m_layout);
  // Its buttons come before the menus of the screen it is opened over.
  if (auto* menu = m_layout->findControl<engine::Menu>("menu"))
    menu->setHandlerPriority(engine::kMenuHandlerPriority - 1);
  const DataContract::AchTraceItem& prize = m_list.achlist(m_index);
  const tables::AchievementTableRecord* row = actview::achievementRow(static_cast<int>(prize.achid()));
  if (row) {
    actview::setText(m_layout, "infoText", formatDictionaryText(kLiteText, {row->reachNum}));
    if (engine::Node* award = m_layout->findControl("awardIcon"))
      if (engine::Node* icon = prizeIcon(*row, award->getContentSize(), true)) {
        icon->setAnchorPoint(engine::Point(0.5f, 0.5f));
        icon->setPosition(engine::Point(award->getContentSize().width / 2, award->getContentSize().height / 2));
        award->addChild(icon);
      }
  }
  m_take = m_layout->findControl<engine::MenuItem>("takeBtn");
  if (m_take) {
    const bool takeable = ach::isClaimable(prize);
    m_take->setEnabled(takeable);
    if (takeable) m_take->setCallback([this](engine::Object* sender) { OnBtnTakeAward(sender); });
  }
  return true;
}

void LvPrizeLayerLite::OnBtnClose(engine::Object*) { removeFromParentAndCleanup(true); }

void LvPrizeLayerLite::OnBtnTakeAward(engine::Object*) {
  if (m_index >= m_list.achlist_size()) return;
  const DataContract::AchTraceItem& prize = m_list.achlist(m_index);
  if (ach::isReached(prize) && prize.groupfinished()) return;
  if (!ach::isReached(prize)) {
    HintBox::show(kNotFinishedText, HintBox::kTextRed, false, false);
    return;
  }
  MyServerProxy* server = actview::server();
  if (!server) return;
  const uint32_t id = prize.achid();
  GuideManager::GetSingletonPtr()->SetGuideFinish(kGuideLevelPrize);
  // The list belongs to the caller: it is written only while this panel,
  // which the caller owns, still lives.
  server->GetAchReward(id,
                       [self = engine::NodeHandle<LvPrizeLayerLite>(this), id](const DataContract::ErrorCodes& e) {
                         if (e != DataContract::ERR_OK) {
                           showReplyError(e);
                           return;
                         }
                         LvPrizeLayerLite* panel = self.get();
                         if (panel) {
                           if (panel->m_take) panel->m_take->setEnabled(false);
                           if (panel->m_index < panel->m_list.achlist_size())
                             panel->m_list.mutable_achlist(panel->m_index)->set_groupfinished(true);
                         }
                         if (const tables::AchievementTableRecord* row = actview::achievementRow(static_cast<int>(id)))
                           grantPrize(*row);
                         engine::NotificationCenter::sharedNotificationCenter()->postNotification(kRefreshNotice);
                       },
                       {});
}
