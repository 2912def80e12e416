/*
 * Builds the blocks of the sweep's award list and flies them in. addAward stacks a block's parts
 * from the top down with a falling cursor, adds the block to the scroll view and hands each part
 * to RunFlyAction, which staggers them through the shared m_flyDelay. The last part's landing
 * calls showSummaryCallback, which looks up the sweep screen in the running scene and opens the
 * summary if the series is over.
 */
#include "SweepAwards.h"

#include "CScrollViewAct.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameTables.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "StringUtil.h"
#include "SweepLayer.h"
#include "TextFormat.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr int kBlockTitleText = 3021;  // "run %d"
constexpr int kExpText = 3022;
constexpr int kGoldText = 3023;
constexpr int kCountText = 3024;  // "x%d"
constexpr int kGoldObject = 1;
constexpr int kExpObject = 3;
// Item awards with an id from 20001 to 49999 are looked up and drawn as equipment, the others as
// items.
constexpr int kFirstEquipId = 20001;
constexpr int kLastEquipId = 49999;
// An award of this object is also counted into the bag at once.
constexpr int kCountedAtOnceObject = 8101;
constexpr float kGap = 5;
constexpr float kTitleWidth = 340;
constexpr float kLineWidth = 420;
// Two lines of AwardManager::kLineHeight: 2 x 77 = 154. Change both together, or the block's
// height no longer matches its lines.
constexpr float kLinesHeight = 154;  // the experience and gold lines

}  // namespace

// -- AwardUnit ------------------------------------------------------------

AwardUnit* AwardUnit::createWithParams(int kind, int count, int objectId) {
  auto* unit = new AwardUnit;
  // Until autorelease nothing else owns the unit, so a failed build has to delete it.
  if (!unit->init() || !unit->build(kind, count, objectId)) {
    delete unit;
    return nullptr;
  }
  unit->autorelease();
  return unit;
}

// Fills one line from the layout file: name, count and icon by kind. A missing table row gives an
// empty name and a missing control is skipped; a layout that cannot be created is what makes the
// build fail.
bool AwardUnit::build(int kind, int count, int objectId) {
  const engine::Size size(kWidth, kHeight);
  setContentSize(size);
  m_layout = ConfigurableNode::create(size, "template/sweepLayer/AwardUnit.xml");
  if (!m_layout) return false;
  addChild(m_layout);
  auto* name = findControlIn<engine::LabelTTF>(m_layout, "name");
  auto* drop = findControlIn<engine::LabelTTF>(m_layout, "drop");
  engine::Node* face = findControlIn<engine::Node>(m_layout, "face");
  const GameTables& t = GameTables::current();
  std::string title;
  engine::Node* icon = nullptr;
  const engine::Size iconSize = face ? face->getContentSize() : engine::Size(64, 64);
  switch (kind) {
    case kGold:
      title = dictionaryText(kGoldText);
      icon = createItemIcon(iconSize, kGoldObject, 0, 0);
      break;
    case kExp:
      title = dictionaryText(kExpText);
      icon = createItemIcon(iconSize, kExpObject, 0, 0);
      break;
    case kItem:
      if (objectId >= kFirstEquipId && objectId <= kLastEquipId) {
        const auto* row = findRow(t.equips, objectId);
        title = row ? row->Name : std::string();
        icon = createEquipIcon(iconSize, objectId, 1, 0);
      } else {
        const auto* row = findRow(t.items, objectId);
        title = row ? row->Name : std::string();
        icon = createItemIcon(iconSize, objectId, 0, 0);
      }
      break;
    case kPet: {
      const auto* row = findRow(t.pets, objectId);
      title = row ? row->Name : std::string();
      icon = createPetEffigy(objectId, 1, 0, iconSize);
      break;
    }
    default: break;
  }
  if (name) name->setString(title.c_str());
  if (drop) {
    drop->setString(formatText(dictionaryText(kCountText), {count}).c_str());
    if (name) {
      // Puts the count 10 to the right of the name's right edge, whatever the name's anchor. A
      // name at x 100 with anchor 0.5, width 40 and scale 1 ends at 120, so the count starts at
      // 130.
      drop->setAnchorPoint(engine::Point(0, name->getAnchorPoint().y));
      drop->setPosition(engine::Point(
          name->getPositionX() + (1 - name->getAnchorPoint().x) * name->getContentSize().width * name->getScaleX() + 10,
          name->getPositionY()));
    }
  }
  if (face && icon) {
    // Makes the anchor count, so the icon's lower left corner sits on the face's origin.
    icon->ignoreAnchorPointForPosition(false);
    icon->setAnchorPoint(engine::Point(0, 0));
    icon->setPosition(engine::Point(0, 0));
    face->addChild(icon);
  }
  return true;
}

// -- AwardManager -----------------------------------------------------------

AwardManager* AwardManager::createWithParams(const engine::Point& origin, const engine::Size& size) {
  auto* list = new AwardManager;
  if (!list->init()) {
    delete list;
    return nullptr;
  }
  list->autorelease();
  // reset() builds the scroll view from these two, so they have to be set before it.
  list->m_origin = origin;
  list->m_size = size;
  list->reset();
  return list;
}

// Also clears the level-up result, so a new series does not inherit the one of the series before.
void AwardManager::reset() {
  m_blockCount = 0;
  m_lastAddLevel = 0;
  if (m_scroll) m_scroll->removeFromParentAndCleanup(true);
  m_scroll = CScrollViewAct::create(m_size, nullptr);
  if (!m_scroll) return;
  m_scroll->setDirection(engine::kScrollViewDirectionVertical);
  m_scroll->setPosition(m_origin);
  m_scroll->setTouchPriority(kScrollPriority);
  addChild(m_scroll);
}

