/*
 * Fills a panel for one piece of equipment and lets the player take gems out of its sockets or put
 * new ones in. Free drawing functions fill a layout from the piece and its table row; the panel
 * reuses them for its first drawing and after each gem change. Tapping a socket first opens a gem
 * list in place of the bonds; after that, tapping a filled socket removes its gem, and picking a
 * row in the list mounts one. List and panel talk through two notifications: the list posts the
 * picked cell, and the panel posts a mount event once the change is drawn, on which the list
 * rebuilds its rows. Gem changes go to the server first, and bag counts and the local copy of the
 * piece change only after a good reply. One busy flag covers mounting and removal from the request
 * until the delayed redraw.
 */
#include "EquipInfoLayer.h"

#include <cstdint>
#include <string>

#include "AreaLinks.h"
#include "BagRules.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "EquipRules.h"
#include "EquipUpgradeLayers.h"
#include "GainItemEffect.h"
#include "GameFormulas.h"
#include "GameTables.h"
#include "HintBox.h"
#include "ItemOptLayer.h"
#include "ItemTaps.h"
#include "Layout.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "Sound.h"
#include "StringUtil.h"
#include "TemplateListView.h"
#include "TextFormat.h"
#include "VisualEffects.h"
#include "VisualHelpers.h"
#include "actions/ActionInstants.h"
#include "actions/ActionComposite.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "render/ShaderCache.h"
#include "sprite/ParticleSystem.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

// Socket i of the socket row's menu carries tag kFirstSocketTag + i.
constexpr int kFirstSocketTag = 0;

constexpr const char* kInfoLayout = "equipLayer/equipInfo.xml";
constexpr const char* kGemLayout = "equipLayer/gemSelect.xml";
// Posted by the gem list with the touched cell as its object; the panel observes it only after it
// has opened a list.
constexpr const char* kGemSelectedEvent = "gem_seleced";
// Posted by the panel after a mount or a removal has been redrawn; the gem list answers by reading
// the bag again.
constexpr const char* kGemMountEvent = "gem_mount_event";
const engine::Color3B kBackdropTint(170, 170, 170);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kGrey(133, 133, 133);
// Indexed by an item's Quality, 0 to 4. The range check in GemMountLayer::tableCellAtIndex must
// change together with the number of entries.
const engine::Color3B kQualityColours[] = {
    {100, 239, 104}, {100, 253, 254}, {233, 106, 248}, {251, 212, 100}, {246, 104, 109}};
// Dictionary ids of the headings for EquipType 1 to 4, in that order.
constexpr int kTypeTitles[] = {2209, 2210, 2211, 2212};
constexpr int kIconFlags = 17;
constexpr int kGemIconFlags = 16;
constexpr int kAttributeLines = kEquipAttributeLines;
constexpr int kTalentLines = 3;
constexpr int kNoTalent = -1;
constexpr float kSocketWidth = 80;
constexpr float kSocketMargin = 20;
constexpr int kGemEffectFontSize = 18;
constexpr float kGemEffectScale = 1.5f;
constexpr float kGemEffectLine = 27;
constexpr float kZoomDuration = 0.2f;
// Used both as the delay given to the gain banner and as the wait between a good reply and the
// redraw.
constexpr float kGemEffectDelay = 0.53f;
constexpr int kLayoutZ = 100;
constexpr int kCellNodeTag = 100;
// Stands in a bond's petId when the bond belongs to the player's hero and not to a pet.
constexpr int kHeroBond = -2;
constexpr int kFirstPetType = 50000;
constexpr int kLastItemId = 19999;
constexpr int kFirstPetId = 50000;
// Also the value written into the local socket after a removal, where the cast to uint32_t turns
// it into 4294967295.
constexpr int kEmptySocketSent = -1;  // objId of a removal
constexpr int kMountSound = 34;
constexpr int kUnmountSound = 35;
// Configuration 7014: "1" switches the equipment talents on.
constexpr int kTalentSwitchConfig = 7014;
// Texts.
constexpr int kBondText = 7156;
constexpr int kFragmentHintText = 7182;
constexpr int kTalentEnabledText = 20013;
constexpr int kSocketLockedText = 11077;
constexpr int kNoFreeSocketText = 7130;
constexpr int kGemDoesNotFitText = 7140;
// Guides.
constexpr int kEvolveGuide = 1011;
constexpr int kGemGuide = 1013;
constexpr const char* kGemParticle = "effect/baoshichai.plist";
constexpr const char* kGemMountedParticle = "effect/baishizhuang.plist";
constexpr const char* kGemParticleTexture = "effect/baoshitexiao.png";

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

// Null when the table has no row for the piece's type, so callers must test the result.
const tables::EquipTableRecord* rowOf(const DataContract::EquipmentInfo& piece) {
  return findRow(GameTables::current().equips, static_cast<int>(piece.typeid_()));
}

engine::LabelTTF* label(ConfigurableNode* layout, const std::string& name) {
  return findControlIn<engine::LabelTTF>(layout, name);
}

// A layout without the named label is skipped silently, so the same drawing code can serve layouts
// that have only some of the controls.
void setText(ConfigurableNode* layout, const std::string& name, const std::string& text) {
  if (engine::LabelTTF* l = label(layout, name)) l->setString(text.c_str());
}

void setShown(ConfigurableNode* layout, const std::string& name, bool shown) {
  if (engine::Node* node = findControlIn(layout, name)) node->setVisible(shown);
}

// In the node's own coordinates, which makes it the right position for a child but not for a
// sibling.
engine::Point centreOf(engine::Node* node) {
  const engine::Size size = node->getContentSize();
  return engine::Point(size.width / 2, size.height / 2);
}

