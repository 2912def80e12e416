/*
 * Shows a dungeon's stars, star prizes, next main task and description on the world map scene, and
 * opens the dialogs for a task's story and for a star prize. buildPanel makes the panel once and
 * updateInfo refills it. A tapped icon or teaser hands its prize index or task id on through its
 * node tag. A claim books the reply, fetches the dungeon list into the shared cache and then has
 * the running map redraw its marks and this panel. Star prize guide steps are moved along the same
 * path, each only from the step it expects.
 */
#include "DungeonInfoLayer.h"

#include <algorithm>
#include <string>

#include "AreaLinks.h"
#include "CCProgerssBar.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GainItemEffect.h"
#include "GameCallbacks.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "Layout.h"
#include "MapLayer.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "ScrollMenu.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualEffects.h"
#include "VisualHelpers.h"
#include "WorldMapScene.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "render/RenderTexture.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"

namespace {

// Tags by which updateInfo finds and removes what its last run put into the panel.
constexpr int kDescriptionTag = 1000;
constexpr int kPrizeMenuTag = 1001;
constexpr int kStarsTag = 1002;
constexpr int kTeaserTag = 74632;
// Used on the running scene, not on the panel; it keeps the story dialog to one at a time.
constexpr int kStoryTag = 74633;
constexpr int kStarCountText = 11061;  // the stars won of the stars there are
constexpr int kNumberText = 5084;
constexpr int kStarsNeededText = 11064;  // a locked prize's stars

// Passes on the stars won and the stars there are; the other results of getAllStarInfo are
// dropped.
void starTotals(int dungeonId, int& sum, int& max) {
  int stages = 0, threeStar = 0;
  bool taken = false;
  getAllStarInfo(dungeonId, stages, threeStar, sum, max, taken);
}

// The picture is taken of the scene as it stands, so it must be made before the dialog is added.
// The tint of 170 out of 255 leaves about two thirds of the brightness. Null without a running
// scene or a blurred picture, and the dialogs then open without a backdrop.
engine::Sprite* tintedBackdrop(const engine::Size& win) {
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  engine::Sprite* backdrop = running ? blur(running, 0) : nullptr;
  if (backdrop) {
    backdrop->setColor(engine::Color3B(170, 170, 170));
    backdrop->setPosition(engine::Point(win.width / 2, win.height / 2));
  }
  return backdrop;
}

// The new-player guide that takes over from guide 9 at the map's back
// button.
constexpr int kGuideAfterStarPrizes = 11;

// Guide 9's step `step` moved on to `next` with an arrow on `target` along
// `dir`, over the running scene; nothing in any other step or without a
// target.
void starPrizeGuideStep(int step, int next, engine::Node* target, const engine::Point& dir) {
  GuideService* guide = areaLinks().guide();
  const GuideDate& running = guide->getCurGuideDate();
  if (running.guideType != kStarPrizeGuide || running.step != step || !target) return;
  GuideDate date = guideArrowStep(running, target, dir);
  // Set after guideArrowStep, so the step handed to GuideReset is `next` whatever the returned
  // record carried.
  date.step = next;
  guide->GuideReset(engine::Director::sharedDirector()->getRunningScene(), target, date, true);
}

// The button `tag` of the menu panel below `node` (its scroll view's
// container holds the buttons); null without one.
engine::Node* menuPanelButton(engine::Node* node, int tag) {
  // Searches depth first. A scroll view with the right tag but without the button does not end the
  // search; its children and the rest of the tree are still tried.
  if (!node) return nullptr;
  if (auto* view = dynamic_cast<engine::ScrollView*>(node))
    if (view->getTag() == kMenuPaneScrollView && view->getContainer())
      if (engine::Node* button = view->getContainer()->getChildByTag(tag)) return button;
  for (engine::Node* child : node->getChildren())
    if (engine::Node* button = menuPanelButton(child, tag)) return button;
  return nullptr;
}

}  // namespace

// ---- DungeonInfoLayer ---------------------------------------------------------

DungeonInfoLayer* DungeonInfoLayer::create() { return engine::createAutoreleased<DungeonInfoLayer>(); }

bool DungeonInfoLayer::init() { return engine::Layer::init(); }

void DungeonInfoLayer::onEnter() {
  engine::Layer::onEnter();
  buildPanel();
}

