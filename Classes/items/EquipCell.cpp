/*
 * Builds the rows that show a piece of equipment, and carries out what a tap on them starts.
 * EquipCell fills a layout chosen by its type: the general list gets buttons that open the gem,
 * evolution and enhancement panels, while the pick lists get one button that puts the piece on.
 * That button sends a request; an accepted answer replaces the whole user info, and ChangeEquip
 * then brings the cell's copies, the cached pets, the lineup and the equipment tab into line.
 * EquipDecomposeCell is a row with a check mark and the yields of the piece, and sends nothing
 * itself.
 */
#include "EquipCell.h"

#include <string>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "EquipLayer.h"
#include "EquipListRules.h"
#include "EquipUpgradeLayers.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "ItemScreens.h"
#include "ItemTaps.h"
#include "Layout.h"
#include "MyServerProxy.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "ScrollMenu.h"
#include "StringUtil.h"
#include "TemplateListView.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr const char* kListLayout = "petLayer/equipCell.xml";
constexpr const char* kPickLayout = "petLayer/equipHaveCell.xml";
constexpr int kIconFlags = 17;
constexpr int kAptitudeText = 11571;
constexpr int kWearerText = 5032;
constexpr uint32_t kHeroCreatureType = 0;
constexpr uint32_t kPetCreatureType = 1;
// The hero is the creature of type 0 with more than this many skills.
constexpr int kHeroSkillsAbove = 3;
constexpr float kWearerGap = 10;
constexpr float kButtonGap = 5;
// Views of the equipment information panel.
constexpr int kPlainView = 0;
constexpr int kGemMountView = 3;

// The callers below check the result for null, so a layout can leave out a control and the cell
// still comes up without it.
template <class T = engine::Node>
T* control(ConfigurableNode* layout, const std::string& name) {
  return findControlIn<T>(layout, name);
}

void setImages(engine::MenuItemImage* item, const char* normal, const char* selected, const char* disabled) {
  item->setNormalImage(engine::Sprite::create(normal));
  item->setSelectedImage(engine::Sprite::create(selected));
  item->setDisabledImage(engine::Sprite::create(disabled));
}

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

// The creature of the player's current user info that `creature` stands
// for: the hero, or the lineup pet with its Id.
const DataContract::CreatureBaseInfo* currentCreature(const DataContract::CreatureBaseInfo& creature) {
  // Looked up afresh on each call, because an accepted change overwrites m_userInfo as a whole.
  // Use the returned pointer at once and do not keep it. It is null for a pet that is not in the
  // lineup.
  const DataContract::UserInfo& user = CGamePlay::getInstance()->m_userInfo;
  if (creature.creaturetype() == kHeroCreatureType) return &user.heroinfo();
  for (const auto& pet : user.petinfo())
    if (pet.id() == creature.id()) return &pet;
  return nullptr;
}

// Decides which request carries the change. Type 0 alone is not enough: with 4 skills the creature
// counts as the hero, with 3 its change goes out under its own id as a pet's would.
bool isHero(const DataContract::CreatureBaseInfo& creature) {
  return creature.creaturetype() == kHeroCreatureType && creature.skills_size() > kHeroSkillsAbove;
}

}  // namespace

// -- EquipCell

EquipCell* EquipCell::create(const DataContract::EquipmentInfo& equipment, const engine::Size& size,
                             const DataContract::CreatureBaseInfo* creature, uint64_t slot, int type) {
  return engine::createAutoreleasedWith<EquipCell>(
      [&](EquipCell* cell) { return cell->initLayer(equipment, size, creature, slot, type); });
}

// For rows without a creature. Such a cell cannot put equipment on, since onMenuEquipHaveOrChange
// returns early when there is none.
EquipCell* EquipCell::create(const DataContract::EquipmentInfo& equipment, const engine::Size& size, uint64_t slot,
                             int type) {
  return create(equipment, size, nullptr, slot, type);
}

