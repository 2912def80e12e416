/*
 * Runs the two panels that enhance and evolve a piece of equipment. Each panel works on its own
 * copy of the piece, draws it, sends a tap to the server and merges the reply into both the copy
 * and the shared equipment list before an animation leads to the next redraw. An automatic
 * enhancement gets all its steps in one reply and plays them one at a time, with EnhanceEquip,
 * animate and EnhanceSuccess calling each other until the steps run out. Replies and animations
 * reach a panel through a node handle, because it may have been closed meanwhile.
 */
#include "EquipUpgradeLayers.h"

#include <string>

#include "AreaLinks.h"
#include "GameCallbacks.h"
#include "GuideDate.h"
#include "StringUtil.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "EquipInfoLayer.h"
#include "EquipRules.h"
#include "Layout.h"
#include "GameFormulas.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "ItemTaps.h"
#include "LackResLayer.h"
#include "MyServerProxy.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "Sound.h"
#include "TextFormat.h"
#include "VisualEffects.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr const char* kEnhanceLayout = "equipLayer/equipEnhance.xml";
constexpr const char* kEvolutionLayout = "equipLayer/equipEvolution.xml";
const engine::Color3B kBackdropTint(170, 170, 170);
const engine::Color3B kShortColour(182, 45, 18);
constexpr int kIconFlags = 17;
constexpr int kConfigCapText = 11063;
constexpr int kHeroCapText = 11076;
constexpr int kNoGoldText = 5064;
constexpr int kLastFormText = 11062;
constexpr int kGoldObject = 1;
constexpr int kNoItem = -1;
constexpr int kNoNextForm = -1;
constexpr int kNoCost = -1;
const engine::Size kEvolvedIconSize(100, 100);
constexpr int kAttributeLines = kEquipAttributeLines;
constexpr int kMaterialNodes = 2;
constexpr int kMaterialMenuPriority = -1000;
constexpr int kMaterialFontSize = 24;
constexpr float kMaterialNameScale = 1.5f;
const engine::Color3B kMaterialShortColour(255, 65, 54);
const engine::Point kMaterialCountOffset(15, 10);
constexpr int kMaterialCountText = 5084;
// The guides that go through the panels, and their steps here.
constexpr int kEnhanceGuide = 1001;
constexpr int kEvolveGuide = 1011;
// Opening the panel moves the guide from step 35 to 36, and 36 is the step panelGuideDone looks
// for.
constexpr int kGuideStepPanel = 35;

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

const tables::EquipTableRecord* rowOf(const DataContract::EquipmentInfo& piece) {
  return findRow(GameTables::current().equips, static_cast<int>(piece.typeid_()));
}

int heroGold() { return CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Gold); }

void setText(ConfigurableNode* layout, const char* name, const std::string& text) {
  // A layout without the named label is left as it is, so callers need not check for it.
  if (auto* label = findControlIn<engine::LabelTTF>(layout, name)) label->setString(text.c_str());
}

// The cost with the gold held beside it, the cost in the warning colour
// when the gold does not cover it.
void drawCost(ConfigurableNode* layout, int cost) {
  auto* label = findControlIn<engine::LabelTTF>(layout, "cost");
  // The count is kept in 64 bits and compared with the cost before any narrowing.
  const int64_t held = getItemCount(kGoldObject);
  if (label) {
    label->setString(std::to_string(cost).c_str());
    if (held < cost) label->setColor(kShortColour);
  }
  setText(layout, "ownIcon", std::to_string(held));
  engine::Node* own = findControlIn(layout, "ownIcon");
  engine::Node* money = findControlIn(layout, "money2Icon");
  // The row is built from right to left: the coin is set against the amount held, then the caption
  // against the coin. The coin has to be placed first, since the caption takes its position from
  // it.
  if (own && money) Layout(money, kAnchorRight, own, kAnchorLeft, engine::Point(0, 0), false);
  if (engine::Node* text = findControlIn(layout, "ownIconTxt"))
    if (money) Layout(text, kAnchorRight, money, kAnchorLeft, engine::Point(0, 0), false);
}

