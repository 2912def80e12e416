#include "EquipUpgradeLayers.h"

#include <string>

#include "AreaLinks.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "EquipRules.h"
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
constexpr int kTypeTitles[] = {2209, 2210, 2211, 2212};

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

const tables::EquipTableRecord* rowOf(const DataContract::EquipmentInfo& piece) {
  return findRow(GameTables::current().equips, static_cast<int>(piece.typeid_()));
}

int heroGold() { return CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Gold); }

void setText(ConfigurableNode* layout, const char* name, const std::string& text) {
  if (auto* label = findControlIn<engine::LabelTTF>(layout, name)) label->setString(text.c_str());
}

// What both panels show of the piece: the type title, the icon, the name,
// the evolution stage, the aptitude.
void drawPiece(ConfigurableNode* layout, const DataContract::EquipmentInfo& piece) {
  const auto* row = rowOf(piece);
  const int type = row ? row->EquipType : 1;
  setText(layout, "equiptTitle", dictionaryText(kTypeTitles[type >= 2 && type <= 4 ? type - 1 : 0]));
  if (engine::Node* frame = findControlIn(layout, "equiptFrame")) {
    frame->removeAllChildren();
    if (engine::Node* icon = createEquipIcon(frame->getContentSize(), static_cast<int>(piece.typeid_()),
                                             static_cast<int>(piece.level()), kIconFlags)) {
      icon->setPosition(engine::Point(frame->getContentSize().width / 2, frame->getContentSize().height / 2));
      frame->addChild(icon);
    }
  }
  setText(layout, "equipName", row ? row->Name : std::string());
  setText(layout, "evoTimes0", formatText("+%d", {row ? row->EvolutionTimes : 0}));
  setText(layout, "equiptZishu", std::to_string(row ? row->Aptitude : 0));
}

// The cost with the gold held beside it, the cost in the warning colour
// when the gold does not cover it.
void drawCost(ConfigurableNode* layout, int cost) {
  auto* label = findControlIn<engine::LabelTTF>(layout, "cost");
  const int held = getItemCount(kGoldObject);
  if (label) {
    label->setString(std::to_string(cost).c_str());
    if (held < cost) label->setColor(kShortColour);
  }
  setText(layout, "ownIcon", std::to_string(held));
}

void addBackdrop(engine::Node* parent, int tag) {
  engine::Scene* running = runningScene();
  if (!running || !parent) return;
  if (engine::Sprite* backdrop = blur(running, 1)) {
    backdrop->setColor(kBackdropTint);
    const engine::Size size = parent->getContentSize();
    backdrop->setPosition(engine::Point(size.width / 2, size.height / 2));
    parent->addChild(backdrop, -1, tag);
  }
}

ConfigurableNode* centredLayout(engine::Layer* panel, const char* file) {
  const engine::Size size = panel->getContentSize();
  ConfigurableNode* layout = ConfigurableNode::create(size, file, nullptr);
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
  m_equipment.CopyFrom(equipment);
  m_bFlyOut = withFlyOut;
  if (withBackdrop) addBackdrop(runningScene(), kBackdropTag);
  BlockingLayerHelper::addTemporaryBlockingLayer();
  m_pLayout = centredLayout(this, kEnhanceLayout);
  if (!m_pLayout) return false;
  bindItemTap(m_pLayout->findControl<engine::MenuItem>("closeItem"), this, &EquipEnhanceLayer::onClose);
  m_pOnce = m_pLayout->findControl<engine::MenuItem>("powerOne");
  m_pAuto = m_pLayout->findControl<engine::MenuItem>("powerAuto");
  if (m_pOnce) m_pOnce->setTag(kOnceTag);
  if (m_pAuto) m_pAuto->setTag(kAutoTag);
  bindItemTap(m_pOnce, this, &EquipEnhanceLayer::onEnhanceEquip);
  bindItemTap(m_pAuto, this, &EquipEnhanceLayer::onEnhanceEquip);
  redraw();
  return true;
}

void EquipEnhanceLayer::onEnter() {
  engine::Layer::onEnter();
  if (m_bFlyOut) runFlyOutAction(m_pLayout, 0, nullptr);
}

void EquipEnhanceLayer::onExit() {
  if (engine::Scene* running = runningScene()) running->removeChildByTag(kBackdropTag);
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
  drawPiece(m_pLayout, m_equipment);
  setText(m_pLayout, "equiptLvNum0", std::to_string(m_equipment.level()));
  setText(m_pLayout, "equiptLvNum1", std::to_string(m_equipment.level() + 1));
  const auto* row = rowOf(m_equipment);
  drawCost(m_pLayout, row ? equipProvidedMoney(*row, static_cast<int>(m_equipment.level())) : 0);
}