// Fills the layout from copies of the arguments, so the caller's messages need not outlive the
// call. It fails when the base class or the layout cannot be set up; a missing table row or
// control merely leaves its part of the cell blank.
bool EquipCell::initLayer(const DataContract::EquipmentInfo& equipment, const engine::Size& size,
                          const DataContract::CreatureBaseInfo* creature, uint64_t slot, int type) {
  if (!engine::TableViewCell::init()) return false;
  info.CopyFrom(equipment);
  m_nType = type;
  m_nSlot = static_cast<int>(slot);
  // Kept apart from the copy, since an empty m_creature would look like a creature of type 0.
  m_bHasCreature = creature != nullptr;
  if (creature) m_creature.CopyFrom(*creature);
  setContentSize(size);
  m_pLayout = ConfigurableNode::create(size, type == kEquipListCell ? kListLayout : kPickLayout, nullptr);
  if (!m_pLayout) return false;
  addChild(m_pLayout);

  const auto* row = findRow(GameTables::current().equips, static_cast<int>(info.typeid_()));
  auto* icon = control<engine::MenuItemImage>(m_pLayout, "icon");
  if (icon) {
    // Both sides are taken from the row's height, so a wider row does not stretch the icon.
    const engine::Size iconSize(size.height - kGlobalMargin.x, size.height - kGlobalMargin.y);
    if (engine::Node* image =
            createEquipIconBtn(iconSize, static_cast<int>(info.typeid_()), static_cast<int>(info.level()), kIconFlags))
      icon->setNormalImage(image);
    if (type == kEquipListCell) bindItemTap(icon, this, &EquipCell::onClicked);
  }
  auto* name = control<engine::LabelTTF>(m_pLayout, "name");
  if (name) name->setString(row ? row->Name.c_str() : "");
  if (row) {
    const std::vector<std::string> lines = equiplist::attributeLines(*row, static_cast<int>(info.level()));
    for (size_t i = 0; i < lines.size(); ++i) {
      auto* line = control<engine::LabelTTF>(m_pLayout, "attribute" + std::to_string(i + 1));
      if (!line) break;
      line->setString(lines[i].c_str());
      line->setVisible(true);
    }
  }
  if (auto* text = control<engine::LabelTTF>(m_pLayout, "text"))
    text->setString(formatDictionaryText(kAptitudeText, {row ? row->Aptitude : 0}).c_str());

  // Searched in the player's current user info, not in the creature given to the cell, so a piece
  // worn by someone else is marked too. The pointer leads into that user info and is used only
  // within this call.
  const DataContract::CreatureBaseInfo* wearer =
      equiplist::equipWearer(info, m_nSlot, CGamePlay::getInstance()->m_userInfo);

  auto* button1 = control<engine::MenuItemImage>(m_pLayout, "button1");
  if (type == kPutOnCell && button1) {
    setImages(button1, "petlayer/selectEquip1.png", "petlayer/selectEquip2.png", "petlayer/selectEquip3.png");
    bindItemTap(button1, this, &EquipCell::onMenuEquipHaveOrChange);
  } else if (type == kChangeCell && button1) {
    // Hidden first and shown again only for a piece the creature does not wear. The worn piece
    // gets the "select" mark instead, so it cannot be changed for itself.
    button1->setVisible(false);
    bool worn = false;
    for (const auto& entry : m_creature.equip())
      if (entry.id() == info.id()) worn = true;
    if (worn) {
      if (engine::Node* select = control(m_pLayout, "select")) select->setVisible(true);
    } else {
      setImages(button1, "petlayer/change1.png", "petlayer/change2.png", "petlayer/change3.png");
      bindItemTap(button1, this, &EquipCell::onMenuEquipHaveOrChange);
      button1->setVisible(true);
    }
  } else if (type == kEquipListCell) {
    auto* button2 = control<engine::MenuItemImage>(m_pLayout, "button2");
    auto* button3 = control<engine::MenuItemImage>(m_pLayout, "button3");
    // The order pairs with `buttons` below: button1 is gems, button2 evolution, button3
    // enhancement. All three share one handler, which tells them apart by these tags.
    const int tags[] = {kGemButton, kEvolutionButton, kEnhanceButton};
    engine::MenuItemImage* buttons[] = {button1, button2, button3};
    for (int i = 0; i < 3; ++i) {
      if (!buttons[i]) continue;
      buttons[i]->setTag(tags[i]);
      bindItemTap(buttons[i], this, &EquipCell::onMenuEquipList);
    }
    if (button1 && info.diamonds_size() == 0) {
      // No sockets: the gem button goes and the other two close the gap.
      button1->setVisible(false);
      button1->setContentSize(engine::Size(0, button1->getContentSize().height));
      // The refresh comes before the two placements so that they have the last word. button2 then
      // takes the right edge that button1 had, and button3 is set against button2's left edge, so
      // button2 has to be moved first.
      m_pLayout->refresh();
      if (button2) Layout(button2, kAnchorRight, button1, kAnchorRight, engine::Point(0, 0), false);
      if (button3 && button2) Layout(button3, kAnchorRight, button2, kAnchorLeft, engine::Point(kButtonGap, 0), false);
    }
  }

  if (wearer) {
    if (auto* equipTo = control<engine::LabelTTF>(m_pLayout, "equipTo")) {
      equipTo->setString(formatDictionaryText(kWearerText, {wearer->name()}).c_str());
      equipTo->setVisible(true);
      if (name) Layout(equipTo, kAnchorLeft, name, kAnchorRight, engine::Point(kWearerGap, 0), false);
    }
    if (icon) {
      if (engine::Sprite* mark = engine::Sprite::create("petlayer/zhuang.png")) {
        // In this code the last argument of Layout is true where the node is placed inside its
        // reference, as the mark is in the icon, and false where the two lie side by side. As a
        // child of the icon the mark moves with it.
        Layout(mark, kAnchorBottomRight, icon, kAnchorBottomRight, engine::Point(0, 0), true);
        icon->addChild(mark);
      }
    }
  }
  return true;
}

