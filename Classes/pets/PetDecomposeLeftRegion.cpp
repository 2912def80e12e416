/*
 * Previews what a decompose selection yields and plays the animation that goes with decomposing.
 * In the panel, calculateGen turns selected list positions into m_gains, refresh passes their
 * number to the table, and the table then asks tableCellAtIndex for its rows. calculateGen does
 * not redraw, so refresh has to follow it. The animation layer collects icons from the same kind
 * of positions, runs them as one combined action and calls its callback once, at the end or on a
 * tap.
 */
#include "PetDecomposeLeftRegion.h"

#include <string>

#include "ConfigurableNode.h"
#include "DecomposeDataLayer.h"
#include "DecomposeRules.h"
#include "DictionaryText.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "CGamePlay.h"
#include "Layout.h"
#include "ObjectIcons.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"

namespace {

constexpr const char* kListName = "list";
constexpr int kEquipTipText = 11022;
constexpr int kEquipHitText = 11023;
constexpr int kRangeText = 2217;
// Pet icons of the gains show the plain portrait frame.
constexpr int kGainPetFlags = 1024;
constexpr int kAnimEquipFlags = 17;
constexpr int kTouchPriority = -130;
constexpr float kIconStep = 0.1f;
constexpr float kPopIn = 0.1f;
constexpr float kHideAfter = 0.3f;
constexpr const char* kBurstSkeleton = "chongwufenjie.json";
constexpr const char* kBurstAtlas = "actor/chongwufenjie.atlas";
constexpr const char* kBurstSound = "audio/petDecompose.ogg";

template <class T = engine::Node>
T* control(ConfigurableNode* layout, const std::string& name) {
  // A null layout is accepted and gives null, so callers need only check the control.
  return layout ? layout->findControl<T>(name) : nullptr;
}

void setText(ConfigurableNode* layout, const std::string& name, const std::string& text) {
  if (auto* label = control<engine::LabelTTF>(layout, name)) label->setString(text.c_str());
}

}  // namespace

// -- the left panel

PetDecomposeLeftRegion* PetDecomposeLeftRegion::create(const engine::Size& size, int kind) {
  return engine::createAutoreleasedWith<PetDecomposeLeftRegion>(
      [&](PetDecomposeLeftRegion* panel) { return panel->init(size, kind); });
}

bool PetDecomposeLeftRegion::init(const engine::Size& size, int kind) {
  if (!DefaultConfigurableDataSource::init()) return false;
  // A kind other than equipment is treated as pets, so the later tests need to know only two
  // values.
  m_nKind = kind == decompose::kEquipment ? decompose::kEquipment : decompose::kPets;
  setContentSize(size);
  m_pContent = ConfigurableNode::create(size, kLayoutFile, this);
  if (!m_pContent) return false;
  m_pContent->setAnchorPoint(engine::Point(0, 0));
  m_pContent->setPosition(engine::Point(0, 0));
  addChild(m_pContent);
  // The layout is used as it is for pets; equipment swaps the tip picture and both texts.
  if (m_nKind == decompose::kEquipment) {
    if (auto* tip = control<engine::Sprite>(m_pContent, "tip"))
      if (engine::Texture2D* texture = engine::TextureCache::sharedTextureCache()->addImage("petlayer/tip10.png"))
        tip->setTexture(texture);
    setText(m_pContent, "tipLabel", dictionaryText(kEquipTipText));
    setText(m_pContent, "hitLabel", dictionaryText(kEquipHitText));
  }
  // With no gains yet, this shows the tip over an empty list.
  refresh();
  return true;
}

void PetDecomposeLeftRegion::calculateGen(const std::vector<int>& selection) {
  // Gains are rebuilt from the whole selection each time; without the clear, a second call would
  // add to the first one's yield.
  m_gains.clear();
  if (m_nKind == decompose::kEquipment)
    calculateEquip(selection);
  else
    calculatePet(selection);
}

void PetDecomposeLeftRegion::calculatePet(const std::vector<int>& selection) {
  const auto& pets = GameState::current().allPets.pets();
  // The selection holds positions in the cached pet list, not ids. Positions outside it are passed
  // over: with 40 pets, 39 is the last one that counts. The yields of all chosen pets gather in
  // the same m_gains.
  for (int index : selection)
    if (index >= 0 && index < pets.size()) decompose::addPetYield(m_gains, pets.Get(index));
}

void PetDecomposeLeftRegion::calculateEquip(const std::vector<int>& selection) {
  const auto& pieces = CGamePlay::getInstance()->m_equipments.equips();
  // Positions here refer to the player's equipment list and are checked against its size in the
  // same way.
  for (int index : selection)
    if (index >= 0 && index < pieces.size()) calculateOneEquipGen(m_gains, pieces.Get(index));
}