// The attribute lines of both panels hidden: titles, values, arrows and
// the values after the operation.
void hideAttributeLines(ConfigurableNode* layout) {
  // Every redraw starts from hidden lines, so a line used by the previous form does not linger
  // when the new one fills fewer.
  for (int n = 1; n <= kAttributeLines; ++n) {
    const std::string k = std::to_string(n);
    for (const std::string& name : {"attributeTitle" + k, "attribute" + k, "attribute" + k + "New", "arrow" + k})
      if (engine::Node* node = findControlIn(layout, name)) node->setVisible(false);
  }
}

engine::LabelTTF* labelIn(ConfigurableNode* layout, const std::string& name) {
  return findControlIn<engine::LabelTTF>(layout, name);
}

// `node` shown with its left edge `gap` points right of `left`'s right edge.
void besideRight(engine::Node* node, engine::Node* left, float gap) {
  // Does nothing when either node is missing, which lets callers pass lookup results straight in.
  if (node && left) Layout(node, kAnchorLeft, left, kAnchorRight, engine::Point(gap, 0), false);
}

// The line pair n: the value after the operation, with the arrow before it.
void showNextValue(ConfigurableNode* layout, int n, int value) {
  const std::string k = std::to_string(n);
  engine::LabelTTF* now = labelIn(layout, "attribute" + k);
  engine::LabelTTF* next = labelIn(layout, "attribute" + k + "New");
  engine::Node* arrow = findControlIn(layout, "arrow" + k);
  // Both nodes are needed, since an arrow without a value, or a value without its arrow, would
  // leave half a line.
  if (!next || !arrow) return;
  next->setString(std::to_string(value).c_str());
  // The arrow is placed before the new value because the value is positioned from the arrow's
  // right edge.
  besideRight(arrow, now, 5);
  besideRight(next, arrow, 2);
  arrow->setVisible(true);
  next->setVisible(true);
}

// Attributes of the enhancement panel: each formula's value at the level
// now and at the next level, for those not both 0.
void drawEnhanceAttributes(ConfigurableNode* layout, const tables::EquipTableRecord* row, int level) {
  hideAttributeLines(layout);
  if (!row) return;
  const std::vector<std::string> formulas = CalculateEquipAttribute(*row);
  const std::vector<int> codes = CalculateEquipDictionary(formulas);
  int n = 1;
  // Formulas and codes are matched by index, so the loop ends at the shorter list as well as at
  // the number of lines the layout has.
  for (size_t i = 0; i < formulas.size() && i < codes.size() && i < kAttributeLines; ++i) {
    const int now = CalculateEquipValue(*row, level, formulas[i]);
    const int next = CalculateEquipValue(*row, level + 1, formulas[i]);
    // A value that starts at 0 but grows still gets a line: 0 now and 4 next is shown, 0 and 0 is
    // not. Since n moves only for shown lines, skipped formulas leave no gap.
    if (now == 0 && next == 0) continue;
    const std::string k = std::to_string(n);
    engine::LabelTTF* title = labelIn(layout, "attributeTitle" + k);
    engine::LabelTTF* value = labelIn(layout, "attribute" + k);
    // A line lacking one of its four nodes ends the drawing; n would not advance, so later
    // formulas would meet the same incomplete line.
    if (!title || !value || !labelIn(layout, "attribute" + k + "New") || !findControlIn(layout, "arrow" + k)) break;
    title->setString(dictionaryText(codes[i]).c_str());
    value->setString(std::to_string(now).c_str());
    title->setVisible(true);
    value->setVisible(true);
    showNextValue(layout, n, next);
    ++n;
  }
}

// Attributes of the evolution panel: the values now, then the next form's
// values at the same level beside them.
void drawEvolutionAttributes(ConfigurableNode* layout, const tables::EquipTableRecord* row,
                             const tables::EquipTableRecord* next, int level) {
  hideAttributeLines(layout);
  if (row) showEquipAttributes(layout, *row, level);
  if (!next) return;
  const std::vector<std::string> formulas = CalculateEquipAttribute(*next);
  const std::vector<int> codes = CalculateEquipDictionary(formulas);
  int n = 1;
  for (size_t j = 0; j < formulas.size() && j < codes.size() && j < kAttributeLines; ++j) {
    const int value = CalculateEquipValue(*next, level, formulas[j]);
    if (value == 0) continue;
    if (n > kAttributeLines) break;
    showNextValue(layout, n, value);
    ++n;
  }
}