// A particle of `file` playing at the world position of `node`'s centre,
// over the running scene.
void playParticleAt(engine::Node* node, const char* file) {
  // The particle hangs on the scene and not on the node, because a redraw removes the socket items
  // and would cut the effect short. A null node is accepted, as callers pass handles whose node
  // may be gone.
  engine::Scene* running = runningScene();
  if (!node || !running) return;
  engine::ParticleSystemQuad* particle = engine::ParticleSystemQuad::create(file);
  if (!particle) return;
  particle->setTexture(engine::TextureCache::sharedTextureCache()->addImage(kGemParticleTexture));
  particle->setAutoRemoveOnFinish(true);
  particle->setPosition(node->convertToWorldSpace(centreOf(node)));
  running->addChild(particle, GainItemEffect::kZOrder);
}

// The name of an object by its id's range.
std::string objectName(int id) {
  // Ids up to 19999 are looked up as items, ids from 50000 as pets and those between as equipment:
  // 19999 is an item, 20000 a piece, 50000 a pet. An id without a row gives an empty name.
  const GameTables& t = GameTables::current();
  if (id <= kLastItemId) {
    const auto* row = findRow(t.items, id);
    return row ? row->Name : std::string();
  }
  if (id >= kFirstPetId) {
    const auto* row = findRow(t.pets, id);
    return row ? row->Name : std::string();
  }
  const auto* row = findRow(t.equips, id);
  return row ? row->Name : std::string();
}

// Hides the lines first, because showEquipAttributes only turns on the ones it fills. Without
// this, a line from an earlier drawing would stay visible if fewer attributes are non-zero now.
void drawAttributes(ConfigurableNode* layout, const tables::EquipTableRecord* row, int level) {
  for (int n = 1; n <= kAttributeLines; ++n) {
    setShown(layout, "attributeTitle" + std::to_string(n), false);
    setShown(layout, "attribute" + std::to_string(n), false);
  }
  if (row) showEquipAttributes(layout, *row, level);
}

void drawFragmentHint(ConfigurableNode* layout, const DataContract::EquipmentInfo& piece) {
  engine::LabelTTF* hint = label(layout, "fragmentHintTxt");
  const auto& exchanges = GameTables::current().exchanges;
  if (!hint || !exchanges) return;
  // The exchange rows are keyed by their own id, so the piece is found by walking them and
  // comparing ObjectId.
  const int type = static_cast<int>(piece.typeid_());
  for (const auto& [id, row] : exchanges->records) {
    if (row->ObjectId != type) continue;
    const auto& cost = row->ExchangeConfig[0];
    const int count = FromString<int>(cost.Count);
    // A Count of "30" with a positive Id fills text 7182 with 30 and the piece's name. If either
    // number is not positive, the label is left as it is.
    if (cost.Id > 0 && count > 0) {
      hint->setString(formatDictionaryText(kFragmentHintText, {count, objectName(type)}).c_str());
      hint->setVisible(true);
    }
    return;  // the first row of the piece decides
  }
}

}  // namespace

// -- drawing

int showEquipAttributes(ConfigurableNode* layout, const tables::EquipTableRecord& row, int level) {
  // The two lists run in parallel: codes[i] is the dictionary id of the title for formulas[i]. The
  // loop ends at the shorter of them.
  const std::vector<std::string> formulas = CalculateEquipAttribute(row);
  const std::vector<int> codes = CalculateEquipDictionary(formulas);
  int n = 1;
  for (size_t i = 0; i < formulas.size() && i < codes.size() && n <= kEquipAttributeLines; ++i) {
    const int value = CalculateEquipValue(row, level, formulas[i]);
    if (value == 0) continue;
    auto* title = findControlIn<engine::LabelTTF>(layout, "attributeTitle" + std::to_string(n));
    auto* number = findControlIn<engine::LabelTTF>(layout, "attribute" + std::to_string(n));
    // A missing label ends the loop, since later lines would leave a hole; the result counts just
    // the lines written so far.
    if (!title || !number) break;
    title->setString(dictionaryText(codes[i]).c_str());
    number->setString(std::to_string(value).c_str());
    title->setVisible(true);
    number->setVisible(true);
    ++n;
  }
  return n - 1;
}

// Works without a table row too: the heading falls back to type 1, the name becomes empty and the
// two numbers become 0.
void drawEquipHeader(ConfigurableNode* layout, const DataContract::EquipmentInfo& piece) {
  const auto* row = rowOf(piece);
  const int type = row ? row->EquipType : 1;
  // Types 2 to 4 map to indexes 1 to 3 and any other type to 0, so type 3 shows text 2211 while
  // type 7 shows 2209. This keeps an unexpected table value from reading past the array.
  setText(layout, "equiptTitle", dictionaryText(kTypeTitles[type >= 2 && type <= 4 ? type - 1 : 0]));
  if (engine::Node* frame = findControlIn(layout, "equiptFrame")) {
    // The header is drawn again after each gem change, so the old icon has to go first or icons
    // would pile up in the frame.
    frame->removeAllChildren();
    if (engine::Node* icon = createEquipIcon(frame->getContentSize(), static_cast<int>(piece.typeid_()),
                                             static_cast<int>(piece.level()), kIconFlags)) {
      icon->setPosition(centreOf(frame));
      frame->addChild(icon);
    }
  }
  setText(layout, "equipName", row ? row->Name : std::string());
  setText(layout, "evoTimes0", formatText("+%d", {row ? row->EvolutionTimes : 0}));
  setText(layout, "equiptZishu", std::to_string(row ? row->Aptitude : 0));
}

