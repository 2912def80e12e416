/*
 * Shows the achievement screen: one table of rewards to claim and one of achievements whose reward
 * comes by itself, both read from the shared progress cache. The scene builds the controller
 * before the view, because the view's tables take their cells from it, and then asks for the list.
 * When the reply has marked the cache as fresh, update() reloads both tables and sets the mark
 * back to idle. A tapped claim button sends the id in its tag to the server; a granted claim is
 * booked locally, shown with banners and followed by a new list request.
 */
#include "AchievementScene.h"

#include "AchievementData.h"
#include "ActivityViews.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "GainItemEffect.h"
#include "GameCallbacks.h"
#include "Global.h"
#include "HubService.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualEffects.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr int kCellNodeTag = 100;
constexpr int kStatusBarZ = 10;
constexpr int kPointsText = 8210;  // "+%d achievement points"
const engine::Color3B kProgressDone(255, 224, 193);
const engine::Color3B kProgressOpen(222, 79, 20);
constexpr float kDropBannerY = 220;
constexpr float kDropIconSize = 80;
constexpr float kDropIconCentreX = 56;

// Maps a table name to its achievement type. The result is null for an unknown name and for a type
// without items, so callers have to test it.
const std::vector<DataContract::AchTraceItem>* listItems(const std::string& name) {
  CAchievementData* data = CAchievementData::GetSingletonPtr();
  if (name == CAchievementController::kClaimList) return data->GetAchTraceListFromType(ach::kTypeRewardItem);
  if (name == CAchievementController::kReachedList) return data->GetAchTraceListFromType(ach::kTypeRewardPoint);
  return nullptr;
}

void setColor(ConfigurableNode* node, const char* name, const engine::Color3B& color) {
  if (auto* label = node->findControl<engine::LabelTTF>(name)) label->setColor(color);
}

// The drop banner of `count` achievement points, risen over the scene.
void showPointsBanner(int count) {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  engine::Sprite* banner = scene ? engine::Sprite::create("CommonRes/itemdrops.png") : nullptr;
  if (!banner) return;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  banner->setAnchorPoint(engine::Point(0.5f, 0.5f));
  banner->setPosition(engine::Point(win.width / 2, kDropBannerY));
  const float midY = banner->getContentSize().height / 2;
  // Without an icon picture the text starts from the icon's centre line instead of its right edge.
  float right = kDropIconCentreX;
  if (engine::Sprite* icon = engine::Sprite::create("achievement/achIcon.png")) {
    const engine::Size size = icon->getContentSize();
    if (size.width > 0 && size.height > 0)
      icon->setScale(std::min(kDropIconSize / size.width, kDropIconSize / size.height));
    icon->setPosition(engine::Point(kDropIconCentreX, midY));
    banner->addChild(icon);
    // A picture of 160 x 100 is scaled by min(80 / 160, 80 / 100) = 0.5, so its right edge is at
    // 56 + 160 * 0.5 / 2 = 96 and the text starts at 106.
    right = kDropIconCentreX + size.width * icon->getScale() / 2;
  }
  const std::string text = formatDictionaryText(kPointsText, {count});
  engine::LabelTTF* label = engine::LabelTTF::create(text.c_str(), getDefaultFont(), 24);
  label->setAnchorPoint(engine::Point(0, 0.5f));
  label->setPosition(engine::Point(right + 10, midY));
  banner->addChild(label);
  scene->addChild(banner);
  banner->runAction(createItemDropEffect(0));
}

}  // namespace

// -- controller

CAchievementController* CAchievementController::createController(AchSceneDelegate* delegate) {
  auto* controller = new CAchievementController();
  controller->m_delegate = delegate;
  if (!controller->AchControllerInit()) {
    delete controller;
    return nullptr;
  }
  controller->autorelease();
  return controller;
}

bool CAchievementController::AchControllerInit() { return DefaultConfigurableDataSource::init(); }

// The two achievement tables take their size from the cache at the moment of the call; other names
// are left to the base data source.
unsigned int CAchievementController::numberOfCellsInTableView(const std::string& name, engine::TableView* view) {
  if (name == kClaimList || name == kReachedList) {
    const auto* items = listItems(name);
    return items ? static_cast<unsigned int>(items->size()) : 0;
  }
  return DefaultConfigurableDataSource::numberOfCellsInTableView(name, view);
}

