/*
 * Shows a dungeon's stages as a sliding list and, after a tap on a row, a panel to choose the
 * difficulty, fight or sweep. Each stage row stores its stage index in the cell's tag, and
 * StageDifficultyLayer::build() reads the stage back from that tag. The panel keeps the chosen
 * group in m_group, and refresh() moves rows, buttons and drop list to match it. Starting a fight
 * or sweep writes the dungeon and stage to Global, notes the map's state for the return, and opens
 * the next screen. Both layers redraw on "refresh_stage_count" while they are on a scene.
 */
#include "StageLayer.h"

#include <algorithm>
#include <cstdlib>

#include "AreaLinks.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameFormulas.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "Layout.h"
#include "MapLayer.h"
#include "Navigator.h"
#include "RecordHelpers.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "StageDropList.h"
#include "StageRecords.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "WorldMapScene.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "render/RenderTexture.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr float kRowHeight = 106;
constexpr float kTextRowHeight = 64;
// A stage row's background in its cell, and the pressed variant inside it.
constexpr int kRowBackgroundTag = 1000;
// The same number as the tag above does not clash: the pressed picture is a child of the
// background, not of the cell, and showPressed looks it up one level at a time.
constexpr int kRowPressedTag = 1000;
// Dictionary texts.
constexpr int kDungeonTeaserText = 2250;  // the label of the list's text row
constexpr int kActionPointsText = 1000;
constexpr int kRunsLeftText = 1001;
constexpr int kNumberText = 5084;
constexpr int kNoRunsLeftText = 1003;
constexpr int kStageLockedText = 1004;
// The stretchable middle of each nine-slice picture; the borders outside it keep their size when
// the content size changes.
const engine::Rect kStageInset(15, 15, 359, 66);
const engine::Rect kPanelInset(32, 32, 320, 320);

std::string formatted(int textId, int value) { return formatText(dictionaryText(textId), {value}); }

const tables::StageTableRecord* stageRow(int id) { return findRow(GameTables::current().stages, id); }

// The table's limit is only the input: getMaxRunPerDay gives the final figure. A stage the table
// lacks passes 0.
int dailyRunLimit(int stageId) {
  const auto* row = stageRow(stageId);
  return CGamePlay::getInstance()->getMaxRunPerDay(stageId, row ? row->MaxRunPerDay : 0);
}

int heroActionPoints() { return CGamePlay::getInstance()->getuseInfoAttribute(DataContract::ActionPoints); }

// The name less its leading two-digit number and dot, when it has them.
std::string stageTitle(const std::string& name) {
  // "07.Forest" becomes "Forest". At least one character must follow the dot, so a bare "07."
  // stays whole rather than becoming an empty title. The casts matter because isdigit is undefined
  // for negative char values.
  if (name.size() >= 4 && std::isdigit(static_cast<unsigned char>(name[0])) &&
      std::isdigit(static_cast<unsigned char>(name[1])) && name[2] == '.')
    return name.substr(3);
  return name;
}

engine::LabelTTF* label(const std::string& text, float size) {
  return engine::LabelTTF::create(text.c_str(), getDefaultFont(), size);
}

// The slide-in of a campaign panel: a snapshot fades in (at most 0.05 s a
// frame) while the layer moves in from `from` by `by` over 0.36 s; then the
// panel itself shows. `then` runs when the move ends.
void slideIn(engine::Layer* layer, engine::Node* panel, const engine::Point& from, const engine::Point& by,
             std::function<void()> then) {
  // Put up before the animation starts and taken down by the callback at the end of the fade. Both
  // paths below, with and without a snapshot, run that callback, so each call removes the blocker
  // it added.
  BlockingLayerHelper::addTemporaryBlockingLayer(temporaryBlockerPriority());
  engine::Node* snapshot = nullptr;
  const engine::Size size = panel->getContentSize();
  // The picture has to be taken before the panel is hidden further down. If it cannot be made, the
  // layer still slides and the panel appears after the same delay.
  if (engine::RenderTexture* texture = getRenderTexture(panel, -1, -1)) {
    if (engine::Sprite* sprite = texture->getSprite()) {
      snapshot = engine::Sprite::createWithTexture(sprite->getTexture());
      if (snapshot) {
        // A render texture holds its picture upside down, so the copy is flipped back.
        static_cast<engine::Sprite*>(snapshot)->setFlipY(true);
        snapshot->setAnchorPoint(engine::Point(0, 0));
        // The snapshot is anchored at its lower left corner, so the panel's anchor share is taken
        // off its position. A 400 wide panel centred at x 500 gives a snapshot starting at x 300.
        snapshot->setPosition(panel->getPosition() - engine::Point(size.width * panel->getAnchorPoint().x,
                                                                   size.height * panel->getAnchorPoint().y));
        layer->addChild(snapshot);
      }
    }
  }
  // The callbacks run later, when either node may have gone, so they hold handles and test them
  // instead of keeping bare pointers.
  engine::NodeHandle<engine::Node> shown(panel);
  engine::NodeHandle<engine::Node> shot(snapshot);
  auto* fade = engine::Sequence::create({
      snapshot ? static_cast<engine::FiniteTimeAction*>(engine::FadeIn::create(0.16f))
               : static_cast<engine::FiniteTimeAction*>(engine::DelayTime::create(0.16f)),
      engine::CallFunc::create([shown, shot] {
        BlockingLayerHelper().removeTemporaryBlockingLayer();
        if (engine::Node* s = shot.alive()) s->removeFromParent();
        if (engine::Node* p = shown.alive()) p->setVisible(true);
      }),
  });
  // One slow frame cannot swallow the whole fade: 0.16 s in steps of at most 0.05 s takes at least
  // four frames.
  fade->setMaxStep(0.05f);
  (snapshot ? snapshot : layer)->runAction(fade);
  // The layer has to be visible for the snapshot to show, while the real panel stays hidden until
  // the fade ends. Callers pass `from` and `by` so that their sum is the resting position.
  layer->setPosition(from);
  layer->setVisible(true);
  panel->setVisible(false);
  layer->runAction(engine::Sequence::create({
      engine::MoveBy::create(0.36f, by),
      engine::CallFunc::create(std::move(then)),
  }));
}

}  // namespace