// Opens the plain information panel, with the hero as its creature whatever creature the cell has.
// The tag keeps a second tap from stacking another panel on one that is still open.
void EquipCell::onClicked(engine::Object*) {
  engine::Scene* scene = runningScene();
  if (!scene) return;
  if (dynamic_cast<EquipInfoLayer*>(scene->getChildByTag(kEquipInfoTag))) return;
  const DataContract::CreatureBaseInfo& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
  if (EquipInfoLayer* panel = EquipInfoLayer::create(info, &hero, kPlainView, true, nullptr, true))
    scene->addChild(panel, 0, kEquipInfoTag);
}

void EquipCell::onMenuEquipList(engine::Object* sender) {
  engine::Scene* scene = runningScene();
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!scene || !item) return;
  const DataContract::CreatureBaseInfo* creature = m_bHasCreature ? &m_creature : nullptr;
  switch (item->getTag()) {
    case kGemButton:
      // The panel joins the scene before its gem action is started. The cell's own creature is
      // passed on, or null when it has none.
      if (EquipInfoLayer* panel = EquipInfoLayer::create(info, creature, kGemMountView, true, nullptr, true)) {
        scene->addChild(panel);
        panel->runAction(panel->mountGemAction());
      }
      break;
    case kEvolutionButton:
      if (engine::Node* panel = EquipEvolutionLayer::create(info, creature, true, true)) scene->addChild(panel);
      break;
    case kEnhanceButton:
      if (engine::Node* panel = EquipEnhanceLayer::create(info, creature, true, true)) scene->addChild(panel);
      break;
    default: break;
  }
}

// Sends the change for this cell's slot and piece. Nothing is altered on the client until the
// server accepts, so a refusal needs no undoing; it just shows the error's text.
void EquipCell::onMenuEquipHaveOrChange(engine::Object*) {
  Global* global = Global::sharedGlobal();
  if (!global || !global->m_pServerProxy || !m_bHasCreature) return;
  // The answer can arrive after the cell has been destroyed. The reply therefore holds this handle
  // instead of `this`, and asks it for the cell before using it.
  engine::NodeHandle<EquipCell> self(this);
  auto reply = [self](const DataContract::UserInfoMsg& answer) {
    if (answer.error() != DataContract::ERR_OK) {
      HintBox::show(errorString(answer.error(), true), false, false);
      return;
    }
    // The server changed the equipment: its answer is kept even when the
    // cell went meanwhile.
    CGamePlay::getInstance()->m_userInfo.CopyFrom(answer.info());
    if (EquipCell* cell = self.alive()) cell->ChangeEquip();
  };
  if (isHero(m_creature))
    global->m_pServerProxy->ChangeEquip(static_cast<uint32_t>(m_nSlot), info.id(), reply, [] { return false; });
  else
    global->m_pServerProxy->ChangePetEquip(m_creature.id(), static_cast<uint32_t>(m_nSlot), info.id(), reply,
                                           [] { return false; });
}