// Rebuilds the socket row from nothing on each call. The gem buttons go into the menu, while their
// effect texts go into the row node, so both are emptied. With a null owner the buttons get no tap
// handler, which leaves a display-only row.
void drawGemSockets(ConfigurableNode* layout, const DataContract::EquipmentInfo& equipment, bool enabled,
                    EquipInfoLayer* owner) {
  engine::Node* sockets = findControlIn(layout, "jewNode");
  engine::Node* none = findControlIn(layout, "noJewNode");
  auto* menu = findControlIn<engine::Menu>(layout, "jewNodeMenu");
  const int n = equipment.diamonds_size();
  if (none) none->setVisible(n == 0);
  if (sockets) sockets->setVisible(n != 0);
  if (menu) menu->removeAllChildren();
  if (!sockets) return;
  sockets->removeAllChildren();  // the effect lines of an earlier drawing
  if (n == 0) return;
  if (menu) menu->setTouchEnabled(enabled);
  const float width = sockets->getContentSize().width;
  const float top = sockets->getContentSize().height;
  // Spreads the leftover width into n + 1 equal gaps, after setting the margin aside at the right
  // end. For a width of 500 and 4 sockets the gap is (500 - 320 - 20) / 5 = 32, so the sockets
  // start at x = 32, 144, 256 and 368.
  const float gap = (width - n * kSocketWidth - kSocketMargin) / (n + 1);
  engine::NodeHandle<EquipInfoLayer> panel(owner);
  for (int i = 0; i < n; ++i) {
    const int gem = equiprules::socketValue(equipment.diamonds(i));
    // The socket's top-left corner, inside the socket row.
    const engine::Point corner(i * kSocketWidth + gap * (i + 1), top);
    engine::MenuItemImage* item = createGemBtn(engine::Size(kSocketWidth, kSocketWidth), gem, enabled);
    if (item && menu) {
      // The tag is how onMountGem learns which socket was tapped, and how the mount effect and the
      // guide find a button again after a redraw.
      item->setTag(kFirstSocketTag + i);
      item->setAnchorPoint(engine::Point(0, 1));
      // The corner is in the row's coordinates but the button becomes a child of the menu, so the
      // point goes through world space to allow for their different origins.
      item->setPosition(menu->convertToNodeSpace(sockets->convertToWorldSpace(corner)));
      if (owner) bindItemTap(item, owner, &EquipInfoLayer::onMountGem);
      menu->addChild(item);
    }
    const float itemBottom = top - kSocketWidth;
    const std::vector<std::string> effects = getGemBufDes(gem);
    for (size_t j = 0; j < effects.size(); ++j) {
      engine::LabelTTF* line = engine::LabelTTF::create(effects[j].c_str(), getDefaultFont(), kGemEffectFontSize);
      if (!line) continue;
      line->setScale(kGemEffectScale);
      line->setAnchorPoint(engine::Point(0.5f, 1));
      // Line j hangs from its top edge, 27 points below line j - 1, centred under the socket. The
      // step matches the text size, 18 scaled by 1.5.
      line->setPosition(engine::Point(corner.x + kSocketWidth / 2, itemBottom - kGemEffectLine * j));
      sockets->addChild(line);
    }
  }
}

// Hides the placeholder and the talent lines first, then shows either the placeholder or the
// talents, so the result does not depend on an earlier drawing.
void updateEquipTalentEvo(ConfigurableNode* layout, const DataContract::EquipmentInfo& equipment) {
  setShown(layout, "comingSoonText", false);
  for (int n = 1; n <= kTalentLines; ++n) {
    setShown(layout, "evoAttTitle" + std::to_string(n), false);
    setShown(layout, "evoAttEnabled" + std::to_string(n), false);
  }
  if (GameTables::current().configText(kTalentSwitchConfig) != "1") {
    setShown(layout, "comingSoonText", true);
    return;
  }
  const auto* row = rowOf(equipment);
  Global* global = Global::sharedGlobal();
  if (!row) return;
  int n = 1;
  for (const auto& talent : row->TalentConfig) {
    if (n > kTalentLines) break;
    if (talent.TalentBuff == kNoTalent) continue;
    engine::LabelTTF* title = label(layout, "evoAttTitle" + std::to_string(n));
    engine::LabelTTF* enabled = label(layout, "evoAttEnabled" + std::to_string(n));
    // Advanced before the labels are checked, so a missing label costs only its own talent and the
    // next one still goes to the next line.
    ++n;
    if (!title || !enabled) continue;
    const auto* buff = global ? findRow(global->m_pSimpleBuffTable, talent.TalentBuff) : nullptr;
    title->setString(buff ? buff->Desc.c_str() : "");
    title->setVisible(true);
    // Only an enabled talent writes the second label; for a disabled one that label is shown with
    // the text it already holds, next to a grey title.
    if (talent.Enable != 0) {
      title->setColor(kWhite);
      enabled->setString(dictionaryText(kTalentEnabledText).c_str());
      enabled->setColor(kWhite);
    } else {
      title->setColor(kGrey);
    }
    enabled->setVisible(true);
  }
}

// Draws the whole piece into a layout the caller owns. It can be called repeatedly on the same
// layout, which is how the panel redraws after a gem change.
void updateEquipInfoNode(ConfigurableNode* layout, const DataContract::EquipmentInfo& equipment,
                         const DataContract::CreatureBaseInfo*, int viewType, EquipInfoLayer* owner) {
  if (!layout) return;
  drawEquipHeader(layout, equipment);
  setText(layout, "equiptLvNum", std::to_string(equipment.level()));
  drawAttributes(layout, rowOf(equipment), static_cast<int>(equipment.level()));
  // Sockets react to taps only with a panel to handle them and in these two view types. Other
  // views draw the same sockets disabled.
  const bool tappable = owner && (viewType == kViewEquipInsidePanel || viewType == kViewEquipGemMounting);
  drawGemSockets(layout, equipment, tappable, owner);
  setShown(layout, "changeEquipItem", viewType == kViewEquipInsidePanel);
  drawFragmentHint(layout, equipment);
  updateEquipTalentEvo(layout, equipment);
  // The labels were laid out empty: beside-placed ones follow their texts.
  layout->refresh();
}