void showCampaignHint(int textId, int arg, int colourType) {
  // An arg of -1 means the text takes no number, so -1 itself can never be shown as a value.
  const std::string text = arg == -1 ? dictionaryText(textId) : formatted(textId, arg);
  HintBox::show(text, WorldMapScene::mapAreaCentre(), colourType, false, false);
}

// ---- StageLayer -------------------------------------------------------------

StageLayer* StageLayer::create() { return engine::createAutoreleased<StageLayer>(); }

bool StageLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size size = WorldMapScene::getStagePanelSize();
  const engine::Size dungeonPanel = WorldMapScene::getDungeonPanelSize();
  // The nine-slice frame as one texture, fully transparent: only its rows
  // show.
  engine::Scale9Sprite* frame = engine::Scale9Sprite::create("Map/panelBackground.png", engine::Rect(), kPanelInset);
  engine::Sprite* panel = nullptr;
  if (frame) {
    frame->setContentSize(size);
    frame->setAnchorPoint(engine::Point(0, 0));
    if (engine::RenderTexture* flat =
            getRenderTexture(frame, static_cast<int>(size.width), static_cast<int>(size.height)))
      if (flat->getSprite()) panel = engine::Sprite::createWithTexture(flat->getSprite()->getTexture());
  }
  // An empty sprite stands in when the frame picture cannot be made. The other methods use m_panel
  // without a null test, so init() must leave one behind in every case.
  if (!panel) panel = engine::Sprite::create();
  panel->setContentSize(size);
  panel->setOpacity(0);
  // The panel's own opacity is 0; with cascading on, that would reach the table inside it and hide
  // the rows too.
  panel->setCascadeOpacityEnabled(false);
  panel->setPosition(
      engine::Point(2 * kGlobalMargin.x + dungeonPanel.width + size.width / 2, kGlobalMargin.y + size.height / 2));
  addChild(panel, 0, kPanelTag);
  m_panel = panel;
  return true;
}

void StageLayer::onEnter() {
  engine::Layer::onEnter();
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(StageLayer::notifyRefresh), "refresh_stage_count", nullptr);
}

void StageLayer::onExit() {
  engine::NotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
  engine::Layer::onExit();
}

// Null until updateStages() has run, since init() makes the panel without a table. refreshTable()
// and guideHook() therefore test the result.
engine::TableView* StageLayer::getTableView() const {
  return m_panel ? dynamic_cast<engine::TableView*>(m_panel->getChildByTag(kTableTag)) : nullptr;
}

void StageLayer::updateStages(int dungeonId) {
  // Set before the table is created, because the data source callbacks work out row count, sizes
  // and cells from m_dungeon.
  m_dungeon = dungeonId;
  // Every call builds a new table. The old one has to go first, or getTableView() could find it
  // under the shared tag.
  m_panel->removeChildByTag(kTableTag);
  engine::TableView* table = engine::TableView::create(this, m_panel->getContentSize());
  table->setDirection(engine::kScrollViewDirectionVertical);
  table->setDelegate(this);
  table->setTag(kTableTag);
  table->setAnchorPoint(engine::Point(0, 0));
  table->setPosition(engine::Point(0, 0));
  table->setVerticalFillOrder(engine::kTableViewFillTopDown);
  m_panel->addChild(table);
  table->reloadData();
}

void StageLayer::refreshTable() {
  if (engine::TableView* table = getTableView()) table->reloadData();
}

void StageLayer::notifyRefresh(engine::Object*) { refreshTable(); }