// The materials an evolution takes, at most two, each with the count held
// against the count needed; a tap opens the material's redirect.
int drawMaterials(ConfigurableNode* layout, const tables::EquipTableRecord* row) {
  engine::Node* nodes[kMaterialNodes] = {findControlIn(layout, "costFraNode1"), findControlIn(layout, "costFraNode2")};
  for (engine::Node* node : nodes)
    if (node) node->removeAllChildren();
  int shown = 0;
  engine::LabelTTF* style = labelIn(layout, "ownIconTxt");
  for (int g = 0; row && g < 4 && shown < kMaterialNodes; ++g) {
    const auto& need = row->EvoReq[g];
    if (need.UpgradeReqItemId == kNoItem) continue;
    // The frame is counted before it is checked, so the result tells how many materials were met,
    // even if the layout lacks a frame for one. The caller needs zero to mean that the form takes
    // no material.
    engine::Node* node = nodes[shown++];
    if (!node) continue;
    engine::MenuItemImage* button = createItemBtn(node->getContentSize(), need.UpgradeReqItemId, 2, -1);
    if (!button) continue;
    button->setPosition(engine::Point(node->getContentSize().width / 2, node->getContentSize().height / 2));
    // The tag carries the item id to the shared handler, which has no other link to this material.
    button->setTag(need.UpgradeReqItemId);
    const int item = need.UpgradeReqItemId;
    // The shared handler opens the redirect of the tapped button's tag.
    button->setTarget(GAME_CALLBACKS::shared(), menu_selector(GAME_CALLBACKS::showLackRes));
    engine::Menu* menu = engine::Menu::createWithItem(button);
    menu->setTouchPriority(kMaterialMenuPriority);
    menu->setAnchorPoint(engine::Point(0, 0));
    menu->setPosition(engine::Point(0, 0));
    node->addChild(menu);
    const engine::Size size = button->getContentSize();
    const std::string needed = " / " + formatDictionaryText(kMaterialCountText, {need.UpgradeReqItemCount});
    engine::LabelTTF* total = engine::LabelTTF::create(needed.c_str(), getDefaultFont(), kMaterialFontSize);
    total->setAnchorPoint(engine::Point(1, 0));
    // Both labels are anchored at their right end and laid out from right to left. On a button 100
    // wide the needed part ends at 115; if its text is 40 wide, the held count ends at 75, and the
    // two read as one text such as "3 / 5".
    total->setPosition(engine::Point(size.width + kMaterialCountOffset.x, kMaterialCountOffset.y));
    button->addChild(total);
    const int64_t held = getItemCount(item);
    engine::LabelTTF* count =
        engine::LabelTTF::create(std::to_string(held).c_str(), getDefaultFont(), kMaterialFontSize);
    count->setAnchorPoint(engine::Point(1, 0));
    count->setPosition(engine::Point(total->getPositionX() - total->getContentSize().width, total->getPositionY()));
    // Only the held count is coloured, which is why it is a label of its own.
    if (held < need.UpgradeReqItemCount) count->setColor(kMaterialShortColour);
    button->addChild(count);
    const auto* itemRow = findRow(GameTables::current().items, item);
    engine::LabelTTF* name = engine::LabelTTF::create(itemRow ? itemRow->Name.c_str() : "", getDefaultFont(),
                                                      style ? style->getFontSize() : kMaterialFontSize);
    if (style) name->setColor(style->getColor());
    name->setScale(kMaterialNameScale);
    name->setAnchorPoint(engine::Point(0.5f, 1));
    name->setPosition(engine::Point(size.width / 2, 0));
    button->addChild(name);
  }
  return shown;
}

// Without a material the materials' frame goes and the two frames below
// move up into its place.
void collapseMaterialFrames(ConfigurableNode* layout) {
  engine::Node* bg4 = findControlIn(layout, "littlebg4");
  engine::Node* bg5 = findControlIn(layout, "littlebg5");
  engine::Node* bg6 = findControlIn(layout, "littlebg6");
  if (!bg4) return;
  bg4->setVisible(false);
  // The second frame takes the hidden frame's top edge first, because the third is then hung from
  // the second one's new bottom edge.
  if (bg5) Layout(bg5, kAnchorTop, bg4, kAnchorTop, engine::Point(0, 0), false);
  if (bg5 && bg6) Layout(bg6, kAnchorTop, bg5, kAnchorBottom, engine::Point(0, 0), false);
}