// -- EquipInfoLayer

EquipInfoLayer* EquipInfoLayer::create(const DataContract::EquipmentInfo& equipment,
                                       const DataContract::CreatureBaseInfo* creature, int viewType, bool withBackdrop,
                                       engine::Node* source, bool withFlyOut) {
  return engine::createAutoreleasedWith<EquipInfoLayer>([&](EquipInfoLayer* panel) {
    return panel->init(equipment, creature, viewType, withBackdrop, source, withFlyOut);
  });
}

// Fails only if the base class or the layout cannot be set up; a missing backdrop, source node or
// creature is tolerated.
bool EquipInfoLayer::init(const DataContract::EquipmentInfo& equipment, const DataContract::CreatureBaseInfo* creature,
                          int viewType, bool withBackdrop, engine::Node* source, bool withFlyOut) {
  if (!DefaultConfigurableDataSource::init()) return false;
  // A private copy, so the panel does not depend on the caller's message staying alive. setSocket
  // edits this copy later.
  m_equipment.CopyFrom(equipment);
  m_bHasCreature = creature != nullptr;
  if (creature) m_creature.CopyFrom(*creature);
  m_nViewType = viewType;
  m_bFlyOut = withFlyOut;
  // Paired with the removal in onClose, so another way of closing the panel needs the same call.
  BlockingLayerHelper::addTemporaryBlockingLayer();
  engine::Scene* running = runningScene();
  // The backdrop is made before the panel joins the scene. It becomes a child of the scene at z
  // -1, not of the panel, which is why onExit has to remove it by its tag.
  if (withBackdrop && running) {
    if (engine::Sprite* backdrop = blur(running, 1)) {
      backdrop->setColor(kBackdropTint);
      backdrop->setPosition(centreOf(running));
      running->addChild(backdrop, -1, kBackdropTag);
    }
  }
  if (source) {
    if (engine::FiniteTimeAction* zoom = AmplifyAction(this, source, kZoomDuration)) runAction(zoom);
  }
  setTouchEnabled(true);
  const engine::Size size = getContentSize();
  m_pLayout = ConfigurableNode::create(size, kInfoLayout, this);
  if (!m_pLayout) return false;
  m_pLayout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_pLayout->setPosition(centreOf(this));
  addChild(m_pLayout, kLayoutZ);
  bindItemTap(m_pLayout->findControl<engine::MenuItem>("closeItem"), this, &EquipInfoLayer::onClose);
  // Must come before guideAfterBuild, because the first socket button, a possible target of the
  // guide's arrow, exists only once the sockets have been drawn.
  redraw();
  buildBonds();
  guideAfterBuild();
  return true;
}

void EquipInfoLayer::redraw() {
  updateEquipInfoNode(m_pLayout, m_equipment, m_bHasCreature ? &m_creature : nullptr, m_nViewType, this);
}

// Collects the bonds that share the piece's EquipSkillId: first those from the composition map,
// then the hero's own talents with the same id, marked with kHeroBond. Hero rows therefore come
// last in the list.
void EquipInfoLayer::buildBonds() {
  m_bonds.clear();
  const auto* row = rowOf(m_equipment);
  Global* global = Global::sharedGlobal();
  // An id of 0 or less means the piece has no bonds, and the list stays empty.
  if (row && row->EquipSkillId > 0) {
    if (global) {
      auto found = global->m_mapEquipComposition.find(row->EquipSkillId);
      if (found != global->m_mapEquipComposition.end())
        m_bonds.insert(m_bonds.end(), found->second.begin(), found->second.end());
    }
    const DataContract::CreatureBaseInfo& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
    if (const auto* heroRow = findRow(GameTables::current().playerExp, static_cast<int>(hero.typeid_()))) {
      for (const auto& talent : heroRow->EquipTalentConfig)
        if (talent.EquipTalentId == row->EquipSkillId)
          m_bonds.push_back({kHeroBond, talent.EquipTalentDesc, talent.EquipTalentBuffId});
    }
  }
  if (!m_bonds.empty()) setShown(m_pLayout, "noJibanTxt", false);
  // The table asks for its row count and cells from m_bonds, so it may be reloaded only after the
  // vector is complete.
  if (auto* table = findControlIn<engine::TableView>(m_pLayout, kBondList)) table->reloadData();
}

void EquipInfoLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  if (m_bFlyOut) runFlyOutAction(m_pLayout, 0, nullptr);
}

void EquipInfoLayer::onExit() {
  if (engine::Scene* running = runningScene()) running->removeChildByTag(kBackdropTag);
  // Without this the centre could still call the panel after it has left the scene. The mount
  // event needs no such call here, since the panel only posts it.
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(this, kGemSelectedEvent);
  m_bObservesGems = false;
  DefaultConfigurableDataSource::onExit();
}

// Looks through the holder's children instead of keeping a pointer, so there is none to go stale.
// A null result means the bonds are still showing, and onMountGem uses that to choose what a tap
// does.
GemMountLayer* EquipInfoLayer::gemList() const {
  engine::Node* holder = findControlIn(m_pLayout, "jibanDiamondNode");
  if (!holder) return nullptr;
  for (engine::Node* child : holder->getChildren())
    if (auto* list = dynamic_cast<GemMountLayer*>(child)) return list;
  return nullptr;
}

// Calls onMountGem without a sender, so it opens the gem list if it is closed and does nothing if
// it is open. The handle lets the action be run after the panel is gone.
engine::FiniteTimeAction* EquipInfoLayer::mountGemAction() {
  engine::NodeHandle<EquipInfoLayer> self(this);
  return engine::CallFunc::create([self] {
    if (EquipInfoLayer* panel = self.alive()) panel->onMountGem(nullptr);
  });
}