void StageLayer::makeVisible() {
  // The panel's position is its centre, so this is more than its top edge and the layer starts
  // wholly below the screen. With the centre at 300 and a height of 500 the top is at 550 and the
  // layer starts 800 lower. Moving up by the same amount ends at zero.
  const float rise = m_panel->getPositionY() + m_panel->getContentSize().height;
  engine::NodeHandle<StageLayer> self(this);
  slideIn(this, m_panel, engine::Point(0, -rise), engine::Point(0, rise), [self] {
    if (StageLayer* layer = self.get()) layer->guideHook();
  });
}

void StageLayer::guideHook() {
  GuideService* guide = areaLinks().guide();
  const GuideDate& running = guide->getCurGuideDate();
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (running.guideType == kStageArrowGuides[0] || running.guideType == kStageArrowGuides[1]) {
    engine::TableView* table = getTableView();
    const int rows = rowCount(m_dungeon);
    // The arrow points at the last row, the furthest open stage. Row count minus one is right for
    // dungeon 2 as well, because rowCount() includes its text row. If the table gives no cell for
    // that row, no arrow is set.
    engine::TableViewCell* last = table && rows > 0 ? table->cellAtIndex(static_cast<unsigned int>(rows - 1)) : nullptr;
    if (!last) return;
    guide->GuideReset(scene, last, guideArrowStep(running, last, engine::Point(1, 0)), true);
  } else if (running.guideType == kStageDialogGuide) {
    // The new-player dialog stays until a touch; that touch ends the guide.
    GuideDate dialog(running);
    // The changes go to a copy, so the guide service's current data is not altered through the
    // `running` reference.
    dialog.showKind = kGuideShowDialog;
    dialog.dialogIndex = 0;
    dialog.dialogAlign = kGuideStoredDialogAlign;
    guide->GuideReset(scene, nullptr, dialog, true);
    guide->setStepAction([] { areaLinks().guide()->GuideEnd(); });
  }
}

int StageLayer::rowCount(int dungeonId) {
  // A dungeon without a server record still lists its first stage; GoGameStage() then answers a
  // challenge there with kStageLockedText. Dungeon 2 has a text row on top, so five open stages
  // give six rows.
  const int rows = findDungeonInfo(dungeonId) ? openStageCount(dungeonId) : 1;
  return dungeonId == 2 ? rows + 1 : rows;
}

unsigned int StageLayer::numberOfCellsInTableView(engine::TableView*) {
  // The clamp comes before the cast: a negative count would turn into a huge unsigned number of
  // rows.
  return static_cast<unsigned int>(std::max(0, rowCount(m_dungeon)));
}

engine::Size StageLayer::tableCellSizeForIndex(engine::TableView* table, unsigned int idx) {
  const float width = table ? table->getViewSize().width : m_panel->getContentSize().width;
  // The test for the text row has to match the one in tableCellAtIndex(), or a row would be drawn
  // in a cell of the wrong height.
  return engine::Size(width, m_dungeon == 2 && idx == 0 ? kTextRowHeight : kRowHeight);
}