void DungeonInfoLayer::buildPanel() {
  // onEnter, updateInfo and makeVisible all call this, so whichever comes first builds the panel
  // and the later calls change nothing.
  if (m_panel) return;
  const engine::Size size = WorldMapScene::getDungeonPanelSize();
  engine::Scale9Sprite* panel =
      engine::Scale9Sprite::create("Map/panelBackground.png", engine::Rect(), engine::Rect(32, 32, 320, 320));
  // Without the picture an empty sprite stands in, so that the contents still have a parent.
  if (!panel) panel = engine::Scale9Sprite::create();
  panel->setContentSize(size);
  // Placed by its middle, which puts the lower left corner at the global margin.
  panel->setPosition(engine::Point(kGlobalMargin.x + size.width / 2, kGlobalMargin.y + size.height / 2));
  addChild(panel);
  m_panel = panel;
}

// Fills the panel from the bottom up: star line, bar with prizes, task teaser, then the text in
// the height that is left. An unknown dungeon returns before anything is removed, so the panel
// keeps its last contents.
void DungeonInfoLayer::updateInfo(int dungeonId) {
  const GameTables& tables = GameTables::current();
  const auto* row = findRow(tables.dungeons, dungeonId);
  if (!row) return;
  buildPanel();
  // Without this a second call would lay the new nodes over the old ones.
  for (int tag : {kDescriptionTag, kPrizeMenuTag, kStarsTag, kTeaserTag}) m_panel->removeChildByTag(tag);
  // It pointed into the prize menu just removed, and stays null if no icon is placed below.
  m_firstPrize = nullptr;
  const engine::Point m = kGlobalMargin;
  const engine::Size size = m_panel->getContentSize();

  int sum = 0, max = 0;
  starTotals(dungeonId, sum, max);
  engine::Node* header = engine::Node::create();
  // The star line and the bar hang below one node, so a single tag removes both. The node stays at
  // the origin, so their positions are also panel coordinates.
  m_panel->addChild(header, 0, kStarsTag);
  engine::LabelTTF* stars =
      engine::LabelTTF::create(formatText(dictionaryText(kStarCountText), {sum, max}).c_str(), getDefaultFont(), 24);
  stars->setAnchorPoint(engine::Point(0.5f, 0));
  stars->setPosition(engine::Point(size.width / 2, 13 * m.y));
  header->addChild(stars);

  engine::Scale9Sprite* barBack = engine::Scale9Sprite::create("GameMainLayer/ProBarBG.png");
  if (barBack) {
    barBack->setContentSize(engine::Size(size.width - 40, 40));
    barBack->setAnchorPoint(engine::Point(0.5f, 1));
    barBack->setPosition(stars->getPosition() + engine::Point(m.x / 3 - 20, -3 * m.y));
    header->addChild(barBack);
    // The bar leaves 5 free at each end of its frame: on a panel 400 wide the frame is 360 and the
    // bar 350.
    if (CCProgerssBar* bar =
            CCProgerssBar::create("GameMainLayer/ExpBar.png", 14, barBack->getContentSize().width - 10, nullptr)) {
      bar->setScaleY(0.9f);
      bar->setAnchorPoint(engine::Point(0, 0.5f));
      bar->setPosition(engine::Point(5, barBack->getContentSize().height / 2 + 3));
      // A dungeon without stars shows an empty bar instead of dividing by zero; 3 stars of 9 fill
      // a third.
      bar->updatePercent(max > 0 ? static_cast<float>(sum) / static_cast<float>(max) : 0);
      barBack->addChild(bar);
    }
  }

  // The star prizes.
  const DataContract::DungeonInfo* entry = findDungeonInfo(dungeonId);
  // `entry` is null for a dungeon missing from the player's list; its prizes are still drawn, but
  // without a cue mark.
  ScrollMenu* prizes = ScrollMenu::create();
  prizes->setPosition(engine::Point(0, 0));
  m_panel->addChild(prizes, 1, kPrizeMenuTag);
  // A StarId of -1 marks an empty slot. The count of the others spaces the icons, and it cannot be
  // zero where it divides, since the loop skips empty slots first.
  int shown = 0;
  for (const auto& config : row->StarConfig)
    if (config.StarId != -1) ++shown;
  engine::Node* previous = nullptr;
  for (int k = 0; k < 3; ++k) {
    const int need = row->StarConfig[static_cast<size_t>(k)].StarId;
    if (need == -1) continue;
    engine::MenuItemImage* icon = createStarPrizeItemImage(entry, need, k);
    // The icons are placed by the bar's frame, so without the frame none is added.
    if (!icon || !barBack) continue;
    // The tag is the slot in StarConfig, not the place on screen: with slot 0 empty, the first
    // icon carries 1. ShowStarPrizeLayer passes it on as the prize index.
    icon->setTag(k);
    icon->setScale(0.7f);
    icon->setCallback([this](engine::Object* sender) { ShowStarPrizeLayer(sender); });
    // With a frame 360 wide, three prizes and a margin of 20, the step is 360 / 3 - 10 = 110.
    const float step = barBack->getContentSize().width / static_cast<float>(shown) - m.x / 2;
    const engine::Rect bar = barBack->boundingBox();
    if (!previous) {
      // The first icon has its middle one step from the frame's left edge.
      icon->setAnchorPoint(engine::Point(0.5f, 0.5f));
      icon->setPosition(engine::Point(bar.getMinX() + step, bar.getMidY()));
    } else {
      icon->setAnchorPoint(engine::Point(0, 0.5f));
      const engine::Rect before = previous->boundingBox();
      // Later icons are set left edge to left edge, one step apart, at the height of the one
      // before.
      icon->setPosition(engine::Point(before.getMinX() + step, before.getMidY()));
    }
    // Marks a prize that can be claimed: enough stars, and bit k of `taken` still clear. With
    // `taken` at 5, binary 101, prizes 0 and 2 are gone and only prize 1 can get the mark.
    if (entry && sum >= need && !((entry->taken() >> k) & 1)) gameCues().RefreshCueUI(icon, 1, 0, dungeonId, 0.85f);
    prizes->addChild(icon);
    if (!m_firstPrize) m_firstPrize = icon;
    previous = icon;
  }

  // The next main task through this dungeon.
  float top = stars->getPositionY() + stars->getContentSize().height;
  // The last stage in the player's list stands for how far the player has come; without a listed
  // stage there is no teaser.
  if (entry && entry->info_size() > 0 && entry->info(entry->info_size() - 1).id() >= 1 && tables.mainTasks) {
    const auto& last = entry->info(entry->info_size() - 1);
    const int u = static_cast<int>(last.id());
    const tables::MainTaskTableRecord* task = nullptr;
    for (const auto& [id, taskPtr] : tables.mainTasks->records) {
      const tables::MainTaskTableRecord& t = *taskPtr;
      if (t.DungeonId != dungeonId) continue;
      // A last stage won with stars is done, so the task must lie beyond it; without stars a task
      // on that stage still counts. For stage 103, a task on 103 is taken at 0 stars and passed
      // over at 2. The first match in the table's order ends the search.
      if (last.starcnt() > 0 ? t.StageId > u : t.StageId >= u) {
        task = &t;
        break;
      }
    }
    if (task) {
      ConfigurableNode* teaser = ConfigurableNode::create(engine::Size(size.width, 160), "task/mainTaskTitle.xml");
      if (teaser) {
        teaser->setAnchorPoint(engine::Point(0.5f, 0.5f));
        teaser->setPosition(engine::Point(size.width / 2, size.height / 2));
        m_panel->addChild(teaser, 0, kTeaserTag);
        if (auto* title = findControlIn<engine::LabelTTF>(teaser, "title"))
          title->setString(std::string(task->Name).c_str());
        if (auto* item = findControlIn<engine::MenuItem>(teaser, "item")) {
          // The task id travels in the tag; showMainTaskInfo looks the record up again by it.
          item->setTag(task->Id);
          item->setCallback([this](engine::Object* sender) { showMainTaskInfo(sender); });
        }
        // The teaser is 160 high and placed by its middle, so its upper edge lies 80 above its
        // position.
        top = teaser->getPositionY() + 80;
      }
    }
  }

  // Name and description, scrolled, above the last element placed.
  const float viewTop = top + m.y;
  // On a panel 600 high with a margin of 20 and `top` at 380, the view starts at 400 and is 180
  // high. The lower bound of 0 keeps a crowded panel from giving a negative height.
  const engine::Size view(size.width - 2 * m.x, std::max(0.0f, size.height - m.y - viewTop));
  // A height of 0 lets the label grow with its wrapped text; the container is then sized from the
  // real heights.
  engine::LabelTTF* desc = engine::LabelTTF::create(row->Desc.c_str(), getDefaultFont(), 22,
                                                    engine::Size(view.width, 0), engine::kTextAlignmentLeft);
  engine::LabelTTF* name = engine::LabelTTF::create(row->Name.c_str(), getDefaultFont(), 32,
                                                    engine::Size(view.width, 0), engine::kTextAlignmentCenter);
  engine::Node* container = engine::Node::create();
  desc->setAnchorPoint(engine::Point(0, 0));
  desc->setPosition(engine::Point(0, 0));
  name->setAnchorPoint(engine::Point(0, 0));
  // The container counts upwards from its lower edge, so the description lies at 0 and the name
  // goes above it.
  name->setPosition(engine::Point(0, desc->getContentSize().height + m.y));
  container->addChild(desc);
  container->addChild(name);
  container->setContentSize(engine::Size(view.width, name->getPositionY() + name->getContentSize().height));
  engine::ScrollView* scroll = engine::ScrollView::create(view, container);
  scroll->setDirection(engine::kScrollViewDirectionVertical);
  scroll->setPosition(engine::Point(m.x, viewTop));
  // Starts with the name in sight. Text 500 high in a view of 180 gets the offset -320, which
  // brings its upper end to the view's; text 100 high gets 80 and also sits at the top.
  scroll->setContentOffset(engine::Point(0, view.height - container->getContentSize().height), false);
  m_panel->addChild(scroll, 0, kDescriptionTag);
  // Comes last because the arrow needs the first prize icon; if none was placed, the guide stays
  // at its step.
  starPrizeGuideStep(kStarPrizeGuideSteps[0], kStarPrizeGuideSteps[1], m_firstPrize, engine::Point(0, -1));
}