// Brings the copies of the piece into line after a good reply: the panel's own, then the shared
// list, then the one the open gem list works from. It does not redraw; the delayed callbacks do
// that. An index outside the sockets changes nothing in the panel's copy.
void EquipInfoLayer::setSocket(int socket, int gem) {
  if (socket >= 0 && socket < m_equipment.diamonds_size())
    m_equipment.set_diamonds(socket, static_cast<uint32_t>(static_cast<int32_t>(gem)));
  updataEquipListInfo(static_cast<int>(m_equipment.id()), m_equipment);
  if (GemMountLayer* list = gemList()) list->setEquipment(m_equipment);
}

// A socket of the piece `id` in CGamePlay's list set to `gem`, for a reply
// that came after its panel went.
static void setListedSocket(uint64_t id, int socket, int gem) {
  // The list is read when the reply arrives, so the socket index is checked against the piece as
  // it stands then and not as it was when the request left.
  for (auto& piece : *CGamePlay::getInstance()->m_equipments.mutable_equips())
    if (piece.id() == id && socket >= 0 && socket < piece.diamonds_size())
      piece.set_diamonds(socket, static_cast<uint32_t>(static_cast<int32_t>(gem)));
}

// The first call only opens the gem list, whichever socket was tapped. Once the list is open, a
// call with a socket button as sender removes that socket's gem.
void EquipInfoLayer::onMountGem(engine::Object* sender) {
  GemMountLayer* list = gemList();
  if (!list) {
    engine::Node* holder = findControlIn(m_pLayout, "jibanDiamondNode");
    if (!holder) return;
    holder->removeAllChildren();
    // The bonds give way to the gem list.
    setShown(m_pLayout, kBondList, false);
    setShown(m_pLayout, "noJibanTxt", false);
    list = GemMountLayer::create(holder->getContentSize(), m_equipment);
    if (!list) return;
    list->ignoreAnchorPointForPosition(false);
    Layout(list, kAnchorLeft, holder, kAnchorLeft, engine::Point(0, 0), true);
    holder->addChild(list);
    engine::NotificationCenter* centre = engine::NotificationCenter::sharedNotificationCenter();
    // Removed before it is added so that the panel is registered once; a second registration would
    // deliver each picked gem twice.
    centre->removeObserver(this, kGemSelectedEvent);
    centre->addObserver(this, callfuncO_selector(EquipInfoLayer::onGemSelected), kGemSelectedEvent, nullptr);
    m_bObservesGems = true;
    guideAfterOpeningGemList();
    return;
  }
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  const int socket = item->getTag() - kFirstSocketTag;
  if (socket < 0 || socket >= m_equipment.diamonds_size()) return;
  const unsigned opensAt = equiprules::socketOpenLevel(socket);
  // A socket opens at a piece level that depends on its index; below that level the tap only shows
  // which level is needed.
  if (m_equipment.level() < opensAt) {
    HintBox::show(formatDictionaryText(kSocketLockedText, {opensAt}), false, false);
    return;
  }
  const int gem = equiprules::socketValue(m_equipment.diamonds(socket));
  MyServerProxy* server = Global::serverProxy();
  // An empty socket, a request still under way and a missing server proxy all end the tap without
  // a message.
  if (gem <= 0 || m_bBusy || !server) return;
  // Stays set until the reply fails or the delayed redraw has run. It blocks mounting as well,
  // which would otherwise choose a socket from data that is about to change.
  m_bBusy = true;
  playSoundEffect(kUnmountSound, false);
  // The reply may arrive after the panel is closed or the button is replaced, so the callback
  // holds handles and asks them again instead of using raw pointers. The piece's id is copied for
  // the same reason.
  engine::NodeHandle<EquipInfoLayer> self(this);
  engine::NodeHandle<engine::Node> socketItem(item);
  const uint64_t id = m_equipment.id();
  server->StudDiamond(
      id, kEmptySocketSent, static_cast<uint32_t>(socket),
      [self, socketItem, socket, gem, id](const DataContract::ErrorCodes& error) {
        EquipInfoLayer* panel = self.alive();
        if (error != DataContract::ERR_OK) {
          // No delayed callback follows an error, so the flag has to be released here or the
          // sockets would stay blocked.
          if (panel) panel->m_bBusy = false;
          HintBox::show(errorString(error, true), false, false);
          return;
        }
        // The gem goes back to the bag even if the panel is gone, because the server has already
        // carried out the removal. In that case only the shared equipment list is corrected below.
        changeItemCount(gem, 1);
        if (!panel) {
          setListedSocket(id, socket, kEmptySocketSent);
          return;
        }
        // Played before the redraw, while the tapped button still exists to give the position.
        playParticleAt(socketItem.alive(), kGemParticle);
        panel->setSocket(socket, kEmptySocketSent);
        if (GainItemEffect* banner = GainItemEffect::create(gem, 1, kGemEffectDelay, 0)) {
          if (engine::Scene* running = runningScene()) running->addChild(banner, GainItemEffect::kZOrder);
        }
        // The old socket picture stays up for 0.53 seconds while the effect plays, then the
        // callback redraws it. The panel runs the action itself.
        panel->runAction(engine::Sequence::create(engine::DelayTime::create(kGemEffectDelay),
                                                  engine::CallFunc::create([self] {
                                                    if (EquipInfoLayer* p = self.alive())
                                                      p->updateInfoAfterUnMountGemCallBack();
                                                  }),
                                                  nullptr));
      },
      [] { return false; });
}