engine::TableViewCell* StageLayer::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  engine::TableViewCell* cell = table->dequeueCell();
  if (!cell) cell = engine::TableViewCell::create();
  cell->removeAllChildren();
  // Reused cells still hold an old stage index. With -1 as the starting value, the text row and
  // every early return below leave a cell that tableCellTouched() ignores.
  cell->setTag(-1);
  const engine::Size size = tableCellSizeForIndex(table, idx);

  if (m_dungeon == 2 && idx == 0) {
    engine::Scale9Sprite* bg = engine::Scale9Sprite::create("Map/stageBackground.png", engine::Rect(), kStageInset);
    if (!bg) return cell;
    bg->setContentSize(engine::Size(size.width - 70, size.height - 20));
    bg->setAnchorPoint(engine::Point(0, 0.5f));
    bg->setPosition(engine::Point(25, size.height / 2));
    cell->addChild(bg);
    engine::FontDefinition font;
    font.m_fontName = getDefaultFont();
    font.m_fontSize = 20;
    font.m_fontFillColor = engine::Color3B(109, 254, 139);
    font.m_stroke.m_strokeEnabled = true;
    font.m_stroke.m_strokeColor = engine::Color3B(1, 1, 1);
    font.m_stroke.m_strokeSize = 3;
    font.m_alignment = engine::kTextAlignmentCenter;
    engine::LabelTTF* text =
        engine::LabelTTF::createWithFontDefinition(dictionaryText(kDungeonTeaserText).c_str(), font);
    text->setPosition(engine::Point(bg->getContentSize().width / 2, bg->getContentSize().height / 2));
    bg->addChild(text);
    return cell;
  }

  // Turns the table row into a stage index by skipping dungeon 2's text row: there row 1 is stage
  // index 0, in other dungeons row 0 is.
  const int index = static_cast<int>(idx) - (m_dungeon == 2 ? 1 : 0);
  const int stageId = stageIdAt(m_dungeon, index);
  const auto* stage = stageRow(stageId);
  const DataContract::StageInfo* record = stageRecordAt(m_dungeon, index);
  engine::Scale9Sprite* bg = engine::Scale9Sprite::create("Map/stageBackground.png", engine::Rect(), kStageInset);
  if (!bg || !stage) return cell;  // a stage the table lacks gives an empty row
  // The tag is the stage index, not the table row, because the difficulty panel passes it to
  // stageIdAt() and stageRecordAt().
  cell->setTag(index);
  const engine::Size bgSize(size.width - 36, size.height - 8);
  bg->setContentSize(bgSize);
  bg->setAnchorPoint(engine::Point(0, 0.5f));
  bg->setPosition(engine::Point(8, size.height / 2));
  cell->addChild(bg, 0, kRowBackgroundTag);
  if (engine::Scale9Sprite* pressed =
          engine::Scale9Sprite::create("Map/stageBackground-P.png", engine::Rect(), kStageInset)) {
    pressed->setContentSize(bgSize);
    pressed->setAnchorPoint(engine::Point(0, 0));
    pressed->setVisible(false);
    bg->addChild(pressed, 0, kRowPressedTag);
  }
  const unsigned stars = record ? record->starcnt() : 0;
  // The shine marks stages without a star, which includes those without a record. The file is
  // looked for first, so a missing effect just leaves the row plain.
  if (stars == 0 && engine::FileUtils::sharedFileUtils()->isFileExist("effect_liucai.json")) {
    if (SpineAnimation* shine = SpineAnimation::create("effect_liucai.json", "effect/effect_liucai.atlas", nullptr)) {
      shine->setAnimation(0, "animation", true);
      shine->setPosition(bg->getPosition() + engine::Point(bgSize.width / 2 + 8, 0));
      shine->setScaleX(WorldMapScene::getStagePanelHorizontalScale());
      cell->addChild(shine, 1);
    }
  }
  // Stays 0 when the portrait cannot be loaded, so the name and stars move to the left edge
  // instead of leaving a gap.
  float portraitWidth = 0;
  if (engine::Sprite* portrait = engine::Sprite::create(stage->BossPortrait.c_str())) {
    // Its left edge on the background's: the name and stars start beside it.
    portrait->setAnchorPoint(engine::Point(0, 0.5f));
    portrait->setPosition(engine::Point(0, bgSize.height / 2));
    bg->addChild(portrait, 2);
    portraitWidth = portrait->getContentSize().width;
  }
  engine::LabelTTF* name = label(stageTitle(stage->Name), 24);
  name->setAnchorPoint(engine::Point(0, 1));
  name->setPosition(engine::Point(portraitWidth + 6, bgSize.height - 15));
  bg->addChild(name, 2);

  // The number picture, tinted by the stage's kind.
  if (stage->Name.size() >= 2) {
    const std::string digits = stage->Name.substr(0, 2);
    if (engine::Sprite* number = engine::Sprite::create(("Map/Numbers/yellow-" + digits + ".png").c_str())) {
      // The digits give both the picture's name and the tint. "06" is yellow because 6 divides by
      // 3, even for a named boss, since that test comes first; "07" is red for a named boss and
      // green otherwise. Dungeon 1 keeps green throughout.
      const int n = std::atoi(digits.c_str());
      engine::Color3B tint(46, 204, 64);
      if (m_dungeon != 1) {
        if (n % 3 == 0)
          tint = engine::Color3B(255, 220, 0);
        else if (stage->isNamedBoss)
          tint = engine::Color3B(255, 65, 54);
      }
      number->setColor(tint);
      number->setPosition(engine::Point(bgSize.width, bgSize.height / 2));
      bg->addChild(number, 2);
    }
  }
  int groups = 0;
  for (const auto& g : stage->StageGroup)
    if (g.Enable > 0) ++groups;
  // One star for each enabled group, the earned ones first: three groups and two stars give two
  // bright and one grey. Each picture is scaled to a width of 32, which is also the step between
  // them.
  for (int k = 0; k < groups; ++k) {
    engine::Sprite* star = engine::Sprite::create(k < static_cast<int>(stars) ? "Map/star.png" : "Map/starGray.png");
    if (!star) continue;
    if (star->getContentSize().width > 0) star->setScale(32 / star->getContentSize().width);
    star->setAnchorPoint(engine::Point(0, 0));
    star->setPosition(engine::Point(portraitWidth + 6 + 32 * static_cast<float>(k), 15));
    bg->addChild(star, 2);
  }
  engine::LabelTTF* cost = label(formatted(kActionPointsText, stage->ActionPoints), 24);
  cost->setAnchorPoint(engine::Point(0, 1));
  cost->setPosition(engine::Point(bgSize.width - 175, bgSize.height - 15));
  if (heroActionPoints() < stage->ActionPoints) cost->setColor(engine::Color3B(255, 0, 0));
  bg->addChild(cost, 2);
  const int limit = dailyRunLimit(stageId);
  // No record counts as no runs played. With a limit of 3, two runs played shows 1, and a third
  // shows 0 in red.
  const int played = record ? static_cast<int>(record->playedcnt()) : 0;
  engine::LabelTTF* runs = label(formatted(kRunsLeftText, limit - played), 24);
  runs->setAnchorPoint(engine::Point(0, 0));
  runs->setPosition(engine::Point(bgSize.width - 175, 15));
  if (played >= limit) runs->setColor(engine::Color3B(255, 0, 0));
  bg->addChild(runs, 2);
  return cell;
}