// Slides the panel in from the left. `shift` is the panel's right edge, so the layer starts just
// far enough left to hide it: with a margin of 20 and a width of 400 it starts at -420 and moves
// back to 0.
void DungeonInfoLayer::makeVisible() {
  buildPanel();
  const float shift = m_panel->getPositionX() + m_panel->getContentSize().width / 2;
  setPosition(engine::Point(-shift, 0));
  setVisible(true);
  m_panel->setVisible(false);
  // The delayed call may come after the panel is gone; the handle then gives null and nothing is
  // touched.
  engine::NodeHandle<engine::Node> panel(m_panel);
  auto* fade = engine::Sequence::create({
      engine::DelayTime::create(0.16f),
      engine::CallFunc::create([panel] {
        if (engine::Node* p = panel.alive()) p->setVisible(true);
      }),
  });
  fade->setMaxStep(0.05f);
  runAction(fade);
  // Runs alongside the delay above, so the panel appears 0.16 seconds into a slide of 0.36.
  runAction(engine::MoveBy::create(0.36f, engine::Point(shift, 0)));
}

// The dungeon is the map's current one at the time of the tap, and the slot comes from the icon's
// tag. If the dialog cannot be built, nothing opens.
void DungeonInfoLayer::ShowStarPrizeLayer(engine::Object* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  WorldMapScene* scene = WorldMapScene::running();
  if (!node || !scene) return;
  if (DungeonPrizeLayer* dialog =
          DungeonPrizeLayer::create(scene->getCurrentDungeon(), 10, static_cast<int>(node->getTag())))
    scene->addChild(dialog, 0, DungeonPrizeLayer::kTag);
}