void EquipInfoLayer::onGemSelected(engine::Object* object) {
  GuideService* guide = areaLinks().guide();
  const GuideDate& running = guide->getCurGuideDate();
  // Step 34 is the arrow that guideAfterOpeningGemList put on the first row; picking a gem
  // completes it.
  if (running.guideType == kGemGuide && running.step == 34) guide->GuideEnd();
  // Runs before the checks below, so the gem guide counts as finished even when no socket is free
  // or the mount is refused.
  guide->SetGuideFinish(kGemGuide);

  auto* cell = dynamic_cast<engine::TableViewCell*>(object);
  if (m_equipment.diamonds_size() == 0 || !cell) return;
  // The player picks only the gem; it goes into the first socket reported free. A negative index
  // means there is none.
  const int socket = equiprules::firstFreeSocket(m_equipment);
  if (socket < 0) {
    HintBox::show(dictionaryText(kNoFreeSocketText), false, false);
    return;
  }
  MyServerProxy* server = Global::serverProxy();
  if (m_bBusy || !server) return;
  m_bBusy = true;
  // Read now and captured by value, because a table may reuse the cell for another row before the
  // reply comes. The tag holds the gem's item id.
  const int gem = cell->getTag();
  engine::NodeHandle<EquipInfoLayer> self(this);
  engine::NodeHandle<engine::TableViewCell> row(cell);
  const uint64_t id = m_equipment.id();
  server->StudDiamond(
      id, gem, static_cast<uint32_t>(socket),
      [self, row, socket, gem, id](const DataContract::ErrorCodes& error) {
        EquipInfoLayer* panel = self.alive();
        if (error != DataContract::ERR_OK) {
          if (panel) panel->m_bBusy = false;
          HintBox::show(errorString(error, true), false, false);
          return;
        }
        // The mirror of a removal: one gem leaves the bag whether or not the panel is still open.
        changeItemCount(gem, -1);
        if (!panel) {
          setListedSocket(id, socket, gem);
          return;
        }
        panel->setSocket(socket, gem);
        // Kept for the delayed callback, which takes no arguments and needs the socket to place
        // its effect.
        panel->m_nPendingSocket = socket;
        // This effect marks the row the gem came from and is skipped if the cell is gone; the one
        // on the socket follows after the redraw.
        if (engine::TableViewCell* c = row.alive()) {
          if (auto* node = dynamic_cast<ConfigurableNode*>(c->getChildByTag(kCellNodeTag)))
            playParticleAt(findControlIn(node, "gemFrame"), kGemParticle);
        }
        panel->runAction(engine::Sequence::create(engine::DelayTime::create(kGemEffectDelay),
                                                  engine::CallFunc::create([self] {
                                                    if (EquipInfoLayer* p = self.alive())
                                                      p->updateInfoAfterMountGemCallBack();
                                                  }),
                                                  nullptr));
      },
      [] { return false; });
}

void EquipInfoLayer::updateInfoAfterMountGemCallBack() {
  playSoundEffect(kMountSound, false);
  // Replaces the socket buttons, so the button for the effect must be looked up afterwards. The
  // socket index serves directly as its tag, which holds as long as kFirstSocketTag is 0.
  redraw();
  if (auto* menu = findControlIn<engine::Menu>(m_pLayout, "jewNodeMenu"))
    playParticleAt(menu->getChildByTag(m_nPendingSocket), kGemMountedParticle);
  m_nPendingSocket = -1;
  // By now the bag count and the gem list's piece are already updated, so the list rebuilds its
  // rows from current data.
  engine::NotificationCenter::sharedNotificationCenter()->postNotification(kGemMountEvent);
  refreshUserInfoFromServer();
  m_bBusy = false;
}

// The same closing steps as after a mount, without a sound or particle, since those were played
// when the tap was made and when the reply came.
void EquipInfoLayer::updateInfoAfterUnMountGemCallBack() {
  redraw();
  engine::NotificationCenter::sharedNotificationCenter()->postNotification(kGemMountEvent);
  refreshUserInfoFromServer();
  m_bBusy = false;
}

void EquipInfoLayer::onClose(engine::Object*) {
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  // Has to stay the last statement, as leaving the parent can release the panel.
  removeFromParent();
}

// Moves a running guide from step 32 to 33 by pointing at the evolve button or at the first
// socket, depending on the guide. Without such a control the guide stays at step 32.
void EquipInfoLayer::guideAfterBuild() {
  GuideService* guide = areaLinks().guide();
  const GuideDate& running = guide->getCurGuideDate();
  if (running.step != 32) return;
  engine::Node* target = nullptr;
  GuideDate next;
  if (running.guideType == kEvolveGuide) {
    target = findControlIn(m_pLayout, "changeEquipItem");
    if (target) next = guideArrowStep(running, target, engine::Point(-1, 0));
  } else if (running.guideType == kGemGuide) {
    auto* menu = findControlIn<engine::Menu>(m_pLayout, "jewNodeMenu");
    target = menu ? menu->getChildByTag(kFirstSocketTag) : nullptr;
    if (target) next = guideArrowStep(running, target, engine::Point(0, 1), 0.95f);
  }
  if (!target) return;
  next.step = 33;
  guide->GuideReset(runningScene(), target, next, true);
}

void EquipInfoLayer::guideAfterOpeningGemList() {
  GuideService* guide = areaLinks().guide();
  const GuideDate& running = guide->getCurGuideDate();
  // Continues only from the step set by guideAfterBuild, so opening the list outside the guide has
  // no effect on it.
  if (running.guideType != kGemGuide || running.step != 33) return;
  GemMountLayer* list = gemList();
  auto* table = list ? findControlIn<engine::TableView>(list->layout(), GemMountLayer::kGemList) : nullptr;
  engine::TableViewCell* first = table ? table->cellAtIndex(0) : nullptr;
  // With no gem row to point at, the guide is ended, as it could not be completed.
  if (!first) {
    guide->GuideEnd();
    return;
  }
  GuideDate next = guideArrowStep(running, first, engine::Point(1, 0));
  next.step = 34;
  guide->GuideReset(runningScene(), first, next, true);
}