void StageLayer::tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) {
  // A tag of -1 marks the text row or an empty row, which have no stage to open.
  if (!cell || cell->getTag() == -1) return;
  SoundPlayer::shared().playEffect(0, false);
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return;
  // The panel goes on the scene rather than on this layer, so it does not depend on the list's
  // sliding position. create() returns null when the layout or its close button is missing, and
  // then nothing opens.
  if (StageDifficultyLayer* panel = StageDifficultyLayer::create(m_dungeon, table, cell))
    scene->addChild(panel, 0, StageDifficultyLayer::kTag);
}

namespace {
// Cells without a stage background, such as the text row, have no child under this tag and are
// left alone.
void showPressed(engine::TableViewCell* cell, bool shown) {
  if (!cell) return;
  if (engine::Node* bg = cell->getChildByTag(kRowBackgroundTag))
    if (engine::Node* pressed = bg->getChildByTag(kRowPressedTag)) pressed->setVisible(shown);
}
}  // namespace

void StageLayer::tableCellHighlight(engine::TableView*, engine::TableViewCell* cell) { showPressed(cell, true); }
void StageLayer::tableCellUnhighlight(engine::TableView*, engine::TableViewCell* cell) { showPressed(cell, false); }

// ---- StageDifficultyLayer ---------------------------------------------------

namespace {

// The name stems of the controls that make up one difficulty row; numbered() adds the row number,
// so "star" and 2 give "star2". build() hides and shows these together.
const char* const kRowControls[] = {"star", "challengeBk", "panel", "dekaronBtn", "sweepBtn"};

std::string numbered(const char* base, int n) { return std::string(base) + std::to_string(n); }

void setPicture(ConfigurableNode* layout, const std::string& name, const char* file) {
  if (auto* sprite = findControlIn<engine::Sprite>(layout, name)) {
    // Only the texture is swapped, so the control keeps its place in the layout. If the file
    // cannot be loaded the old picture stays.
    if (engine::Sprite* from = engine::Sprite::create(file)) sprite->setTexture(from->getTexture());
  }
}

// The enabled groups of a stage, in order: row m shows group groups[m - 1].
std::vector<int> enabledGroups(const tables::StageTableRecord* stage) {
  std::vector<int> groups;
  if (!stage) return groups;
  for (int g = 0; g < 3; ++g)
    if (stage->StageGroup[static_cast<size_t>(g)].Enable > 0) groups.push_back(g);
  return groups;
}

}  // namespace