// Runs after m_userInfo has taken over the server's answer, and depends on that: the cell's new
// piece and creature are read from there. The order inside matters too, as the pet cache is filled
// from `info` after `info` has been renewed.
void EquipCell::ChangeEquip() {
  // Balanced by the release() at the end. A return added in between would have to release as well,
  // or the cell would never be freed.
  retain();  // the pick list may take this cell with it
  // For a pet outside the lineup nothing is found and `info` still holds the piece that was
  // picked, which is what the cache below then receives. The slot is checked against the size,
  // because reading past a repeated field's end is undefined.
  if (const DataContract::CreatureBaseInfo* now = currentCreature(m_creature)) {
    if (m_nSlot >= 0 && m_nSlot < now->equip_size()) stuffEquipmentInfo(info, now->equip(m_nSlot));
    m_creature.CopyFrom(*now);
  }
  if (m_creature.creaturetype() == kPetCreatureType) {
    // The cached pet wears the new piece in that slot (its entry there held
    // the piece taken off, whose Id no longer matches the cell's).
    for (auto& pet : *GameState::current().allPets.mutable_pets()) {
      if (pet.id() != m_creature.id()) continue;
      if (m_nSlot >= 0 && m_nSlot < pet.equip_size()) stuffEquipmentInfo(*pet.mutable_equip(m_nSlot), info);
    }
  }
  // Brings the lineup up to date and then closes the list lying on top of it. The last child is
  // taken for that list only if it really is a TemplateListView, so another node in that place
  // stays.
  if (engine::Node* lineup = areaLinks().refreshLineup()) {
    const auto& children = lineup->getChildren();
    if (!children.empty()) {
      if (auto* list = dynamic_cast<TemplateListView*>(children.back())) {
        list->reloadAtOffset();
        list->removeFromParent();
      }
    }
  }
  // Null while no equipment tab is open; there is then nothing to tell.
  if (EquipTabLayer* panel = EquipTabLayer::instance) panel->changeEquipFinished();
  release();
}

// -- EquipDecomposeCell

namespace {

// Built on the first call and shared by all rows after that. The default font is asked for just
// once, so a later change of it does not reach these labels.
const engine::FontDefinition& nameFont() {
  static const engine::FontDefinition font = [] {
    engine::FontDefinition f;
    f.m_fontName = getDefaultFont();
    f.m_fontSize = 24;
    f.m_fontFillColor = engine::Color3B(255, 224, 193);
    f.m_stroke.m_strokeEnabled = true;
    f.m_stroke.m_strokeColor = engine::Color3B(67, 46, 27);
    return f;
  }();
  return font;
}

const engine::FontDefinition& yieldFont() {
  static const engine::FontDefinition font = [] {
    engine::FontDefinition f;
    f.m_fontName = getDefaultFont();
    f.m_fontSize = 20;
    f.m_fontFillColor = engine::Color3B(182, 45, 18);
    return f;
  }();
  return font;
}

// Gives null when the image cannot be loaded. The size is set after creation, which stretches the
// frame over the whole row.
engine::Scale9Sprite* frame(const char* file, const engine::Size& size) {
  const engine::Rect insets(20, 20, 20, 20);
  engine::Scale9Sprite* sprite = engine::Scale9Sprite::create(insets, file);
  if (sprite) sprite->setContentSize(size);
  return sprite;
}

}  // namespace

EquipDecomposeCell* EquipDecomposeCell::createEquipDecomposeCell(const DataContract::EquipmentInfo& equipment,
                                                                 const engine::Size& size, bool selected) {
  return engine::createAutoreleasedWith<EquipDecomposeCell>(
      [&](EquipDecomposeCell* cell) { return cell->init(equipment, size, selected); });
}