void EquipEnhanceLayer::onEnhanceEquip(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  enableItems(false);
  EnhanceEquip(item->getTag() == kAutoTag);
}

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
  engine::Node* icon = createEquipIconBtn(size, static_cast<int>(m_equipment.typeid_()),
                                          static_cast<int>(m_equipment.level()) - levels, kIconFlags);
  engine::NodeHandle<EquipEnhanceLayer> self(this);
  engine::Node* anim = areaLinks().evolutionAnim(icon, levels, [self] {
    if (EquipEnhanceLayer* panel = self.alive()) panel->EnhanceSuccess();
  });
  if (anim)
    addChild(anim);
  else
    EnhanceSuccess();
}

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
      if (!LackResDialog::Show(kGoldObject, true)) HintBox::show(dictionaryText(kNoGoldText), false, false);
      enableItems(true);
      return;
    case equiprules::EnhanceStop::kNone: break;
  }
  m_bAuto = autoRun;
  if (replay) {
    const int levels = applyStep(m_steps.equips(m_nNextStep));
    if (++m_nNextStep >= m_steps.equips_size()) m_bAuto = false;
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
  const int goldLeft = equiprules::goldAfter(heroGold(), cost);
  engine::NodeHandle<EquipEnhanceLayer> self(this);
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
        if (reply.equips_size() == 0) {
          if (panel) panel->enableItems(true);
          return;
        }
        CGamePlay::getInstance()->setuseInfoAttribute(DataContract::Gold, goldLeft);
        if (Global* global = Global::sharedGlobal()) global->resetNetMask(DataContract::MASK_BAG_INFO);
        if (!panel) {
          // The panel went: the equipment list still takes the last step.
          DataContract::EquipmentInfo last = reply.equips(reply.equips_size() - 1);
          last.set_id(id);
          updataEquipListInfo(static_cast<int>(id), last);
          return;
        }
        const int levels = panel->applyStep(reply.equips(0));
        if (autoRun) {
          panel->m_steps = reply;
          panel->m_nNextStep = 1;
          // A run of one step is over with it.
          if (panel->m_nNextStep >= reply.equips_size()) panel->m_bAuto = false;
        }
        const int sound = equiprules::enhanceSound(levels);
        if (sound != equiprules::kNoSound) playSoundEffect(sound, false);
        panel->animate(levels);
      },
      [] { return false; });
}

void EquipEnhanceLayer::EnhanceSuccess() {
  redraw();
  if (m_bAuto)
    EnhanceEquip(true);
  else
    enableItems(true);
}

void EquipEnhanceLayer::finilizeEquipEnhance() {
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
  if (withBackdrop) addBackdrop(this, -1);
  BlockingLayerHelper::addTemporaryBlockingLayer();
  m_pLayout = centredLayout(this, kEvolutionLayout);
  if (!m_pLayout) return false;
  bindItemTap(m_pLayout->findControl<engine::MenuItem>("closeItem"), this, &EquipEvolutionLayer::onClose);
  m_pConfirm = m_pLayout->findControl<engine::MenuItem>("confirmEvo");
  bindItemTap(m_pConfirm, this, &EquipEvolutionLayer::onEvo);
  redraw();
  return true;
}

void EquipEvolutionLayer::onEnter() {
  engine::Layer::onEnter();
  if (m_bFlyOut) runFlyOutAction(m_pLayout, 0, nullptr);
}

void EquipEvolutionLayer::redraw() {
  drawPiece(m_pLayout, m_equipment);
  setText(m_pLayout, "equiptLvNum", std::to_string(m_equipment.level()));
  const auto* row = rowOf(m_equipment);
  const auto* next = row && row->NextId != kNoNextForm ? findRow(GameTables::current().equips, row->NextId) : nullptr;
  for (const char* name : {"evoTimes1", "arrowEvoTimes"})
    if (engine::Node* node = findControlIn(m_pLayout, name)) node->setVisible(next != nullptr);
  if (next) setText(m_pLayout, "evoTimes1", formatText("+%d", {next->EvolutionTimes}));
  const int cost = row && row->UpgradeCost != kNoCost ? row->UpgradeCost : 0;
  drawCost(m_pLayout, cost);
}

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
  if (m_pConfirm) m_pConfirm->setEnabled(false);
  const int oldTimes = row->EvolutionTimes;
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
        for (const auto& [item, count] : materials) changeItemCount(item, -count);
        if (reply.equips_size() == 0) {
          if (panel && panel->m_pConfirm) panel->m_pConfirm->setEnabled(true);
          return;
        }
        DataContract::EquipmentInfo evolved;
        if (panel) evolved = panel->m_equipment;
        stuffEquipmentInfo(evolved, reply.equips(0));
        evolved.set_id(id);
        updataEquipListInfo(static_cast<int>(id), evolved);
        refreshUserInfoFromServer();
        if (!panel) return;
        panel->m_equipment = evolved;
        const auto* now = rowOf(evolved);
        engine::Node* anim = nullptr;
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
}

void EquipEvolutionLayer::EvolutionSuccess() {
  redraw();
  if (m_pConfirm) m_pConfirm->setEnabled(true);
}

void EquipEvolutionLayer::onClose(engine::Object*) {
  areaLinks().reloadEquipmentList();
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  removeFromParent();
}