engine::Size EquipInfoLayer::cellSizeForTable(const std::string& name, engine::TableView* view) {
  return DefaultConfigurableDataSource::cellSizeForTable(name, view);
}

unsigned int EquipInfoLayer::numberOfCellsInTableView(const std::string& name, engine::TableView* view) {
  if (name != kBondList) return DefaultConfigurableDataSource::numberOfCellsInTableView(name, view);
  return static_cast<unsigned int>(m_bonds.size());
}

// Overrides the base handler so that touching a bond row does nothing.
void EquipInfoLayer::tableCellTouched(const std::string&, engine::TableView*, engine::TableViewCell*) {}

engine::TableViewCell* EquipInfoLayer::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                        unsigned int idx) {
  // The base class supplies the cell from the layout; the rest fills it in for the bond list only.
  // Other tables and indexes past the bonds get the cell back as it came.
  engine::TableViewCell* cell = DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
  if (name != kBondList || idx >= m_bonds.size() || !cell) return cell;
  auto* node = dynamic_cast<ConfigurableNode*>(cell->getChildByTag(kCellNodeTag));
  if (!node) return cell;
  const EquipCompostion& bond = m_bonds[idx];
  engine::Node* iconNode = findControlIn(node, "petIconNode");
  engine::Node* portrait = nullptr;
  // Pet bonds take portrait and name from the pet's id, hero bonds from the player's own data. Any
  // other id leaves the cell as laid out.
  if (bond.petId > kFirstPetType) {
    if (iconNode) portrait = createPetEffigy(bond.petId, -1, 0, iconNode->getContentSize());
    const auto* pet = findRow(GameTables::current().pets, bond.petId);
    setText(node, "petName", pet ? pet->Name : std::string());
  } else if (bond.petId == kHeroBond) {
    const DataContract::CreatureBaseInfo& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
    if (iconNode) portrait = createPlayerEffigy(hero, iconNode->getContentSize());
    setText(node, "petName", hero.name());
  } else {
    return cell;
  }
  if (portrait && iconNode) {
    portrait->setPosition(centreOf(iconNode));
    iconNode->addChild(portrait);
  }
  engine::LabelTTF* general = label(node, "generalDes");
  if (general) general->setString(formatDictionaryText(kBondText, {bond.description}).c_str());
  Global* global = Global::sharedGlobal();
  const auto* buff = global ? findRow(global->m_pSimpleBuffTable, bond.buffId) : nullptr;
  if (engine::LabelTTF* effect = label(node, "BuffDes")) {
    effect->setString(buff ? buff->Desc.c_str() : "");
    // Placed only after the description above it has its text, since its position depends on that
    // label's bottom edge.
    if (general) Layout(effect, kAnchorTopLeft, general, kAnchorBottomLeft, engine::Point(0, 0), false);
  }
  return cell;
}

// -- GemMountLayer

GemMountLayer* GemMountLayer::instance = nullptr;

GemMountLayer* GemMountLayer::create(const engine::Size& size, const DataContract::EquipmentInfo& equipment) {
  return engine::createAutoreleasedWith<GemMountLayer>(
      [&](GemMountLayer* list) { return list->init(size, equipment); });
}

bool GemMountLayer::init(const engine::Size& size, const DataContract::EquipmentInfo& equipment) {
  if (!DefaultConfigurableDataSource::init()) return false;
  setContentSize(size);
  // The list keeps its own copy of the piece, so the panel has to pass on each change through
  // setEquipment.
  m_equipment.CopyFrom(equipment);
  m_pLayout = ConfigurableNode::create(size, kGemLayout, this);
  if (!m_pLayout) return false;
  Layout(m_pLayout, kAnchorLeft, this, kAnchorLeft, engine::Point(0, 0), true);
  addChild(m_pLayout);
  bindItemTap(m_pLayout->findControl<engine::MenuItem>("buyGemItem"), this, &GemMountLayer::onBuyGem);
  refresh();
  return true;
}

void GemMountLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  instance = this;
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(GemMountLayer::HandleGmMountEvent), kGemMountEvent, nullptr);
}

void GemMountLayer::onExit() {
  // Cleared only if it still points here: when a new list enters before the old one leaves, the
  // old one must not wipe the new pointer.
  if (instance == this) instance = nullptr;
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(this, kGemMountEvent);
  DefaultConfigurableDataSource::onExit();
}

void GemMountLayer::HandleGmMountEvent(engine::Object*) { refresh(); }

// Rebuilds the rows from the bag and the piece's type, with type 0 if the piece has no table row.
// The rows hold bag indexes and not gems, so they are valid only until the bag changes; readers
// check the index against the bag's size.
void GemMountLayer::refresh() {
  const auto* row = rowOf(m_equipment);
  m_rows.clear();
  for (const equiprules::GemRow& gem : equiprules::gemRows(CGamePlay::getInstance()->m_bag, row ? row->EquipType : 0))
    m_rows.push_back({gem.bagIndex, gem.canMount});
  setShown(m_pLayout, "noGemTxt", m_rows.empty());
  if (auto* table = findControlIn<engine::TableView>(m_pLayout, kGemList)) table->reloadData();
}

std::string GemMountLayer::GemCanMountPosition(int gemId) { return equiprules::gemFitText(gemId); }

unsigned int GemMountLayer::numberOfCellsInTableView(const std::string& name, engine::TableView* view) {
  if (name != kGemList) return DefaultConfigurableDataSource::numberOfCellsInTableView(name, view);
  return static_cast<unsigned int>(m_rows.size());
}