StageDifficultyLayer* StageDifficultyLayer::create(int dungeonId, engine::TableView*, engine::TableViewCell* cell) {
  auto* layer = new StageDifficultyLayer;
  // init() and build() run before autorelease(), so on failure this is the sole owner and deletes
  // the layer with whatever children it already has.
  if (!layer->init() || !layer->build(dungeonId, cell)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool StageDifficultyLayer::build(int dungeonId, engine::TableViewCell* cell) {
  if (!cell) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene()) {
    // Taken while this layer is still outside the scene, so the blurred backdrop shows the map and
    // list but not the panel.
    if (engine::Sprite* backdrop = blur(running, 0)) {
      backdrop->setColor(engine::Color3B(170, 170, 170));
      backdrop->setPosition(engine::Point(win.width / 2, win.height / 2));
      addChild(backdrop, -1);
    }
  }
  m_dungeon = dungeonId;
  // The cell is used only during build(); index and id are copied out because the table may reuse
  // the cell for another row later.
  m_stageIndex = static_cast<int>(cell->getTag());
  m_stageId = stageIdAt(dungeonId, m_stageIndex);
  const auto* stage = stageRow(m_stageId);
  m_layout = ConfigurableNode::create(win, "gameStage/stageInfo.xml", this);
  if (!m_layout) return false;
  m_layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_layout->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(m_layout);

  // Joins a named control to a handler and skips names the layout lacks. A tag of -1 leaves the
  // control's own tag alone; the row buttons get 0 to 2, which the handlers read back as the
  // group.
  auto bind = [this](const std::string& name, void (StageDifficultyLayer::*handler)(engine::Object*), int tag) {
    auto* item = findControlIn<engine::MenuItem>(m_layout, name);
    if (!item) return;
    if (tag >= 0) item->setTag(tag);
    item->setCallback([this, handler](engine::Object* sender) { (this->*handler)(sender); });
  };
  bind("closeBtn", &StageDifficultyLayer::OnConfigureableMenuCallFunction, -1);
  // The panel blocks the map below it: without its close button the player
  // could never leave it, so a file that lacks the button opens no panel.
  m_closeButton = m_layout->findPlacedButton("closeBtn");
  if (!m_closeButton) return false;
  for (int n = 1; n <= 3; ++n) {
    bind(numbered("panel", n), &StageDifficultyLayer::OnSelectDifficulty, n - 1);
    bind(numbered("dekaronBtn", n), &StageDifficultyLayer::OnConfigureableMenuCallFunction, n - 1);
    bind(numbered("sweepBtn", n), &StageDifficultyLayer::onSweep, n - 1);
  }
  guideHook();

  const DataContract::StageInfo* record = stageRecordAt(m_dungeon, m_stageIndex);
  const unsigned stars = record ? record->starcnt() : 0;
  // All three rows are hidden first, then as many are shown from the top as the stage has enabled
  // groups. A stage missing from the table gives no groups and so no rows.
  for (int n = 1; n <= 3; ++n)
    for (const char* base : kRowControls)
      if (auto* node = findControlIn<engine::Node>(m_layout, numbered(base, n))) node->setVisible(false);
  const std::vector<int> groups = enabledGroups(stage);
  for (size_t m = 1; m <= groups.size(); ++m) {
    for (const char* base : kRowControls)
      if (auto* node = findControlIn<engine::Node>(m_layout, numbered(base, static_cast<int>(m))))
        node->setVisible(true);
    if (auto* sweep = findControlIn<engine::MenuItem>(m_layout, numbered("sweepBtn", static_cast<int>(m))))
      sweep->setEnabled(stars >= m);
  }

  if (stage) {
    setPicture(m_layout, "headIco", stage->BossPortrait.c_str());
    if (auto* name = findControlIn<engine::LabelTTF>(m_layout, "stageName"))
      name->setString(std::string(stageTitle(stage->Name)).c_str());
    if (auto* cost = findControlIn<engine::LabelTTF>(m_layout, "physical"))
      cost->setString(std::string(formatted(kNumberText, stage->ActionPoints)).c_str());
  }
  // Each cleared group unlocks the next: the selection starts on the
  // hardest unlocked group.
  for (int n = 1; n <= 3; ++n) {
    if (auto* button = findControlIn<engine::MenuItem>(m_layout, numbered("dekaronBtn", n)))
      button->setEnabled(n == 1 || stars >= static_cast<unsigned>(n - 1));
  }
  // Stars count from the first group up, so the loop stops at the first one not earned. The rows
  // up to there get their cleared pictures.
  for (int k = 1; k <= 3; ++k) {
    if (stars < static_cast<unsigned>(k)) break;
    setPicture(m_layout, numbered("simpleBk", k), ("GameStage/bg" + std::to_string(k) + ".png").c_str());
    setPicture(m_layout, numbered("star", k), "GameStage/star.png");
    setPicture(m_layout, numbered("xing", k), "GameStage/star.png");
    if (k < 3) {
      // Relies on the row visibility set above. One star with three rows selects group 1, the
      // second row. Two stars with only two rows also end at group 1, because row 3 is hidden.
      auto* next = findControlIn<engine::Node>(m_layout, numbered("challengeBk", k + 1));
      if (next && next->isVisible()) m_group = k;
    }
  }
  // Must come before refresh(), which hands these vectors to RefreshDroplist for the selected
  // group.
  FillDroplist(m_stageId, m_regular, m_first, m_battle);
  for (int n = 1; n <= 3; ++n) {
    // A group without a condition shows neither the caption nor the text.
    const int constraint = stage ? stage->StageGroup[static_cast<size_t>(n - 1)].Constraint : -1;
    auto* caption = findControlIn<engine::Node>(m_layout, numbered("conditions", n));
    auto* text = findControlIn<engine::LabelTTF>(m_layout, numbered("center", n));
    if (caption) caption->setVisible(constraint != -1);
    if (text) text->setVisible(constraint != -1);
    if (constraint != -1 && text) text->setString(std::string(dictionaryText(constraint)).c_str());
  }
  refresh();
  return true;
}

void StageDifficultyLayer::guideHook() {
  GuideService* guide = areaLinks().guide();
  const GuideDate& running = guide->getCurGuideDate();
  if (running.guideType != kStageArrowGuides[0] && running.guideType != kStageArrowGuides[1]) return;
  // The arrow goes to the first row's challenge button, the one that is enabled whatever the
  // number of stars.
  engine::Node* challenge = findControlIn<engine::Node>(m_layout, "dekaronBtn1");
  if (!challenge) return;
  guide->GuideReset(engine::Director::sharedDirector()->getRunningScene(), challenge,
                    guideArrowStep(running, challenge, engine::Point(0, -1)), true);
}

void StageDifficultyLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(StageDifficultyLayer::notifyRefresh), "refresh_stage_count", nullptr);
}

void StageDifficultyLayer::onExit() {
  engine::NotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
  DefaultConfigurableDataSource::onExit();
}

void StageDifficultyLayer::notifyRefresh(engine::Object*) { refresh(); }