// Builds the whole dialog before touching the scene, so an early return leaves the screen as it
// was, including a story already open.
void DungeonInfoLayer::showMainTaskInfo(engine::Object* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  const auto& tasks = GameTables::current().mainTasks;
  const auto* task = node && tasks ? tables::FindRecord(*tasks, static_cast<int>(node->getTag())) : nullptr;
  if (!task || !scene) return;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  engine::Layer* dialog = engine::Layer::create();
  if (engine::Sprite* backdrop = tintedBackdrop(win)) dialog->addChild(backdrop, -1);
  ConfigurableNode* story = ConfigurableNode::create(win, "task/story.xml");
  if (!story) return;
  story->setAnchorPoint(engine::Point(0.5f, 0.5f));
  story->setPosition(engine::Point(win.width / 2, win.height / 2));
  dialog->addChild(story);
  // A story the player cannot close would stay over the map: none opens.
  engine::MenuItem* close = story ? story->findPlacedButton("closeBtn") : nullptr;
  if (!close) return;
  close->setCallback([this](engine::Object* s) { closeMainTaskInfo(s); });
  // Apart from the close button the controls are optional; one missing from the layout is left
  // unfilled.
  if (auto* title = findControlIn<engine::LabelTTF>(story, "storyName"))
    title->setString(std::string(task->Name).c_str());
  if (auto* text = findControlIn<engine::LabelTTF>(story, "storytext"))
    text->setString(std::string(task->Description).c_str());
  if (auto* iconNode = findControlIn<engine::Node>(story, "taskIconNode")) {
    // Whatever the layout put in this node makes way for the task's own icon.
    iconNode->removeAllChildren();
    if (engine::Sprite* icon = engine::Sprite::create(task->Icon.c_str())) {
      icon->setAnchorPoint(engine::Point(0, 0.5f));
      icon->setPosition(engine::Point(0, iconNode->getContentSize().height / 2));
      iconNode->addChild(icon);
    }
  }
  if (auto* gold = findControlIn<engine::LabelTTF>(story, "awardNumber"))
    gold->setString(std::string(std::to_string(task->Gold)).c_str());
  // A second tap replaces the open story instead of stacking another on it.
  scene->removeChildByTag(kStoryTag);
  scene->addChild(dialog, 0, kStoryTag);
}