engine::TableViewCell* CAchievementController::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                                unsigned int idx) {
  // A recycled cell is thrown away and the row is built anew, so no tag, callback or colour of
  // another row remains on it.
  if (engine::TableViewCell* old = view ? view->dequeueCell() : nullptr) old->removeFromParentAndCleanup(true);
  engine::TableViewCell* cell = DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
  const auto* items = listItems(name);
  auto* node = cell ? dynamic_cast<ConfigurableNode*>(cell->getChildByTag(kCellNodeTag)) : nullptr;
  // A reply may replace the cache before the tables are reloaded, so the index is checked against
  // the current list.
  if (!node || !items || idx >= items->size()) return cell;
  const DataContract::AchTraceItem& item = (*items)[idx];
  const tables::AchievementTableRecord* row = actview::achievementRow(static_cast<int>(item.achid()));
  if (!row) return cell;
  const bool claimList = name == kClaimList;
  // In the claim list reached is enough to mean claimable, because sortAchievements leaves claimed
  // items of type 2 out. In the other list the flag means that the reward has been granted.
  const bool flag = claimList ? ach::isReached(item) : item.groupfinished();

  node->setAnchorPoint(engine::Point(0, 0));
  node->setPosition(engine::Point(0, 0));
  if (auto* button = node->findControl<engine::MenuItem>("clickedView")) {
    button->setEnabled(flag);
    // onGetReward gets only the sender, so the tag carries the achievement id to it.
    button->setTag(static_cast<int>(item.achid()));
    if (claimList) button->setCallback([this](engine::Object* sender) { onGetReward(sender); });
  }
  if (auto* mark = node->findControl<engine::Sprite>("complate")) {
    if (flag) {
      actview::setPicture(mark, claimList ? "achievement/achClaim.png" : "achievement/reach.png", false);
      mark->setAnchorPoint(engine::Point(1, 0.5f));
      mark->setVisible(true);
    } else {
      // An open row of the claim list keeps the picture its layout gave the mark; an open row of
      // the reached list hides it.
      mark->setVisible(claimList);
    }
  }
  actview::setPicture(node->findControl<engine::Sprite>("achIcon"), row->achIcon, true);
  actview::setPicture(
      node->findControl<engine::Sprite>("iconRect"),
      claimList ? "petlayer/quality/m" + std::to_string(row->prizeQuality) + ".png" : "petlayer/quality/mm.png", true);
  actview::setText(node, "achName", row->achName);
  actview::setText(node, "achDescrible", row->describe);
  actview::setText(node, "achProgress", std::to_string(item.achrate()));
  actview::setText(node, "achProMax", "/" + std::to_string(item.achreachnum()));
  auto* progress = node->findControl<engine::LabelTTF>("achProgress");
  auto* max = node->findControl<engine::LabelTTF>("achProMax");
  // Places the goal directly after the progress number. This has to follow setText, since the
  // width depends on the text: a label at x 100, 20 wide and anchored at 0.5, puts the goal at 100
  // + 20 * 0.5 = 110.
  if (progress && max) {
    max->setAnchorPoint(engine::Point(0, progress->getAnchorPoint().y));
    max->setPosition(
        engine::Point(progress->getPositionX() + progress->getContentSize().width * (1 - progress->getAnchorPoint().x),
                      progress->getPositionY()));
  }
  // Only the amount of the first reward slot is shown in the row.
  if (claimList) actview::setText(node, "prizeNum", std::to_string(row->RewardItem[0].num));
  setColor(node, "achProgress", flag ? kProgressDone : kProgressOpen);
  setColor(node, "achProMax", kProgressDone);
  return cell;
}

void CAchievementController::tableCellTouched(const std::string& name, engine::TableView*, engine::TableViewCell*) {
  m_lastList = name;
}

void CAchievementController::onGetReward(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  MyServerProxy* server = actview::server();
  if (!item || !server) return;
  const int id = item->getTag();
  // The screen can be closed before the reply comes. The handle then yields null, and the reply
  // only reports an error if there is one.
  engine::NodeHandle<CAchievementController> self(this);
  server->GetAchReward(static_cast<uint32_t>(id),
                       [self, id](const DataContract::ErrorCodes& error) {
                         if (CAchievementController* controller = self.get())
                           controller->applyReward(id, error);
                         else if (error != DataContract::ERR_OK)
                           showReplyError(error);
                       },
                       {});
}

// Books a granted claim and shows it. For the slots 100 of object 1, an empty one and 10 of object
// 12, it shows one points banner of 10, raises both counts and creates two gain banners. A missing
// row skips all this, but the status bar and the list are still refreshed.
void CAchievementController::applyReward(int achievementId, DataContract::ErrorCodes error) {
  if (error != DataContract::ERR_OK) {
    showReplyError(error);
    return;
  }
  const tables::AchievementTableRecord* row = actview::achievementRow(achievementId);
  if (row) {
    // The points banner only for an award that was handed over.
    for (int points : ach::achievementPoints(*row)) showPointsBanner(points);
    for (const ach::Grant& grant : ach::awardGrants(*row)) {
      // Pets are not counted as items; marking their data as stale makes the pet list the source
      // of the new pet.
      if (grant.pet)
        Global::sharedGlobal()->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
      else
        changeItemCount(grant.objectId, grant.count);
      GainItemEffect::create(grant.objectId, grant.count, 0, 0);
    }
  }
  // Runs after the counts have changed, so the bar can show the new values.
  hubService().refreshStatusBar();
  // The claim reply holds only an error code, so the new list is what takes the claimed item out
  // of the table.
  CAchievementData::GetSingletonPtr()->RequestAchData();
}