// Guide `type` at the panel's step moves on with an arrow at `target`.
void panelGuideStep(int type, engine::Node* target) {
  GuideService* guide = areaLinks().guide();
  const GuideDate& running = guide->getCurGuideDate();
  // A guide of another type or at another step is left alone, as is one whose target button the
  // layout lacks.
  if (running.guideType != type || running.step != kGuideStepPanel || !target) return;
  GuideDate next = guideArrowStep(running, target, engine::Point(-1, 0));
  next.step = kGuideStepPanel + 1;
  guide->GuideReset(runningScene(), target, next, true);
}

// After the panel's operation was tapped: the guide's step ends, and the
// guide is over.
void panelGuideDone(int type) {
  GuideService* guide = areaLinks().guide();
  const GuideDate& running = guide->getCurGuideDate();
  if (running.guideType == type && running.step == kGuideStepPanel + 1) guide->GuideEnd();
  // The guide is marked finished on any call, even when it was not the one running; only GuideEnd
  // depends on the current step.
  guide->SetGuideFinish(type);
}

void addBackdrop(engine::Node* parent, int tag) {
  engine::Scene* running = runningScene();
  if (!running || !parent) return;
  if (engine::Sprite* backdrop = blur(running, 1)) {
    backdrop->setColor(kBackdropTint);
    const engine::Size size = parent->getContentSize();
    backdrop->setPosition(engine::Point(size.width / 2, size.height / 2));
    // The negative order puts the picture behind the parent's other children, and the tag lets a
    // caller find it again for removal.
    parent->addChild(backdrop, -1, tag);
  }
}

ConfigurableNode* centredLayout(engine::Layer* panel, const char* file) {
  const engine::Size size = panel->getContentSize();
  ConfigurableNode* layout = ConfigurableNode::create(size, file, nullptr);
  // A null result makes the calling panel's init fail, so later code can rely on m_pLayout.
  if (!layout) return nullptr;
  layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  layout->setPosition(engine::Point(size.width / 2, size.height / 2));
  panel->addChild(layout);
  return layout;
}

}  // namespace

void refreshUserInfoFromServer() {
  Global* global = Global::sharedGlobal();
  if (!global) return;
  // The mask is reset before the cached info is asked for. The lineup is refreshed only on an
  // ERR_OK reply, so a failed one leaves it as drawn.
  global->resetNetMask(DataContract::MASK_USER_INFO);
  global->GetCachedUserInfo(0, [](const DataContract::UserInfoMsg& reply) {
    if (reply.error() == DataContract::ERR_OK) areaLinks().refreshLineup();
  });
}

// -- EquipEnhanceLayer

EquipEnhanceLayer* EquipEnhanceLayer::create(const DataContract::EquipmentInfo& equipment,
                                             const DataContract::CreatureBaseInfo*, bool withBackdrop,
                                             bool withFlyOut) {
  return engine::createAutoreleasedWith<EquipEnhanceLayer>(
      [&](EquipEnhanceLayer* panel) { return panel->init(equipment, withBackdrop, withFlyOut); });
}

bool EquipEnhanceLayer::init(const DataContract::EquipmentInfo& equipment, bool withBackdrop, bool withFlyOut) {
  if (!engine::Layer::init()) return false;
  // The panel changes this copy only; the rest of the game sees a new level through
  // updataEquipListInfo.
  m_equipment.CopyFrom(equipment);
  m_bFlyOut = withFlyOut;
  // The backdrop hangs on the scene, not on the panel, so it does not go away with the panel and
  // onExit has to remove it by its tag.
  if (withBackdrop) addBackdrop(runningScene(), kBackdropTag);
  BlockingLayerHelper::addTemporaryBlockingLayer();
  m_pLayout = centredLayout(this, kEnhanceLayout);
  if (!m_pLayout) return false;
  bindItemTap(m_pLayout->findControl<engine::MenuItem>("closeItem"), this, &EquipEnhanceLayer::onClose);
  m_pOnce = m_pLayout->findControl<engine::MenuItem>("powerOne");
  m_pAuto = m_pLayout->findControl<engine::MenuItem>("powerAuto");
  // Both buttons share one handler, which tells them apart by these tags.
  if (m_pOnce) m_pOnce->setTag(kOnceTag);
  if (m_pAuto) m_pAuto->setTag(kAutoTag);
  bindItemTap(m_pOnce, this, &EquipEnhanceLayer::onEnhanceEquip);
  bindItemTap(m_pAuto, this, &EquipEnhanceLayer::onEnhanceEquip);
  redraw();
  panelGuideStep(kEnhanceGuide, m_pOnce);
  return true;
}