void AwardManager::addAward(const DataContract::Award& award) {
  // If reset() could not create the scroll view, awards are dropped without counting a block.
  if (!m_scroll) return;
  // The stagger starts over with each block; RunFlyAction raises it part by part.
  m_flyDelay = 0;
  ++m_blockCount;
  // Top to bottom: the separator, the title plate, experience, gold, then
  // one line per item and per pet.
  engine::Sprite* separator = engine::Sprite::create("login_layer/separator2.png");
  engine::LabelTTF* title = engine::LabelTTF::create(
      formatText(dictionaryText(kBlockTitleText), {m_blockCount}).c_str(), getDefaultFont(), 20);
  if (title) {
    title->setColor(engine::Color3B(255, 224, 193));
    title->enableStroke(engine::Color3B(0, 0, 0), 2);
  }
  const float titleHeight = (title ? title->getContentSize().height : 20) + 20;
  engine::Scale9Sprite* plate = engine::Scale9Sprite::create("CommonRes/sweeptimesbg.png");
  const float separatorHeight = separator ? separator->getContentSize().height : 0;
  const int lines = award.items_size() + award.pets_size();
  // One item and one pet add 2 x 77 = 154 to the separator, title and the two fixed lines.
  const float height = separatorHeight + kGap + titleHeight + kGap + kLinesHeight + lines * kLineHeight;
  engine::Node* block = engine::Node::create();
  block->setContentSize(engine::Size(kBlockWidth, height));
  // The y of the next part's top edge, starting at the block's top and lowered after each part.
  float top = height;
  std::vector<engine::Node*> children;
  if (separator) {
    // Hidden, yet it keeps its height and its step in the fly-in.
    separator->setVisible(false);
    separator->setAnchorPoint(engine::Point(0.5f, 1));
    separator->setPosition(engine::Point(kBlockWidth / 2, top));
    block->addChild(separator);
    children.push_back(separator);
    top -= separatorHeight + kGap;
  }
  engine::Node* plateNode = plate ? static_cast<engine::Node*>(plate) : engine::Node::create();
  plateNode->setContentSize(engine::Size(kTitleWidth, titleHeight));
  plateNode->setAnchorPoint(engine::Point(0, 1));
  plateNode->setPosition(engine::Point(0, top));
  if (plate) plate->setOpacity(102);
  if (title) {
    title->setAnchorPoint(engine::Point(0, 0.5f));
    title->setPosition(engine::Point(5, titleHeight / 2));
    plateNode->addChild(title);
  }
  block->addChild(plateNode);
  children.push_back(plateNode);
  top -= titleHeight + kGap;
  auto addLine = [&](int kind, int count, int objectId) {
    AwardUnit* unit = AwardUnit::createWithParams(kind, count, objectId);
    // A line that cannot be built takes no room: the cursor stays and the next line moves up.
    if (!unit) return;
    unit->setAnchorPoint(engine::Point(0, 1));
    unit->ignoreAnchorPointForPosition(false);
    unit->setPosition(engine::Point(0, top));
    block->addChild(unit);
    children.push_back(unit);
    top -= kLineHeight;
  };
  addLine(AwardUnit::kExp, static_cast<int>(award.exp()), 0);
  addLine(AwardUnit::kGold, static_cast<int>(award.money()), 0);
  for (const DataContract::KeyCountPair& item : award.items()) {
    addLine(AwardUnit::kItem, static_cast<int>(item.count()), item.objectid());
    if (item.objectid() == kCountedAtOnceObject) changeItemCount(kCountedAtOnceObject, 1);
  }
  for (const DataContract::KeyCountPair& pet : award.pets()) addLine(AwardUnit::kPet, 1, pet.objectid());
  m_scroll->addChild(block);
  // Shows the newest block at the bottom of the view.
  const float contentHeight = m_scroll->getContainer()->getContentSize().height;
  // Content taller than the view is scrolled to its lower end. Shorter content is pushed up to the
  // view's top: 200 in a view of 300 gives an offset of 100.
  const float offset = contentHeight > m_size.height ? 0 : m_size.height - contentHeight;
  m_scroll->setContentOffset(engine::Point(0, offset));
  for (size_t i = 0; i < children.size(); ++i) RunFlyAction(children[i], i + 1 == children.size());
}

// The node is lowered at once and then moved back up by the same distance, so it ends at the
// position its caller gave it. With four parts the last one starts after 3 x 0.05 = 0.15 s and
// lands at about 0.62 s.
void AwardManager::RunFlyAction(engine::Node* node, bool last) {
  if (!node) return;
  const engine::Point at = node->getPosition();
  node->setPosition(engine::Point(at.x, at.y - kFlyDistance));
  std::vector<engine::FiniteTimeAction*> sequence{
      engine::DelayTime::create(m_flyDelay),
      engine::EaseBackOut::create(engine::MoveBy::create(kFlySeconds, engine::Point(0, kFlyDistance)))};
  if (last) sequence.push_back(engine::CallFunc::create([] { showSummaryCallback(); }));
  node->runAction(engine::Sequence::create(sequence));
  m_flyDelay += kFlyStagger;
}

// Static, and finds the screen anew through the running scene, so a landing after the player has
// left does nothing.
void AwardManager::showSummaryCallback() {
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  auto* screen = running ? dynamic_cast<SweepLayer*>(running->getChildByTag(SweepLayer::kTag)) : nullptr;
  // Opens the summary only when no run of the series remains and the latest award brought no
  // level-up; after a level-up SweepLayer ends the series itself.
  if (screen && screen->getSweepTimesLeft() == 0 && screen->awards() && screen->awards()->getLastAddLevel() == 0)
    screen->showSummary();
}