// -- list view

CAchievemenTracetView* CAchievemenTracetView::create(const engine::Size& size, CAchievementController* controller) {
  auto* view = new CAchievemenTracetView();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setContentSize(size);
  view->m_layout = ConfigurableNode::create(size, "achievementUI/achievementUI.xml", controller);
  if (view->m_layout) view->addChild(view->m_layout);
  // Both tables are filled at once from what an earlier reply left in the cache, so they need not
  // stay empty until the new list arrives.
  view->reload(CAchievementController::kClaimList);
  view->reload(CAchievementController::kReachedList);
  return view;
}

void CAchievemenTracetView::reload(const std::string& listName) {
  if (auto* table = findControlIn<engine::TableView>(m_layout, listName)) table->reloadData();
}

// -- back key

CAchievementBackLayer* CAchievementBackLayer::create() {
  auto* layer = new CAchievementBackLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  // keyBackClicked is delivered only to a layer with the keypad enabled.
  layer->setKeypadEnabled(true);
  return layer;
}

void CAchievementBackLayer::keyBackClicked() { GAME_CALLBACKS::shared()->onBtnPopScene(this); }

// -- scene

CAchievementScene* CAchievementScene::create() {
  auto* scene = new CAchievementScene();
  if (!scene->initScene()) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

bool CAchievementScene::initScene() {
  if (!engine::Scene::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  // A failure here or in the view makes initScene return false, and create() then deletes the
  // scene.
  m_controller = CAchievementController::createController(this);
  if (!m_controller) return false;
  m_view = CAchievemenTracetView::create(win, m_controller);
  if (!m_view) return false;
  addChild(m_view);
  if (engine::Node* bar = navigator().open(ScreenId::StatusBar)) {
    // The anchor set on the next line takes effect for the position only when it is not ignored.
    bar->ignoreAnchorPointForPosition(false);
    bar->setAnchorPoint(engine::Point(0, 1));
    bar->setPosition(engine::Point(0, win.height));
    addChild(bar, kStatusBarZ);
  }
  if (CAchievementBackLayer* back = CAchievementBackLayer::create()) addChild(back);
  Global::sharedGlobal()->m_nScreenId = kScreenId;
  // Sets the state to kRequested; the reply turns it to kFresh, which update() waits for.
  CAchievementData::GetSingletonPtr()->RequestAchData();
  // The controller was only autoreleased so far. As a child it is held by the scene and lives as
  // long as the tables that use it.
  addChild(m_controller);
  scheduleUpdate();
  return true;
}

void CAchievementScene::onEnter() {
  engine::Scene::onEnter();
  // onEnter can run again when the scene comes back, and the panel must not be added twice.
  if (m_menuPanel) return;
  MenuPanelConfig config;
  config.resetPannelConfig();
  if (engine::Sprite* panel = buildMenuPanel(config, nullptr, false, false)) {
    const engine::Size win = engine::Director::sharedDirector()->getWinSize();
    panel->setAnchorPoint(engine::Point(1, 1));
    panel->setPosition(engine::Point(win.width, win.height));
    addChild(panel, kStatusBarZ);
    m_menuPanel = panel;
  }
}

void CAchievementScene::onExit() {
  // The reply goes to the singleton, not to this scene, so it can still refresh the cache and the
  // achievement cue after the screen has gone.
  CAchievementData::GetSingletonPtr()->RequestAchData();
  engine::Scene::onExit();
}

void CAchievementScene::update(float) {
  CAchievementData* data = CAchievementData::GetSingletonPtr();
  // Polled in each frame, because the reply handler knows nothing of the screen.
  if (data->m_nRefreshState != CAchievementData::kFresh) return;
  ResetAchDetailedList(CAchievementController::kClaimList);
  ResetAchDetailedList(CAchievementController::kReachedList);
  // Set back only after both tables are reloaded, so one reply causes one reload.
  data->m_nRefreshState = CAchievementData::kIdle;
}

void CAchievementScene::ResetAchDetailedList(const std::string& listName) {
  if (m_view) m_view->reload(listName);
}