void EquipEnhanceLayer::onEnter() {
  engine::Layer::onEnter();
  if (m_bFlyOut) runFlyOutAction(m_pLayout, 0, nullptr);
}

void EquipEnhanceLayer::onExit() {
  if (engine::Scene* running = runningScene()) running->removeChildByTag(kBackdropTag);
  // Settling the run here covers every way the panel can leave the scene, not only the close
  // button.
  finilizeEquipEnhance();
  engine::Layer::onExit();
}

bool EquipEnhanceLayer::itemsEnabled() const {
  return m_pOnce && m_pAuto && m_pOnce->isEnabled() && m_pAuto->isEnabled();
}

void EquipEnhanceLayer::enableItems(bool enabled) {
  if (m_pOnce) m_pOnce->setEnabled(enabled);
  if (m_pAuto) m_pAuto->setEnabled(enabled);
}

void EquipEnhanceLayer::redraw() {
  drawEquipHeader(m_pLayout, m_equipment);
  setText(m_pLayout, "equiptLvNum0", std::to_string(m_equipment.level()));
  setText(m_pLayout, "equiptLvNum1", std::to_string(m_equipment.level() + 1));
  engine::Node* arrow = findControlIn(m_pLayout, "arrow0");
  // The second number is placed from the arrow, so the arrow has to be in place first.
  besideRight(arrow, findControlIn(m_pLayout, "equiptLvNum0"), 10);
  besideRight(findControlIn(m_pLayout, "equiptLvNum1"), arrow, 5);
  const auto* row = rowOf(m_equipment);
  drawEnhanceAttributes(m_pLayout, row, static_cast<int>(m_equipment.level()));
  // The cost belongs to the step from the current level; a piece without a table row shows 0.
  drawCost(m_pLayout, row ? equipProvidedMoney(*row, static_cast<int>(m_equipment.level())) : 0);
  updateEquipTalentEvo(m_pLayout, m_equipment);
  drawGemSockets(m_pLayout, m_equipment, false, nullptr);
  m_pLayout->refresh();
}

void EquipEnhanceLayer::onEnhanceEquip(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  // The buttons are disabled before the call because EnhanceEquip may enable them again before it
  // returns, for instance at a cap. In the other order they would stay disabled.
  enableItems(false);
  EnhanceEquip(item->getTag() == kAutoTag);
  panelGuideDone(kEnhanceGuide);
}

// Merges one server step into the panel's piece and the shared list, and returns the levels
// gained. The old level must be read before the merge: going from 12 to 15 returns 3.
int EquipEnhanceLayer::applyStep(const DataContract::EquipmentInfo& step) {
  const int before = static_cast<int>(m_equipment.level());
  stuffEquipmentInfo(m_equipment, step);
  updataEquipListInfo(static_cast<int>(m_equipment.id()), m_equipment);
  return static_cast<int>(m_equipment.level()) - before;
}

void EquipEnhanceLayer::animate(int levels) {
  // A step that gained no level has nothing to show: the panel goes on at
  // once, enabling the items again or playing the next step.
  if (levels <= 0) {
    EnhanceSuccess();
    return;
  }
  engine::Node* frame = findControlIn(m_pLayout, "equiptFrame");
  const engine::Size size = frame ? frame->getContentSize() : engine::Size(0, 0);
  // The piece already has its new level, so the icon is made with the old one: level 15 after a
  // gain of 3 starts at 12.
  engine::Node* icon = createEquipIconBtn(size, static_cast<int>(m_equipment.typeid_()),
                                          static_cast<int>(m_equipment.level()) - levels, kIconFlags);
  engine::NodeHandle<EquipEnhanceLayer> self(this);
  engine::Node* anim = areaLinks().evolutionAnim(icon, levels, [self] {
    if (EquipEnhanceLayer* panel = self.alive()) panel->EnhanceSuccess();
  });
  // Without an animation nothing would call back later, so the panel goes on directly; otherwise
  // its buttons would stay disabled.
  if (anim)
    addChild(anim);
  else
    EnhanceSuccess();
}