engine::TableViewCell* GemMountLayer::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                       unsigned int idx) {
  engine::TableViewCell* cell = DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
  if (name != kGemList || !cell) return cell;
  const auto& bag = CGamePlay::getInstance()->m_bag;
  auto* node = dynamic_cast<ConfigurableNode*>(cell->getChildByTag(kCellNodeTag));
  // A row the bag no longer holds stays empty.
  if (!node || idx >= m_rows.size() || m_rows[idx].bagIndex >= bag.items_size()) return cell;
  const MountInfo& info = m_rows[idx];
  const auto& held = bag.items(info.bagIndex);
  const int gem = static_cast<int>(held.typeid_());
  const auto* item = findRow(GameTables::current().items, gem);
  node->setAnchorPoint(engine::Point(0, 0));
  node->setPosition(engine::Point(0, 0));
  // The gem's item id travels in the tag: tableCellTouched reads it to find the row, and the panel
  // reads it to know what to mount.
  cell->setTag(gem);
  cell->setContentSize(node->getContentSize());

  engine::Node* icon = nullptr;
  if (engine::Node* frame = findControlIn(node, "gemFrame")) {
    icon = createItemIcon(frame->getContentSize(), gem, kGemIconFlags, clampedCount(held.count()));
    if (icon) {
      icon->setPosition(centreOf(frame));
      frame->addChild(icon);
    }
  }
  engine::LabelTTF* gemName = label(node, "gemName");
  if (gemName) {
    gemName->setString(item ? item->Name.c_str() : "");
    if (item && item->Quality >= 0 && item->Quality < 5) gemName->setColor(kQualityColours[item->Quality]);
  }
  if (engine::LabelTTF* fits = label(node, "canMountPosition")) {
    fits->setString(GemCanMountPosition(gem).c_str());
    // Follows the name's text, because the name's right edge depends on its length.
    if (gemName) Layout(fits, kAnchorLeft, gemName, kAnchorRight, engine::Point(0, 0), false);
  }
  auto* compose = findControlIn<engine::MenuItem>(node, "compose");
  if (compose) {
    // onCompose receives only the button, so the button has to carry the gem's id as well.
    compose->setTag(gem);
    bindItemTap(compose, this, &GemMountLayer::onCompose);
  }
  engine::LabelTTF* desc = label(node, "gemDesc");
  if (desc) {
    desc->setString(item ? item->Description.c_str() : "");
    if (compose && compose->getParent() && desc->getParent()) {
      // Its bottom edge 5 points above the button's top edge.
      const engine::Point buttonTop = compose->getParent()->convertToWorldSpace(
          engine::Point(compose->getPositionX(), compose->getPositionY() + (1 - compose->getAnchorPoint().y) *
                                                                               compose->getContentSize().height *
                                                                               compose->getScaleY()));
      // Both points go through world space because button and text may have different parents. If
      // they share one, a button at y 40 with anchor 0.5, height 30 and scale 1 has its top at 55,
      // and the text's bottom edge lands at 60.
      const engine::Point local = desc->getParent()->convertToNodeSpace(buttonTop);
      // With the vertical anchor at 0, the y position set next is that of the text's bottom edge,
      // so longer text grows upwards and away from the button.
      desc->setAnchorPoint(engine::Point(desc->getAnchorPoint().x, 0));
      desc->setPositionY(local.y + 5);
    }
  }
  // Comes after the normal colouring so that grey wins over the quality colour. The cell itself
  // still takes touches, and tableCellTouched answers them with a hint.
  if (!info.canMount) {
    if (gemName) gemName->setColor(kGrey);
    if (desc) desc->setColor(kGrey);
    if (compose) compose->setEnabled(false);
    if (icon) SetShaderProgramRecursive(icon, engine::ShaderCache::sharedShaderCache()->programForKey("ShaderGray"));
  }
  return cell;
}

void GemMountLayer::tableCellTouched(const std::string& name, engine::TableView*, engine::TableViewCell* cell) {
  // Touches are ignored while a TemplateListView instance exists, so a gem cannot be picked during
  // that time.
  if (name != kGemList || !cell || TemplateListView::instance) return;
  const int gem = cell->getTag();
  for (const MountInfo& row : m_rows) {
    const auto& bag = CGamePlay::getInstance()->m_bag;
    // The bag is checked again because it may have changed since the rows were built; a row whose
    // index is past the end or now holds another item is passed over.
    if (row.bagIndex >= bag.items_size() || static_cast<int>(bag.items(row.bagIndex).typeid_()) != gem) continue;
    if (row.canMount) {
      engine::NotificationCenter::sharedNotificationCenter()->postNotification(kGemSelectedEvent, cell);
      return;
    }
    // The first row holding this gem decides. If it cannot be mounted, or no row matches any
    // longer, the hint below is shown.
    break;
  }
  HintBox::show(dictionaryText(kGemDoesNotFitText), false, false);
}

void GemMountLayer::onCompose(engine::Object* sender) {
  // The bag's item pop-up over the running scene, for the gem tapped: as
  // the bag opens it, with the gem group and no place in the bag's grid.
  auto* item = dynamic_cast<engine::Node*>(sender);
  engine::Scene* running = runningScene();
  if (!item || !running) return;
  if (ItemOptLayer* popup = ItemOptLayer::create()) {
    // The gem's id comes from the tag that tableCellAtIndex put on the compose button.
    popup->setItem(kGemGroup, -1, item->getTag());
    running->addChild(popup, ItemOptLayer::kZOrder);
  }
}

void GemMountLayer::onBuyGem(engine::Object*) { navigator().replaceScene(ScreenId::GeneralShop); }