// Everything is placed relative to the background, so that is made first and the row fails without
// it. The background joins the cell as the last step, when all its parts are in place.
bool EquipDecomposeCell::init(const DataContract::EquipmentInfo& equipment, const engine::Size& requested,
                              bool selected) {
  if (!engine::TableViewCell::init()) return false;
  m_equipment.CopyFrom(equipment);
  m_bSelected = selected;
  engine::Size size = requested;
  // The default applies only when both sides are 0: the region's width less a margin on each side,
  // at the standard height. A size with just one side 0 is used as it stands.
  if (size.width == 0 && size.height == 0)
    size = engine::Size(getRegionSize().width - 2 * kGlobalMargin.x, kStandardHeight);
  setContentSize(size);

  auto* background =
      engine::MenuItemSprite::create(frame("CommonRes/bg11.png", size), nullptr, frame("CommonRes/bg13.png", size));
  if (!background) return false;
  background->setAnchorPoint(engine::Point(0, 0));
  background->setPosition(engine::Point(0, 0));
  m_pBackground = background;

  auto* checkBox =
      engine::MenuItemImage::create("PrepareFightLayer/checkbox_normal.png", "PrepareFightLayer/checkbox_normal.png",
                                    "PrepareFightLayer/checkbox_disabled.png");
  if (checkBox) {
    // Placed by the background's coordinates although its parent will be the menu. The two agree
    // because the menu sits at the background's origin.
    Layout(checkBox, kAnchorBottomRight, background, kAnchorBottomRight, kGlobalMargin, true);
    m_pCheckBox = checkBox;
  }
  m_pCheck = engine::Sprite::create("PrepareFightLayer/checked.png");
  if (m_pCheck && checkBox) {
    // Finds the middle of the box whatever its anchor. With the anchor at (1, 0) and a box of 40
    // by 40, the offset is (-20, +20); with a centred anchor it is zero. The box must have its
    // place by then.
    m_pCheck->setPosition(checkBox->getPosition() +
                          engine::Point((0.5f - checkBox->getAnchorPoint().x) * checkBox->getContentSize().width,
                                        (0.5f - checkBox->getAnchorPoint().y) * checkBox->getContentSize().height));
    m_pCheck->setVisible(m_bSelected);
  }

  const engine::Size iconSize(size.height - kGlobalMargin.x, size.height - kGlobalMargin.y);
  engine::MenuItemImage* icon = createEquipIconBtn(iconSize, static_cast<int>(m_equipment.typeid_()),
                                                   static_cast<int>(m_equipment.level()), kIconFlags);
  if (icon) Layout(icon, kAnchorLeft, background, kAnchorLeft, engine::Point(kGlobalMargin.x / 2, 0), true);

  const auto* row = findRow(GameTables::current().equips, static_cast<int>(m_equipment.typeid_()));
  // A type missing from the table still gets a label with an empty name, which the yield lines
  // below can hang from.
  engine::LabelTTF* name = engine::LabelTTF::createWithFontDefinition(row ? row->Name.c_str() : "", nameFont());
  if (name) {
    if (icon) Layout(name, kAnchorTopLeft, icon, kAnchorTopRight, engine::Point(3, -5), false);
    background->addChild(name);
  }
  // The label the next line hangs from. The first yield goes under the name with an offset of 20,
  // each further one under the line before with -10. A line that cannot be created is skipped
  // without moving this on, so it leaves no gap.
  engine::Node* above = name;
  for (const std::string& text : equiplist::yieldLines(m_equipment)) {
    engine::LabelTTF* line = engine::LabelTTF::createWithFontDefinition(text.c_str(), yieldFont());
    if (!line) continue;
    if (above)
      Layout(line, kAnchorTopLeft, above, kAnchorBottomLeft, engine::Point(0, above == name ? 20 : -10), false);
    background->addChild(line);
    m_yields.push_back(line);
    above = line;
  }

  ScrollMenu* menu = ScrollMenu::create();
  if (!menu) return false;
  // The table view still receives a tap on the cell.
  menu->exclusiveTap = false;
  menu->setAnchorPoint(engine::Point(0, 0));
  menu->setPosition(engine::Point(0, 0));
  if (checkBox) menu->addChild(checkBox);
  if (icon) menu->addChild(icon);
  background->addChild(menu);
  // Added after the menu, so that the mark is drawn over the box and not behind it.
  if (m_pCheck) background->addChild(m_pCheck);
  addChild(background);
  return true;
}

// Flips the choice for whoever receives the tap on the row. The flag holds the state and the mark
// only follows it, so the choice works even if the mark's image did not load.
void EquipDecomposeCell::touched() {
  m_bSelected = !m_bSelected;
  if (m_pCheck) m_pCheck->setVisible(m_bSelected);
}