// Called at the end of build(), after a change of selection and on each run count notice. It
// places everything anew from m_group and the layout's original offsets rather than from current
// positions, so repeated calls do not add up.
void StageDifficultyLayer::refresh() {
  const DataContract::StageInfo* record = stageRecordAt(m_dungeon, m_stageIndex);
  const int played = record ? static_cast<int>(record->playedcnt()) : 0;
  if (auto* surplus = findControlIn<engine::LabelTTF>(m_layout, "surplus"))
    surplus->setString(std::string(formatted(kNumberText, dailyRunLimit(m_stageId) - played)).c_str());
  // The title row and the condition texts are placed against each other by
  // their sizes, which only their texts give.
  m_layout->refresh();
  RefreshDroplist(m_dungeon, m_stageIndex, m_group, m_layout, m_regular, m_first, m_battle);

  // The room of the drop list follows the selected row: o2 is the gap that
  // holds it, o3 the plain gap.
  auto* row1 = findControlIn<engine::Node>(m_layout, "challengeBk1");
  auto* row2 = findControlIn<engine::Node>(m_layout, "challengeBk2");
  auto* row3 = findControlIn<engine::Node>(m_layout, "challengeBk3");
  auto* drops = findControlIn<engine::Node>(m_layout, "dropListBkgnd");
  // Offsets as the layout file gives them. Reading them by name keeps them independent of where
  // earlier calls have moved the rows.
  const engine::Point o2 = m_layout->getOriginOffsetByName("challengeBk2");
  const engine::Point o3 = m_layout->getOriginOffsetByName("challengeBk3");
  const engine::Point o4 = m_layout->getOriginOffsetByName("dropListBkgnd");
  if (row1 && row2 && row3) {
    // Row 2 hangs on row 1 and row 3 on row 2, so they are placed from the top down. With group 0
    // selected the wide gap is above row 2, with group 1 above row 3. With group 2 both gaps are
    // plain and the drop list goes below row 3.
    Layout(row2, kAnchorTopLeft, row1, kAnchorBottomLeft, m_group == 0 ? o2 : o3, false);
    Layout(row3, kAnchorTopLeft, row2, kAnchorBottomLeft, m_group == 1 ? o2 : o3, false);
    engine::Node* above = m_group == 0 ? row1 : m_group == 1 ? row2 : row3;
    if (drops) Layout(drops, kAnchorTop, above, kAnchorBottom, o4, false);
  }
  for (int n = 1; n <= 3; ++n) {
    const bool selected = m_group == n - 1;
    // Each row has two nodes for its state: "2-1" shows while row 2 is not selected, "2-2" while
    // it is.
    if (auto* off = findControlIn<engine::Node>(m_layout, std::to_string(n) + "-1")) off->setVisible(!selected);
    if (auto* on = findControlIn<engine::Node>(m_layout, std::to_string(n) + "-2")) on->setVisible(selected);
  }
  // The first row's offsets serve all three rows, so the buttons line up whatever the file says
  // for rows 2 and 3.
  const engine::Point challengeOffset = m_layout->getOriginOffsetByName("dekaronBtn1");
  const engine::Point sweepOffset = m_layout->getOriginOffsetByName("sweepBtn1");
  for (int n = 1; n <= 3; ++n) {
    auto* row = findControlIn<engine::Node>(m_layout, numbered("challengeBk", n));
    if (!row) continue;
    if (auto* panel = findControlIn<engine::Node>(m_layout, numbered("panel", n)))
      Layout(panel, kAnchorRight, row, kAnchorRight, engine::Point(0, 0), false);
    auto* challenge = findControlIn<engine::Node>(m_layout, numbered("dekaronBtn", n));
    // The rows have just moved, so their buttons have to follow. The sweep button is placed
    // against the challenge button and therefore comes after it.
    if (challenge) Layout(challenge, kAnchorRight, row, kAnchorRight, challengeOffset, false);
    auto* sweep = findControlIn<engine::Node>(m_layout, numbered("sweepBtn", n));
    if (sweep && challenge) Layout(sweep, kAnchorRight, challenge, kAnchorLeft, sweepOffset, false);
  }
}

void StageDifficultyLayer::OnSelectDifficulty(engine::Object* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (!node) return;
  const int group = static_cast<int>(node->getTag());
  // A second tap on the selected row changes nothing, so the drop list is not rebuilt for it.
  if (group == m_group) return;
  m_group = group;
  refresh();
}

void StageDifficultyLayer::OnConfigureableMenuCallFunction(engine::Object* sender) {
  // build() binds this handler to the close button and the three challenge buttons only, so any
  // other sender is a challenge whose tag is the group. After removeFromParent() the layer may be
  // gone, hence the immediate return.
  if (sender == m_closeButton) {
    removeFromParent();
    return;
  }
  if (auto* node = dynamic_cast<engine::Node*>(sender)) GoGameStage(static_cast<int>(node->getTag()));
}