// Plays the next stored step of an automatic run, or asks the server when none is left. With a
// reply of three steps, the callback applies step 0 and sets m_nNextStep to 1, and two further
// calls apply steps 1 and 2. The index is then 3, no longer below the size, so another automatic
// tap sends a new request.
void EquipEnhanceLayer::EnhanceEquip(bool autoRun) {
  const auto* row = rowOf(m_equipment);
  const int cost = row ? equipProvidedMoney(*row, static_cast<int>(m_equipment.level())) : 0;
  const bool replay = autoRun && m_nNextStep != -1 && m_nNextStep < m_steps.equips_size();
  const uint32_t heroLevel = CGamePlay::getInstance()->m_userInfo.heroinfo().level();
  switch (equiprules::enhanceStop(m_equipment.level(), heroLevel, heroGold(), cost)) {
    case equiprules::EnhanceStop::kConfigCap:
      HintBox::show(dictionaryText(kConfigCapText), false, false);
      enableItems(true);
      return;
    case equiprules::EnhanceStop::kHeroCap:
      HintBox::show(dictionaryText(kHeroCapText), false, false);
      enableItems(true);
      return;
    case equiprules::EnhanceStop::kGold:
      // A stored step was paid for on the server already.
      if (replay) break;
      // The hint is the fallback for when the dialog reports that it did not open.
      if (!LackResDialog::Show(kGoldObject, true)) HintBox::show(dictionaryText(kNoGoldText), false, false);
      enableItems(true);
      return;
    case equiprules::EnhanceStop::kNone: break;
  }
  m_bAuto = autoRun;
  if (replay) {
    const int levels = applyStep(m_steps.equips(m_nNextStep));
    // The flag is cleared at the last step before animate runs, because animate may call
    // EnhanceSuccess at once, and that reads the flag to decide whether to go on.
    if (++m_nNextStep >= m_steps.equips_size()) m_bAuto = false;
    // The cost was worked out before applyStep raised the level, so it is the price of the step
    // just played.
    CGamePlay::getInstance()->setuseInfoAttribute(DataContract::Gold, equiprules::goldAfter(heroGold(), cost));
    if (Global* global = Global::sharedGlobal()) global->resetNetMask(DataContract::MASK_BAG_INFO);
    animate(levels);
    return;
  }
  MyServerProxy* server = Global::serverProxy();
  if (!server) {
    enableItems(true);
    return;
  }
  // Only the first step is charged with this sum; the later steps of an automatic run take their
  // cost off as they are played.
  const int goldLeft = equiprules::goldAfter(heroGold(), cost);
  engine::NodeHandle<EquipEnhanceLayer> self(this);
  // The id is captured by value so that the callback can still update the list after the panel has
  // gone.
  const uint64_t id = m_equipment.id();
  server->UpgradeEquip(
      id, autoRun,
      [self, goldLeft, autoRun, id](const DataContract::EquipmentInfoMsg& reply) {
        EquipEnhanceLayer* panel = self.alive();
        if (reply.error() != DataContract::ERR_OK) {
          HintBox::show(errorString(reply.error(), true), false, false);
          if (panel) panel->enableItems(true);
          return;
        }
        // A successful reply without a step leaves the piece and the gold as they were.
        if (reply.equips_size() == 0) {
          if (panel) panel->enableItems(true);
          return;
        }
        CGamePlay::getInstance()->setuseInfoAttribute(DataContract::Gold, goldLeft);
        if (Global* global = Global::sharedGlobal()) global->resetNetMask(DataContract::MASK_BAG_INFO);
        if (!panel) {
          // The panel went: the equipment list still takes the last step.
          DataContract::EquipmentInfo last = reply.equips(reply.equips_size() - 1);
          // The list entry is written under the id that was requested, whatever id the step
          // carries.
          last.set_id(id);
          updataEquipListInfo(static_cast<int>(id), last);
          return;
        }
        const int levels = panel->applyStep(reply.equips(0));
        if (autoRun) {
          panel->m_steps = reply;
          // Step 0 has just been applied, so the replay begins at index 1.
          panel->m_nNextStep = 1;
          // A run of one step is over with it.
          if (panel->m_nNextStep >= reply.equips_size()) panel->m_bAuto = false;
        }
        // The sound belongs to the reply's first step; steps replayed through EnhanceEquip do not
        // pass here again.
        const int sound = equiprules::enhanceSound(levels);
        if (sound != equiprules::kNoSound) playSoundEffect(sound, false);
        panel->animate(levels);
      },
      [] { return false; });
}