void PetDecomposeLeftRegion::refresh() {
  auto found = m_lists.find(kListName);
  // The count must be set before reloadData, which makes the table ask for its rows anew.
  if (found != m_lists.end()) found->second.count = static_cast<int>(m_gains.size());
  if (engine::Node* tip = control(m_pContent, "tipLabel")) tip->setVisible(m_gains.empty());
  auto* list = control<engine::TableView>(m_pContent, kListName);
  if (!list) return;
  list->reloadData();
  // Scrolling is allowed only when the rows are taller than the view. The test follows the reload
  // so that it measures the new rows; a missing container turns touch off.
  list->setTouchEnabled(list->getContainer() &&
                        list->getContainer()->getContentSize().height > list->getViewSize().height);
}

engine::TableViewCell* PetDecomposeLeftRegion::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                                unsigned int idx) {
  engine::TableViewCell* cell = view ? view->dequeueCell() : nullptr;
  if (cell && cell->getTag() == static_cast<int>(idx)) return cell;
  // A cell taken over from another row is emptied first, as the row's node is added anew below and
  // would otherwise lie over the old one.
  if (cell)
    cell->removeAllChildrenWithCleanup(true);
  else
    cell = engine::TableViewCell::create();
  cell->setTag(static_cast<int>(idx));
  const engine::Size size = cellSizeForTable(name, view);
  cell->setContentSize(size);
  const ConfigData* data = getConfigData(name);
  // A row without data or past the last gain gets a blank cell rather than null.
  if (!data || idx >= m_gains.size()) return cell;
  ConfigurableNode* node = ConfigurableNode::create(size, data->templateFile, nullptr);
  if (!node) return cell;
  node->setAnchorPoint(engine::Point(0, 0));
  node->setPosition(engine::Point(0, 0));
  cell->addChild(node);

  const GainItem& gain = m_gains[idx];
  const GameTables& t = GameTables::current();
  const engine::Size none(0, 0);
  engine::Node* icon = nullptr;
  std::string title;
  std::string count = decompose::gainCountText(gain, dictionaryText(kRangeText));
  // The object id tells the kind of gain by range: items lie below kFirstEquipObject, equipment
  // from there up to kFirstPetObject, pets from there on. The tests rely on this ascending order.
  if (gain.objectId < decompose::kFirstEquipObject) {
    icon = createItemIcon(none, gain.objectId, 0, -1);
    if (const auto* row = findRow(t.items, gain.objectId)) title = row->Name;
  } else if (gain.objectId < decompose::kFirstPetObject) {
    icon = createEquipIcon(none, gain.objectId, -1, 0);
    if (const auto* row = findRow(t.equips, gain.objectId)) title = row->Name;
  } else {
    icon = createPetEffigy(gain.objectId, -1, kGainPetFlags, none);
    if (const auto* row = findRow(t.pets, gain.objectId)) title = row->Name;
  }
  // Without an icon the template's picture stays, whereas an id without a table row blanks the
  // name, since the empty title is still set.
  if (auto* item = control<engine::MenuItemImage>(node, "item"))
    if (icon) item->setNormalImage(icon);
  setText(node, "name", title);
  setText(node, "count", count);
  // The first row has no row above it to be parted from.
  if (idx == 0)
    if (engine::Node* line = control(node, "line")) line->setVisible(false);
  node->refresh();
  return cell;
}

// -- the burst animation

PetDecomposeAnim* PetDecomposeAnim::create(const DecomposeLayerDataSource& source, int kind,
                                           std::function<void()> done) {
  return engine::createAutoreleasedWith<PetDecomposeAnim>(
      [&](PetDecomposeAnim* layer) { return layer->init(source, kind, std::move(done)); });
}

bool PetDecomposeAnim::init(const DecomposeLayerDataSource& source, int kind, std::function<void()> done) {
  if (!engine::Layer::init()) return false;
  // The callback and the touch settings are in place before play starts the action that leads to
  // onAnimEnd.
  m_done = std::move(done);
  setTouchPriority(kTouchPriority);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchEnabled(true);
  // Without the global object the shade is fully transparent, but the layer is still built.
  const int shade = Global::sharedGlobal() ? Global::sharedGlobal()->m_nShadeOpacity : 0;
  // The icons are added at z 0, -1, -2 and so on, so the shade needs a z far below them.
  addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, static_cast<unsigned char>(shade))), -9999);
  if (kind == decompose::kEquipment)
    EquipDcecompose(source);
  else
    PetDcecompose(source);
  // The icons must be collected first, as play takes their number for both the spacing and the
  // timing.
  play();
  return true;
}

void PetDecomposeAnim::PetDcecompose(const DecomposeLayerDataSource& source) {
  const auto& pets = GameState::current().allPets.pets();
  for (int index : source.m_selection) {
    // The limit counts icons collected, not positions looked at, so positions out of range use up
    // none of it. Selected pets beyond the limit are simply not animated.
    if (m_icons.size() >= static_cast<size_t>(decompose::kMaxAnimIcons)) break;
    if (index < 0 || index >= pets.size()) continue;
    const auto& pet = pets.Get(index);
    engine::Node* icon =
        createPetEffigy(static_cast<int>(pet.typeid_()), static_cast<int>(pet.level()), 0, engine::Size(0, 0));
    // An empty node stands in for an icon that could not be made, so play can use each entry
    // without a null check and the row keeps its spacing.
    m_icons.push_back(icon ? icon : engine::Node::create());
  }
}

