// The equipment screen (screen 1044, the layer under tag 103 of its scene):
// three tabs on the side menu panel, the sorted equipment list, equipment
// decomposition and the equipment fragment exchange (other areas' pages,
// opened through the navigator), with the red point of the fragment tab;
// and EquipTabLayer, the equipment panel the lineup opens over itself for a
// worn piece: the property, enhancement and evolution tabs and the way to
// change the piece in its slot (the pick list).
//
// Both are engine layers alive until they are removed. EquipTabLayer shows
// the entry of the creature's Equip list for the piece's slot: it finds the
// creature in CGamePlay's user info again (the hero, or the lineup pet with
// its Id) each time it draws, so a change made in the pick list shows the
// piece put on; only a creature the user info does not hold (or one without
// an Id) is shown from the copy taken at creation. `instance` names the panel that exists. The
// scene's temporary touch blocker belongs to the scene: the panel puts it
// up and takes it down. Game thread only.
#pragma once

#include "DataContract1.pb.h"
#include "node/Layer.h"
#include "node/Scene.h"

class ConfigurableNode;
namespace engine {
class MenuItemImage;
class MenuItem;
}  // namespace engine

class EquipLayer : public engine::Layer {
public:
  enum EquipMenu_Type { kEquipList = 0, kDecompose = 1, kFragment = 2 };
  static constexpr int kScreenNumber = 1044;
  static constexpr int kSceneTag = 103;

  static engine::Scene* scene(int tab);
  static EquipLayer* create(int tab);
  bool init(int tab);
  void onEnter() override;
  void keyBackClicked() override;

  void AddChildLayer();
  void AddMenu();
  void OnMenuItem(engine::Object* sender);
  void MenuItemRefresh();
  void refreshRedPoint();

  int currentTab() const { return m_nTab; }
  engine::Node* content() const { return m_pContent; }
  engine::Node* menuPanel() const { return m_pMenuPanel; }
  engine::MenuItemImage* tabItem(int tab) const;

private:
  void guideAfterMenu();

  int m_nTab = kEquipList;
  engine::Node* m_pMenuPanel = nullptr;    // a child while shown
  engine::Node* m_pContent = nullptr;      // a child
  engine::MenuItemImage* m_pTabs[3] = {};  // in the menu panel
};

class EquipTabLayer : public engine::Layer {
public:
  // The tabs of the panel.
  enum Tab { kProperty = 0, kEnhance = 1, kEvolution = 2 };
  static constexpr int kInsidePanelView = 2;

  static EquipTabLayer* create(const DataContract::EquipmentInfo& equipment,
                               const DataContract::CreatureBaseInfo* creature, int viewType, engine::Node* source);
  ~EquipTabLayer() override;
  bool init(const DataContract::EquipmentInfo& equipment, const DataContract::CreatureBaseInfo* creature, int viewType,
            engine::Node* source);
  void onEnter() override;
  void onExit() override;

  // The hub tip the lineup came with (7 to 10 the enhancement tab, 11 to 14
  // the evolution tab, by slot).
  static constexpr int kFirstEnhanceTip = 7;
  static constexpr int kLastEnhanceTip = 10;
  static constexpr int kFirstEvolveTip = 11;
  static constexpr int kLastEvolveTip = 14;
  void startTipGyude(int tip) { m_nTip = tip; }
  // After the entrance: the tip's pointer flies from the hub tip start
  // point to the tab the tip names and circles it.
  void startTipCheckCallBack();
  void onShowPropertyEquipTab(engine::Object* sender);
  void onEnhanceEquipTab(engine::Object* sender);
  void onEvoEquipTab(engine::Object* sender);
  void onChangeEquip(engine::Object* sender);
  void onClose(engine::Object* sender);
  // A change made in the pick list: the blocker again and the property tab.
  void changeEquipFinished();

  static EquipTabLayer* instance;

  int shownTab() const { return m_nShownTab; }
  int tip() const { return m_nTip; }
  engine::Node* tipParticle() const { return m_pTipParticle; }
  engine::Node* tabContent() const;
  ConfigurableNode* panel() const { return m_pPanel; }
  // The piece shown now and its wearer as the user info holds it (null
  // without a creature).
  const DataContract::EquipmentInfo& equipment() const { return m_equipment; }
  const DataContract::CreatureBaseInfo* creature() const;
  int m_nChangesFinished = 0;

private:
  // Shows `layer` (whose layout is `tabLayout`) as tab `tab`.
  void showTab(int tab, engine::Node* layer, ConfigurableNode* tabLayout);
  void addEquipInfoLayer();
  void syncEquipment();
  void guideAfterPropertyTab();
  void removeTipParticle();

  DataContract::EquipmentInfo m_equipment;    // the slot's entry as last drawn
  DataContract::CreatureBaseInfo m_creature;  // as given; found again by its Id
  bool m_bHasCreature = false;
  int m_nSlot = -1;  // the slot of the piece given, -1 when the creature does not wear it
  int m_nViewType = kInsidePanelView;
  int m_nTip = -1;
  engine::Node* m_pTipParticle = nullptr;  // a child while shown
  int m_nShownTab = -1;
  ConfigurableNode* m_pPanel = nullptr;  // a child
};