// Continues an automatic run or hands the buttons back. When a step gains no level this is called
// from within EnhanceEquip, but the chain ends because every replayed step advances m_nNextStep
// and the last one clears m_bAuto.
void EquipEnhanceLayer::EnhanceSuccess() {
  redraw();
  if (m_bAuto)
    EnhanceEquip(true);
  else
    enableItems(true);
}

void EquipEnhanceLayer::finilizeEquipEnhance() {
  // Leaving in the middle of a run skips to its end: with five steps of which two were played, the
  // step at index 4 is applied directly. Clearing the steps and the flag keeps a second call from
  // applying it again.
  if (m_bAuto && m_steps.equips_size() > 0) {
    applyStep(m_steps.equips(m_steps.equips_size() - 1));
    m_steps.Clear();
    m_nNextStep = -1;
    m_bAuto = false;
  }
  refreshUserInfoFromServer();
  areaLinks().reloadEquipmentList();
}

void EquipEnhanceLayer::onClose(engine::Object*) {
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  // Removal leads to onExit, where a pending run is settled and the equipment list reloaded.
  removeFromParent();
}

// -- EquipEvolutionLayer

EquipEvolutionLayer* EquipEvolutionLayer::create(const DataContract::EquipmentInfo& equipment,
                                                 const DataContract::CreatureBaseInfo*, bool withBackdrop,
                                                 bool withFlyOut) {
  return engine::createAutoreleasedWith<EquipEvolutionLayer>(
      [&](EquipEvolutionLayer* panel) { return panel->init(equipment, withBackdrop, withFlyOut); });
}

bool EquipEvolutionLayer::init(const DataContract::EquipmentInfo& equipment, bool withBackdrop, bool withFlyOut) {
  if (!engine::Layer::init()) return false;
  m_equipment.CopyFrom(equipment);
  m_bFlyOut = withFlyOut;
  // This backdrop is a child of the panel and goes with it, so the class needs no removal by tag.
  if (withBackdrop) addBackdrop(this, -1);
  BlockingLayerHelper::addTemporaryBlockingLayer();
  m_pLayout = centredLayout(this, kEvolutionLayout);
  if (!m_pLayout) return false;
  bindItemTap(m_pLayout->findControl<engine::MenuItem>("closeItem"), this, &EquipEvolutionLayer::onClose);
  m_pConfirm = m_pLayout->findControl<engine::MenuItem>("confirmEvo");
  bindItemTap(m_pConfirm, this, &EquipEvolutionLayer::onEvo);
  redraw();
  panelGuideStep(kEvolveGuide, m_pConfirm);
  return true;
}

void EquipEvolutionLayer::onEnter() {
  engine::Layer::onEnter();
  if (m_bFlyOut) runFlyOutAction(m_pLayout, 0, nullptr);
}

void EquipEvolutionLayer::redraw() {
  drawEquipHeader(m_pLayout, m_equipment);
  setText(m_pLayout, "equiptLvNum", std::to_string(m_equipment.level()));
  const auto* row = rowOf(m_equipment);
  // Null covers three cases: the piece has no row, it is in its last form, or the next id has no
  // row. The panel then shows only the current form.
  const auto* next = row && row->NextId != kNoNextForm ? findRow(GameTables::current().equips, row->NextId) : nullptr;
  for (const char* name : {"evoTimes1", "arrowEvoTimes"})
    if (engine::Node* node = findControlIn(m_pLayout, name)) node->setVisible(next != nullptr);
  if (next) {
    engine::Node* arrow = findControlIn(m_pLayout, "arrowEvoTimes");
    besideRight(arrow, findControlIn(m_pLayout, "evoTimes0"), 5);
    besideRight(findControlIn(m_pLayout, "evoTimes1"), arrow, 5);
    setText(m_pLayout, "evoTimes1", formatText("+%d", {next->EvolutionTimes}));
  }
  drawEvolutionAttributes(m_pLayout, row, next, static_cast<int>(m_equipment.level()));
  // A stored cost of -1 means none and is drawn as 0.
  const int cost = row && row->UpgradeCost != kNoCost ? row->UpgradeCost : 0;
  drawCost(m_pLayout, cost);
  const int materials = drawMaterials(m_pLayout, row);
  drawGemSockets(m_pLayout, m_equipment, false, nullptr);
  updateEquipTalentEvo(m_pLayout, m_equipment);
  // The labels were laid out empty: beside-placed ones follow their texts.
  m_pLayout->refresh();
  if (materials == 0) collapseMaterialFrames(m_pLayout);
}