void PetDecomposeAnim::EquipDcecompose(const DecomposeLayerDataSource& source) {
  const auto& pieces = CGamePlay::getInstance()->m_equipments.equips();
  for (int index : source.m_selection) {
    // The same limit and the same handling of positions as for pets, applied to the equipment
    // list.
    if (m_icons.size() >= static_cast<size_t>(decompose::kMaxAnimIcons)) break;
    if (index < 0 || index >= pieces.size()) continue;
    const auto& piece = pieces.Get(index);
    engine::Node* icon = createEquipIcon(engine::Size(0, 0), static_cast<int>(piece.typeid_()),
                                         static_cast<int>(piece.level()), kAnimEquipFlags);
    m_icons.push_back(icon ? icon : engine::Node::create());
  }
}

void PetDecomposeAnim::play() {
  const int n = static_cast<int>(m_icons.size());
  const engine::Point centre = getAnchorPosition(this, kAnchorCenter, true);
  // The row is worked out from the number of icons and the layer's centre; icon i then stands at
  // firstX + spacing * i.
  const decompose::AnimRow row = decompose::animRow(n, centre.x);
  std::vector<engine::FiniteTimeAction*> all;
  for (int i = 0; i < n; ++i) {
    engine::Node* icon = m_icons[static_cast<size_t>(i)];
    icon->setAnchorPoint(engine::Point(0.5f, 0.5f));
    icon->setPosition(engine::Point(row.firstX + row.spacing * static_cast<float>(i), centre.y));
    icon->setScale(0);
    // The falling z puts each icon beneath the one before it where they overlap.
    addChild(icon, -i);
    SpineAnimation* burst = SpineAnimation::create(kBurstSkeleton, kBurstAtlas, nullptr);
    // The Spawn below takes a null-terminated list, so a null here would end it early and lose the
    // hide and the sound. The zero delay fills the place when the skeleton could not be loaded.
    engine::FiniteTimeAction* burstAction = engine::DelayTime::create(0);
    if (burst) {
      // Hidden until its own Show runs, so the burst is not seen while the icons are still popping
      // in.
      burst->setVisible(false);
      burst->setPosition(icon->getPosition());
      addChild(burst);
      // The action as a whole runs on the layer; TargetedAction turns this part onto the burst
      // node.
      burstAction = engine::TargetedAction::create(
          burst, engine::Sequence::create(engine::Show::create(),
                                          SpineAnimationOperator::sharedOperator()->CreateAnimationAction(
                                              "animation", burst->getAnimationLength("animation"), false),
                                          nullptr));
    }
    // The icon stays for 0.3 s after its burst begins, then vanishes while the burst may still be
    // playing.
    engine::FiniteTimeAction* hide = engine::TargetedAction::create(
        icon, engine::Sequence::create(engine::DelayTime::create(kHideAfter), engine::Hide::create(), nullptr));
    engine::FiniteTimeAction* sound = engine::CallFunc::create([] { playSoundEffect(kBurstSound, false); });
    // Icon i waits 0.1 * i, pops in for 0.1, waits 0.1 * n and bursts. With three icons the last
    // is fully shown at 0.3 s, and the bursts start at 0.4, 0.5 and 0.6 s. The wait depends on n
    // so that no burst starts before the whole row is visible.
    all.push_back(engine::TargetedAction::create(
        icon, engine::Sequence::create(engine::DelayTime::create(kIconStep * static_cast<float>(i)),
                                       engine::ScaleTo::create(kPopIn, 1),
                                       engine::DelayTime::create(kIconStep * static_cast<float>(n)),
                                       engine::Spawn::create(burstAction, hide, sound, nullptr), nullptr)));
  }
  // Keeps the list from being empty: with no icons the sequence still runs and reaches the
  // callback.
  all.push_back(engine::DelayTime::create(0));
  // The handle gives null once the layer is gone, so the closing call does not rest on a bare
  // pointer.
  engine::NodeHandle<PetDecomposeAnim> self(this);
  runAction(engine::Sequence::create(engine::Spawn::create(all), engine::CallFunc::create([self] {
                                       if (PetDecomposeAnim* layer = self.get()) layer->onAnimEnd();
                                     }),
                                     nullptr));
}

// A tap cuts the animation short and ends it the same way as running to the end.
void PetDecomposeAnim::ccTouchEnded(engine::Touch*, engine::Event*) { onAnimEnd(); }

void PetDecomposeAnim::onAnimEnd() {
  // Both a tap and the end of the sequence lead here; the flag lets only the first through, so the
  // callback runs once.
  if (m_bEnded) return;
  m_bEnded = true;
  stopAllActions();
  // The callback may rebuild the screen; keep this layer until it is done.
  retain();
  // The callback runs while the layer is still in the tree, unless the callback itself takes it
  // out; an empty callback is skipped.
  if (m_done) m_done();
  removeFromParentAndCleanup(true);
  release();
}