namespace {

// Runs used up: the purchase offer while purchases are left, else
// kNoRunsLeftText.
void offerRunPurchase() {
  // Takes the stage from Global, not from arguments: callers must write the current dungeon and
  // stage there first, or the offer would be judged by an earlier stage.
  Global* global = Global::sharedGlobal();
  const DataContract::StageInfo* record = findStageInfo(global->m_nCurDungeonId, global->m_nCurStageId);
  const auto* stage = stageRow(global->m_nCurStageId);
  if (record && stage) {
    const int vip = static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().vip());
    // The hero's VIP level adds to the table's number of purchases. With 2 in the table and 1 from
    // VIP, the offer still comes after two purchases, and after the third the hint is shown
    // instead.
    if (static_cast<int>(record->chargecount()) < stage->MaxBuyPerDay + getVipModifyConfig(vip, 11)) {
      navigator().open(ScreenId::LackRes, ScreenArgs{9}.withFlag(true).withPosition(engine::Point(0, 0)));
      return;
    }
  }
  showCampaignHint(kNoRunsLeftText);
}

// The memory the world map reopens the stage list from.
void rememberWhereThePlayerWas(bool withOffset) {
  // Reads the map and the list from the running scene, so it has to be called before another
  // screen replaces that scene.
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  auto* map = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(WorldMapScene::kMapTag)) : nullptr;
  auto* list = scene ? dynamic_cast<StageLayer*>(scene->getChildByTag(WorldMapScene::kStageListTag)) : nullptr;
  dezi::lastDungeonCount = map ? map->getDungeonCount() : 0;
  dezi::lastStageCount = MapLayer::getStageCount();
  // Without withOffset, or when the list has no table, the offset stored earlier stays as it is.
  if (withOffset && list && list->getTableView()) dezi::lastStageOffset = list->getTableView()->getContentOffset();
}

}  // namespace

// Checks in the order stage open, action points, runs left, and reports only the first that fails.
// A player short of both points and runs sees the offer for points.
void StageDifficultyLayer::GoGameStage(int group) {
  const DataContract::StageInfo* record = findStageInfo(m_dungeon, m_stageId);
  const auto* stage = stageRow(m_stageId);
  if (!findDungeonInfo(m_dungeon) || !record || !stage) {
    showCampaignHint(kStageLockedText);
    return;
  }
  const bool enoughPoints = heroActionPoints() >= stage->ActionPoints;
  // The limit itself is excluded: with a limit of 3, a count of 2 still allows a fight and 3 does
  // not.
  const bool runsLeft = record->playedcnt() < static_cast<unsigned>(dailyRunLimit(m_stageId));
  Global* global = Global::sharedGlobal();
  if (enoughPoints && runsLeft) {
    global->m_nCurDungeonId = m_dungeon;
    global->m_nCurStageId = m_stageId;
    rememberWhereThePlayerWas(true);
    navigator().open(ScreenId::PrepareFightStart, {0, group, -1});
    return;
  }
  if (!enoughPoints) {
    navigator().open(ScreenId::LackRes, ScreenArgs{3}.withFlag(true).withPosition(engine::Point(0, 0)));
    return;
  }
  // These look like the lines in the success branch, but here they are for offerRunPurchase(),
  // which reads both values.
  global->m_nCurDungeonId = m_dungeon;
  global->m_nCurStageId = m_stageId;
  offerRunPurchase();
}

void StageDifficultyLayer::onSweep(engine::Object* sender) {
  // Ids above 3000 are not swept: the call ends before any global is changed. 3000 itself still
  // passes.
  if (m_dungeon > 3000) return;
  const DataContract::StageInfo* record = findStageInfo(m_dungeon, m_stageId);
  // Without a record this is false. Such a stage has no stars, so build() has left its visible
  // sweep buttons disabled.
  const bool usedUp = record && static_cast<int>(record->playedcnt()) >= dailyRunLimit(m_stageId);
  Global* global = Global::sharedGlobal();
  // Written before the test on used up runs, since the purchase offer needs them as much as the
  // sweep screen does.
  global->m_nCurDungeonId = m_dungeon;
  global->m_nCurStageId = m_stageId;
  if (usedUp) {
    offerRunPurchase();
    return;
  }
  auto* item = dynamic_cast<engine::MenuItem*>(sender);
  if (!item) return;
  // The tag is the row number less one, set in build(): "sweepBtn3" gives group 2.
  global->m_nCurStageGroup = static_cast<int>(item->getTag());
  WorldMapScene::m_PrevScene = 2;
  // Has to come before replaceScene(), while the map is still the running scene. The scroll offset
  // is not updated on this path.
  rememberWhereThePlayerWas(false);
  engine::Scene* scene = engine::Scene::create();
  // The sweep node gets a scene of its own, which replaces the map scene and with it this panel.
  // The replacement takes place even when open() returns no node.
  if (engine::Node* sweep = navigator().open(ScreenId::Sweep)) scene->addChild(sweep);
  engine::Director::sharedDirector()->replaceScene(scene);
}