void DungeonInfoLayer::closeMainTaskInfo(engine::Object*) {
  if (engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene()) scene->removeChildByTag(kStoryTag);
}

// ---- DungeonPrizeLayer --------------------------------------------------------

DungeonPrizeLayer* DungeonPrizeLayer::create(int dungeonId, int, int prizeIndex) {
  // The layer joins the autorelease pool only once build has succeeded; until then it belongs to
  // this function, which deletes it on failure.
  auto* layer = new DungeonPrizeLayer;
  if (!layer->init() || !layer->build(dungeonId, prizeIndex)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool DungeonPrizeLayer::build(int dungeonId, int prizeIndex) {
  const auto* row = findRow(GameTables::current().dungeons, dungeonId);
  // StarConfig is read by this index further down, so it must lie between 0 and 2 before anything
  // else is done.
  if (!row || prizeIndex < 0 || prizeIndex > 2) return false;
  m_dungeon = dungeonId;
  m_prize = prizeIndex;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  if (engine::Sprite* backdrop = tintedBackdrop(win)) addChild(backdrop, -1);

  const auto& config = row->StarConfig[static_cast<size_t>(prizeIndex)];
  std::string joined;
  for (const std::string& text : config.Drops) {
    // substr(1) throws on an empty string, so empty entries are skipped. The first character of
    // each other entry is cut off: "a1", "" and "b2" are joined as "1;2".
    if (text.empty()) continue;
    if (!joined.empty()) joined += ';';
    joined += text.substr(1);
  }
  GetPrizeFromConfig(m_prizes, joined);

  // The prizes are read before the layout is made, because the table's cells come from m_prizes.
  m_layout = ConfigurableNode::create(win, "gameStage/prize.xml", this);
  if (!m_layout) return false;
  m_layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_layout->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(m_layout);
  // A dialog the player cannot close would hold the map: none opens.
  m_close = m_layout->findPlacedButton("closeBtn");
  if (!m_close) return false;
  m_close->setCallback([this](engine::Object* s) { OnConfigureableMenuCallFunction(s); });
  m_claim = findControlIn<engine::MenuItem>(m_layout, "getBtn");

  int sum = 0, max = 0;
  starTotals(dungeonId, sum, max);
  const int need = config.StarId;
  const DataContract::DungeonInfo* entry = findDungeonInfo(dungeonId);
  // The claim button has three states: grey with a hint while stars are missing, disabled once the
  // prize is taken, and otherwise active. With 4 stars needed, 3 give the grey one. A layout
  // without the button skips all of this.
  if (auto* claim = dynamic_cast<engine::MenuItemImage*>(m_claim)) {
    if (sum < need) {
      claim->setNormalImage(engine::Sprite::create("CommonRes/getawardgrey.png"));
      claim->setSelectedImage(engine::Sprite::create("CommonRes/getawardgrey.png"));
      // OnGetItemHite reads the number of stars for its hint from this tag. The click callback is
      // cleared, so a locked button sends no request.
      claim->setTag(need);
      claim->setCallback(nullptr);
      claim->setTipCallbacks([this](engine::MenuItem* item) { OnGetItemHite(item); }, nullptr, nullptr);
    } else if (entry && ((entry->taken() >> prizeIndex) & 1)) {
      claim->setDisabledImage(engine::Sprite::create("CommonRes/taken.png"));
      claim->setEnabled(false);
    } else {
      claim->setCallback([this](engine::Object* s) { OnConfigureableMenuCallFunction(s); });
    }
  }
  if (auto* number = findControlIn<engine::LabelTTF>(m_layout, "starNumber"))
    number->setString(std::string(formatText(dictionaryText(kNumberText), {need})).c_str());

  m_table = findControlIn<engine::TableView>(m_layout, "itemTableView");
  if (m_table) {
    m_table->setDirection(engine::kScrollViewDirectionHorizontal);
    m_table->ignoreAnchorPointForPosition(false);
    m_table->reloadData();
    const engine::Size cell = cellSizeForTable("itemTableView", m_table);
    const float total = cell.width * static_cast<float>(m_prizes.size());
    const float width = m_table->getViewSize().width;
    // Too few prizes to fill the row are centred: three cells 100 wide in a view of 500 start at
    // 100.
    if (total < width) {
      m_table->setTouchPriority(0);
      m_table->setContentOffset(engine::Point((width - total) / 2, 0), false);
    }
  }
  starPrizeGuideStep(kStarPrizeGuideSteps[1], kStarPrizeGuideSteps[2], m_claim, engine::Point(0, -1));
  return true;
}

// Hands the guide over from the star prizes to the map's back button. The step is not checked, so
// closing the dialog early in guide 9 moves on too; in any other guide nothing happens.
void DungeonPrizeLayer::closeGuideStep() {
  GuideService* guide = areaLinks().guide();
  GuideDate date = guide->getCurGuideDate();
  if (date.guideType != kStarPrizeGuide) return;
  date.step = kStarPrizeGuideSteps[4];
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  engine::Node* back =
      scene ? menuPanelButton(scene->getChildByTag(WorldMapScene::kMapMenuTag), kMenuPaneBack) : nullptr;
  // Without a back button to point at, the guide stays where it is and the end bit is not set.
  if (!back) return;
  date = guideArrowStep(date, back, engine::Point(1, 0));
  // The star prizes end the new-player guide: the map's back button is
  // guide 11's.
  date.guideType = kGuideAfterStarPrizes;
  // The guide type was changed after guideArrowStep, so the arrow is made from guide 9's record
  // while the service receives guide 11's.
  guide->GuideReset(scene, back, date, true);
  guide->SetGuideFinish(kNewPlayerGuideEndBit);
}

void DungeonPrizeLayer::OnGetItemHite(engine::Object* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  // The tag is the star count that build stored on the locked button; a sender that is not a node
  // gives 0.
  const int need = node ? static_cast<int>(node->getTag()) : 0;
  HintBox::show(formatText(dictionaryText(kStarsNeededText), {need}), false, false);
}

void DungeonPrizeLayer::OnConfigureableMenuCallFunction(engine::Object* sender) {
  if (sender == m_close) {
    // The guide is moved on before the dialog leaves its parent. Removal may destroy this layer,
    // so no member is used after it.
    closeGuideStep();
    removeFromParent();
    return;
  }
  if (sender == m_claim) claim();
}

namespace {

// After a claim: the dungeon list again, then the map's cue marks and the
// panel are redrawn.
void refreshDungeonList(int dungeonId) {
  Global::sharedGlobal()->m_pServerProxy->GetDungeonInfo(
      1, checkedReply([dungeonId](const DataContract::DungeonInfoMsg& reply) {
        // Replaces the whole list, so a DungeonInfo pointer taken from the cache earlier must not
        // be used any more. The cache is filled even if the map is no longer running; just the
        // redraw is skipped.
        dezi::dungeonInfoCache.info.CopyFrom(reply);
        dezi::dungeonInfoCache.filled = true;
        WorldMapScene* scene = WorldMapScene::running();
        if (!scene) return;
        if (auto* map = dynamic_cast<MapLayer*>(scene->getChildByTag(WorldMapScene::kMapTag)))
          map->updateAllStarAwardNotice();
        if (auto* info = dynamic_cast<DungeonInfoLayer*>(scene->getChildByTag(WorldMapScene::kDungeonInfoTag)))
          info->updateInfo(dungeonId);
      }),
      {});
}

}  // namespace

void DungeonPrizeLayer::claim() {
  // A copy for the reply, which may arrive after this layer is gone. For the same reason the
  // callbacks hold the layer through a handle and look it up again.
  const int dungeonId = m_dungeon;
  Global::sharedGlobal()->m_pServerProxy->GetAllStarAward(
      static_cast<uint32_t>(m_dungeon), m_prize,
      // The prize is booked whether or not the panel is still open.
      [handle = engine::NodeHandle<DungeonPrizeLayer>(this),
       booked = checkedReply([handle = engine::NodeHandle<DungeonPrizeLayer>(this),
                              dungeonId](const DataContract::ItemRecievedMsg& reply) {
         // Keeps the same prize from being asked for again in the open dialog.
         if (DungeonPrizeLayer* self = handle.get())
           if (self->m_claim) self->m_claim->setEnabled(false);
         for (int n = 0; n < reply.items_size(); ++n) {
           const auto& item = reply.items(n);
           // The banners go on the running scene, not on this dialog, so they show even if the
           // player has closed it.
           if (GainItemEffect* banner = GainItemEffect::create(
                   static_cast<int64_t>(item.objectid()), static_cast<int>(item.count()), static_cast<float>(n), 0))
             if (engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene()) scene->addChild(banner);
         }
         Global* global = Global::sharedGlobal();
         // The mask is reset before each cached get, so that the get does not settle for figures
         // from before the claim.
         global->resetNetMask(DataContract::MASK_USER_INFO);
         global->GetCachedUserInfo(0, [](const DataContract::UserInfoMsg& user) {
           // Silent: the bar keeps its figures until a good answer.
           if (user.error() == DataContract::ERR_OK) hubService().refreshStatusBar();
         });
         global->resetNetMask(DataContract::MASK_BAG_INFO);
         global->GetCachedBagInfo(0, [](const DataContract::BagMsg&) {});
         // The new list brings the changed `taken` bits, from which updateInfo decides on the cue
         // marks.
         refreshDungeonList(dungeonId);
       })](const DataContract::ItemRecievedMsg& reply) {
        booked(reply);
        // Answered or refused, guide 9 goes on to the close button.
        if (DungeonPrizeLayer* self = handle.get())
          starPrizeGuideStep(kStarPrizeGuideSteps[2], kStarPrizeGuideSteps[3], self->m_close, engine::Point(-1, 0));
      },
      {});
}

unsigned int DungeonPrizeLayer::numberOfCellsInTableView(const std::string&, engine::TableView*) {
  return static_cast<unsigned int>(m_prizes.size());
}

engine::TableViewCell* DungeonPrizeLayer::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                           unsigned int idx) {
  engine::TableViewCell* cell = view->dequeueCell();
  if (!cell) cell = engine::TableViewCell::create();
  // A dequeued cell still holds the icon of its last use, which would show through under the new
  // one.
  cell->removeAllChildren();
  // An index past the prizes gives an empty cell, so the table still gets something to place.
  if (idx >= m_prizes.size()) return cell;
  const ObjectData& prize = m_prizes[idx];
  const engine::Size size = cellSizeForTable(name, view);
  if (engine::Node* icon = createObjectIcon(engine::Size(120, 120), static_cast<int>(prize.objectId),
                                            static_cast<int>(prize.count), false, true, nullptr, -1)) {
    // The icon is made at 120 and scaled to the cell's width less 10: in a cell 100 wide the
    // factor is 0.75, the icon is 90 wide and 5 stay free on each side.
    icon->setScale((size.width - 10) / 120);
    icon->setAnchorPoint(engine::Point(0.5f, 1));
    icon->setPosition(engine::Point(size.width / 2, size.height));
    cell->addChild(icon);
  }
  // The cell itself is the sender in tableCellTouched, so it carries the object id for the item
  // callback.
  cell->setTag(prize.objectId);
  return cell;
}

void DungeonPrizeLayer::tableCellTouched(const std::string&, engine::TableView*, engine::TableViewCell* cell) {
  if (cell) GAME_CALLBACKS::shared()->onItemImageClicked(cell);
}
