// The information panel of one piece of equipment (EquipInfoLayer) and the
// gem list beside it (GemMountLayer). The panel shows the piece's type, icon,
// name, stage, aptitude, level, attributes, gem sockets, talents, the bonds
// it gives to pets and to the hero, and where its fragments are exchanged.
// Tapping a socket opens the gem list; choosing a gem there mounts it in the
// first free socket, tapping a filled socket while the list is open takes
// its gem out again (both the Game call StudDiamond).
//
// The panel keeps its own copy of the piece and of the creature wearing it;
// a mounted or removed gem goes into that copy and into CGamePlay's
// equipment list, and the user info is read again from the server. Both are
// engine layers alive until they are removed; a reply that comes after the
// panel went still mirrors the gem into the equipment list. The gem list
// lives inside the panel and `GemMountLayer::instance` names the one on the
// stage. The drawing routines are shared with the enhancement and evolution
// panels. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "ConfigurableDataSource.h"
#include "DataContract1.pb.h"
#include "Global.h"

class ConfigurableNode;
namespace tables {
struct EquipTableRecord;
}
class EquipInfoLayer;
namespace engine {
class FiniteTimeAction;
class Menu;
class MenuItem;
}  // namespace engine

// How a piece is shown (the panels pass it on).
enum ViewEquipInfoType {
  kViewEquipPlain = 0,
  kViewEquipInsidePanel = 2,  // the change button shows, sockets can be tapped
  kViewEquipGemMounting = 3,  // opened for mounting gems: sockets can be tapped
};

// The type title ("equiptTitle"), icon ("equiptFrame"), name, evolution
// stage ("evoTimes0") and aptitude ("equiptZishu") of the piece.
void drawEquipHeader(ConfigurableNode* layout, const DataContract::EquipmentInfo& piece);
// Draws the piece into an information layout: title, icon, name, stage,
// aptitude, level, attributes, gem sockets (tappable for the types that
// allow it when `owner` is given), the change button, the fragment hint and
// the talents.
void updateEquipInfoNode(ConfigurableNode* layout, const DataContract::EquipmentInfo& equipment,
                         const DataContract::CreatureBaseInfo* creature, int viewType, EquipInfoLayer* owner);
// The attribute lines "attributeTitle<n>" and "attribute<n>" (n from 1, at
// most kEquipAttributeLines) filled with the row's non-zero attributes at
// `level`, in formula order, and shown; lines past them are left as they
// are. Returns the number filled.
constexpr int kEquipAttributeLines = 4;
int showEquipAttributes(ConfigurableNode* layout, const tables::EquipTableRecord& row, int level);
// The talent block of the piece's row (three lines at most).
void updateEquipTalentEvo(ConfigurableNode* layout, const DataContract::EquipmentInfo& equipment);
// The gem sockets alone: "noJewNode" for a piece without any, else a gem
// button per socket in "jewNodeMenu" with the gem's effects under it;
// `owner` (may be null) handles the taps when `enabled`.
void drawGemSockets(ConfigurableNode* layout, const DataContract::EquipmentInfo& equipment, bool enabled,
                    EquipInfoLayer* owner);

class EquipInfoLayer : public DefaultConfigurableDataSource {
public:
  // The backdrop on the running scene.
  static constexpr int kBackdropTag = 9090;
  // The bond rows' list in the layout.
  static constexpr const char* kBondList = "compositionTableView";

  // Null when the layout cannot be built. `creature` (may be null) is
  // copied; `source` (may be null) is the node the panel zooms in from.
  static EquipInfoLayer* create(const DataContract::EquipmentInfo& equipment,
                                const DataContract::CreatureBaseInfo* creature, int viewType, bool withBackdrop,
                                engine::Node* source, bool withFlyOut);
  void onEnter() override;
  void onExit() override;

  // A socket tapped (or none: open the gem list): opens the gem list when
  // it is not open, else takes the socket's gem out.
  void onMountGem(engine::Object* sender);
  // The action that opens the gem list (onMountGem with no socket).
  engine::FiniteTimeAction* mountGemAction();
  // A gem row chosen in the gem list (the table cell, tagged with the gem).
  void onGemSelected(engine::Object* cell);
  void updateInfoAfterMountGemCallBack();
  void updateInfoAfterUnMountGemCallBack();
  void onClose(engine::Object* sender);

  engine::Size cellSizeForTable(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;

  ConfigurableNode* layout() const { return m_pLayout; }
  const std::vector<EquipCompostion>& bonds() const { return m_bonds; }
  bool busy() const { return m_bBusy; }
  // The gem list while it is open in this panel; null otherwise.
  class GemMountLayer* gemList() const;

  DataContract::EquipmentInfo m_equipment;  // the panel's own copy
  int m_nViewType = 1;

private:
  bool init(const DataContract::EquipmentInfo& equipment, const DataContract::CreatureBaseInfo* creature, int viewType,
            bool withBackdrop, engine::Node* source, bool withFlyOut);
  void buildBonds();
  void redraw();
  // The gem in `socket` changed to `gem` (-1: taken out): the copy and the
  // equipment list take it.
  void setSocket(int socket, int gem);
  void guideAfterBuild();
  void guideAfterOpeningGemList();

  ConfigurableNode* m_pLayout = nullptr;  // a child
  bool m_bHasCreature = false;
  DataContract::CreatureBaseInfo m_creature;
  std::vector<EquipCompostion> m_bonds;
  int m_nPendingSocket = -1;
  bool m_bFlyOut = false;
  bool m_bBusy = false;
  bool m_bObservesGems = false;
};

class GemMountLayer : public DefaultConfigurableDataSource {
public:
  struct MountInfo {
    int bagIndex;  // the entry of CGamePlay's bag list
    bool canMount;
  };
  // The gem list's table in its layout.
  static constexpr const char* kGemList = "gemListTableView";

  // Null when the layout cannot be built.
  static GemMountLayer* create(const engine::Size& size, const DataContract::EquipmentInfo& equipment);
  void onEnter() override;
  void onExit() override;

  // Reads the gems held again, sorts them and reloads the table.
  void refresh();
  // "gem_mount_event": a gem was mounted or taken out, or the bag changed.
  void HandleGmMountEvent(engine::Object* sender);
  // "(" + the equipment types a gem fits joined by "/" + ")"; empty when
  // it fits none or has no row.
  static std::string GemCanMountPosition(int gemId);

  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  void tableCellTouched(const std::string& name, engine::TableView* view, engine::TableViewCell* cell) override;
  void onCompose(engine::Object* sender);
  void onBuyGem(engine::Object* sender);

  const std::vector<MountInfo>& rows() const { return m_rows; }
  ConfigurableNode* layout() const { return m_pLayout; }
  // Keeps the piece the list offers gems for up to date.
  void setEquipment(const DataContract::EquipmentInfo& equipment) { m_equipment.CopyFrom(equipment); }

  // The gem list on the stage; null when none.
  static GemMountLayer* instance;

private:
  bool init(const engine::Size& size, const DataContract::EquipmentInfo& equipment);

  ConfigurableNode* m_pLayout = nullptr;  // a child
  DataContract::EquipmentInfo m_equipment;
  std::vector<MountInfo> m_rows;
};