// Checks the next form and the materials before anything is sent. The first material that falls
// short opens its dialog and ends the tap, so the button stays enabled and the player can try
// again.
void EquipEvolutionLayer::onEvo(engine::Object*) {
  const auto* row = rowOf(m_equipment);
  if (!row || row->NextId == kNoNextForm) {
    HintBox::show(dictionaryText(kLastFormText), false, false);
    return;
  }
  for (const auto& need : row->EvoReq) {
    if (need.UpgradeReqItemId == kNoItem) continue;
    if (getItemCount(need.UpgradeReqItemId) < need.UpgradeReqItemCount) {
      LackResDialog::Show(need.UpgradeReqItemId, true);
      return;
    }
  }
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  // Keeps a second tap from sending another request while this one is open. Each reply path that
  // finds the panel alive enables the button again, the successful one through EvolutionSuccess.
  if (m_pConfirm) m_pConfirm->setEnabled(false);
  const int oldTimes = row->EvolutionTimes;
  // Copied by value because the reply has to take off what this form required, and by then the
  // panel may be gone. A need of 5 pieces of item 70 is kept as the pair (70, 5).
  std::vector<std::pair<int, int>> materials;
  for (const auto& need : row->EvoReq)
    if (need.UpgradeReqItemId != kNoItem) materials.emplace_back(need.UpgradeReqItemId, need.UpgradeReqItemCount);
  engine::NodeHandle<EquipEvolutionLayer> self(this);
  const uint64_t id = m_equipment.id();
  server->EvolveEquip(
      id,
      [self, oldTimes, materials, id](const DataContract::EquipmentInfoMsg& reply) {
        EquipEvolutionLayer* panel = self.alive();
        if (reply.error() != DataContract::ERR_OK) {
          HintBox::show(errorString(reply.error(), true), false, false);
          if (panel && panel->m_pConfirm) panel->m_pConfirm->setEnabled(true);
          return;
        }
        // The materials are taken off before the panel is looked at, so the counts stay right when
        // it was closed during the request.
        for (const auto& [item, count] : materials) changeItemCount(item, -count);
        if (reply.equips_size() == 0) {
          if (panel && panel->m_pConfirm) panel->m_pConfirm->setEnabled(true);
          return;
        }
        DataContract::EquipmentInfo evolved;
        // The reply is merged over the panel's current piece; with the panel gone, the merge
        // starts from an empty one.
        if (panel) evolved = panel->m_equipment;
        stuffEquipmentInfo(evolved, reply.equips(0));
        evolved.set_id(id);
        updataEquipListInfo(static_cast<int>(id), evolved);
        refreshUserInfoFromServer();
        if (!panel) return;
        panel->m_equipment = evolved;
        const auto* now = rowOf(evolved);
        engine::Node* anim = nullptr;
        // The animation plays only when the new form has more evolutions than the one the request
        // started from.
        if (now && now->EvolutionTimes > oldTimes) {
          engine::Node* icon = createEquipIcon(kEvolvedIconSize, static_cast<int>(evolved.typeid_()),
                                               static_cast<int>(evolved.level()), kIconFlags);
          anim = areaLinks().evolutionAnim(icon, 0, [self] {
            if (EquipEvolutionLayer* p = self.alive()) p->EvolutionSuccess();
          });
        }
        // Without an animation the panel shows the new form at once and
        // can evolve again.
        if (anim)
          panel->addChild(anim);
        else
          panel->EvolutionSuccess();
      },
      [] { return false; });
  // Reached only once a request was sent; the early returns above leave the guide where it was.
  panelGuideDone(kEvolveGuide);
}

void EquipEvolutionLayer::EvolutionSuccess() {
  redraw();
  if (m_pConfirm) m_pConfirm->setEnabled(true);
}

void EquipEvolutionLayer::onClose(engine::Object*) {
  // This panel has no onExit of its own, so the list is reloaded here, before the panel is
  // removed.
  areaLinks().reloadEquipmentList();
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  removeFromParent();
}
