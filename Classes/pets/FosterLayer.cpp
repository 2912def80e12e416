/*
 * Shows one creature, the hero or a pet, and lets the player roll attribute changes for items and
 * save the result. init builds the layout and its static texts; onEnter asks the server for the
 * foster state when the creature carries none. A roll's changes arrive in lastfosterattr, and the
 * right region shows them as pending while that list is not empty. Replies go both into the shared
 * records and into m_creature, from which the refresh methods draw. Roll and save replies reach
 * the layer through a NodeHandle, since it may be gone by then.
 */
#include "FosterLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "FosterRules.h"
#include "GameCallbacks.h"
#include "GameException.h"
#include "GameFormulas.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideDate.h"
#include "HubService.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "PetInfoPanel.h"
#include "PetScreenSupport.h"
#include "PetViews.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "Script.h"
#include "Sound.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/ParticleSystem.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"

namespace {

using petscreen::runningGuide;
using petscreen::showServerError;

constexpr int kMagicTitleText = 2145;
constexpr int kLevelTitleText = 2213;
constexpr int kPlusText = 2216;
constexpr int kFosterSound = 30;
// Limits the display alone: the stock check and the payment go through every entry that parseCost
// returns.
constexpr int kCostEntriesShown = 2;
// Flying arrows: points per second, and the bend's range.
constexpr float kArrowSpeed = 200;
// A random value from 0 to 1 is stretched over this range and centred, so a path bends by at most
// half of it, 100 points.
constexpr float kBendRange = 200;
constexpr float kArrowTurn = 135;
constexpr float kArrowEase = 2;
constexpr float kParticleScale = 0.5f;
constexpr int kParticleZ = 10007;
constexpr const char* kArrowUp = "petlayer/foster_arrow_up.png";
constexpr const char* kArrowDown = "petlayer/foster_arrow_down.png";
constexpr const char* kParticle = "effect/baishizhuang.plist";
constexpr const char* kParticleTexture = "effect/baoshitexiao.png";
const engine::Color3B kGainColour(181, 228, 24);
const engine::Color3B kLossColour(255, 0, 0);
const engine::Color3B kStrokeColour(67, 46, 27);
constexpr float kStrokeSize = 2;

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

// An attribute of a list, 0 when the list lacks it (a change may be
// negative, so no value stands for "none").
float valueOf(const AttribList& list, DataContract::AttributeCodes code) {
  for (const auto& item : list)
    if (item.key() == code) return item.value();
  return 0;
}

// Drops the fraction toward zero for gains and losses alike: 15.8 becomes 15, and -0.6 becomes 0,
// which then counts as no change.
int truncated(float value) { return static_cast<int>(value); }

// A node's centre in world coordinates.
engine::Point worldCentre(engine::Node* node) {
  // getPosition is where the anchor sits in the parent's space, so the way from the anchor to the
  // middle is added. A 40 by 20 node anchored at (0, 0) on world point (100, 50) gives (120, 60);
  // with a (0.5, 0.5) anchor nothing is added.
  const engine::Node* parent = node->getParent();
  const engine::Point at = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
  const engine::Point anchor = node->getAnchorPoint();
  const engine::Size size = node->getContentSize();
  return engine::Point(at.x + (0.5f - anchor.x) * size.width, at.y + (0.5f - anchor.y) * size.height);
}

}  // namespace

// -- building

engine::Scene* FosterLayer::scene(const DataContract::CreatureBaseInfo& creature) {
  recordScreenCall("FosterLayer::scene " + std::to_string(creature.id()));
  if (Global* global = Global::sharedGlobal()) global->m_nScreenId = kScreenNumber;
  engine::Scene* scene = engine::Scene::create();
  if (FosterLayer* layer = create(creature)) scene->addChild(layer, 0, kSceneLayerTag);
  return scene;
}

FosterLayer* FosterLayer::create(const DataContract::CreatureBaseInfo& creature) {
  return engine::createAutoreleasedWith<FosterLayer>([&creature](FosterLayer* layer) { return layer->init(creature); });
}

// Copies the creature, so replies have to be written to the shared records separately. Only the
// base layer and the layout can make it fail; the menu and the status bar are left out when they
// cannot be made.
bool FosterLayer::init(const DataContract::CreatureBaseInfo& creature) {
  if (!engine::Layer::init()) return false;
  m_creature.CopyFrom(creature);
  // Compared as whole numbers with a strict test: 120.7 against 120.2 counts as magic.
  // refreshLeftRegion picks the attack line by it.
  m_bPhysical = truncated(getAttribute(m_creature.attributes(), DataContract::PhyAttack)) >
                truncated(getAttribute(m_creature.attributes(), DataContract::MgkAttack));
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  m_pLayout = ConfigurableNode::create(win, kLayoutFile);
  if (!m_pLayout) return false;
  m_pLayout->setAnchorPoint(engine::Point(0, 0));
  m_pLayout->setPosition(engine::Point(0, 0));
  addChild(m_pLayout);
  if (FosterMenuLayer* menu = FosterMenuLayer::create()) addChild(menu, 2);
  // The fostering stones (object 8202) in place of the action points.
  if ((m_pStatusBar = navigator().open(
           ScreenId::StatusBar,
           ScreenArgs{}.withStatusItem(StatusItem::Ap, false).withStatusItem(StatusItem::Item8202, true)))) {
    m_pStatusBar->ignoreAnchorPointForPosition(false);
    Layout(m_pStatusBar, kAnchorTopLeft, this, kAnchorTopLeft, engine::Point(0, 0), true);
    addChild(m_pStatusBar, 1);
  }
  initStaticRegion();
  if (m_creature.fosterattr_size() > 0) refresh();
  return true;
}

// Can run again when the layer returns to the stage; m_bAsked keeps it to one request. A creature
// that came with foster values needs none, as init has drawn them.
void FosterLayer::onEnter() {
  engine::Layer::onEnter();
  setKeypadEnabled(true);
  // The foster state is asked for once the layer is on the stage.
  if (m_creature.fosterattr_size() > 0 || m_bAsked) return;
  m_bAsked = true;
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  if (forHero())
    proxy->GetFosterInfo(0,
                         checkedReply(this,
                                      [](FosterLayer* self, const DataContract::UserInfoMsg& reply) {
                                        self->takeOver(reply.info().heroinfo());
                                        self->refresh();
                                      }),
                         {});
  else
    proxy->GetPetFosterInfo(m_creature.id(),
                            checkedReply(this,
                                         [](FosterLayer* self, const DataContract::PetInfoMsg& reply) {
                                           self->takeOver(reply.info());
                                           self->refresh();
                                         }),
                            {});
}

void FosterLayer::keyBackClicked() { backKeyClick(); }

// The hero's row comes from playerExp and a pet's from pets. Without a row the answer is 0, which
// the callers pass on to shownRows and limitColumns.
int FosterLayer::profession() const {
  const GameTables& t = GameTables::current();
  const int type = static_cast<int>(m_creature.typeid_());
  if (forHero()) {
    const auto* row = findRow(t.playerExp, type);
    return row ? row->Profession : 0;
  }
  const auto* row = findRow(t.pets, type);
  return row ? row->Profession : 0;
}

// The attribute at the creature's level without any foster bonus: the left region adds the bonus,
// the right one shows it apart. 0 when the table has no row for the type. The row indexes
// kRowAttribute unchecked, so it must lie in 0 to kRows - 1.
int FosterLayer::baseValue(int row) const {
  const GameTables& t = GameTables::current();
  const int type = static_cast<int>(m_creature.typeid_());
  const int level = static_cast<int>(m_creature.level());
  const int code = foster::kRowAttribute[row];
  if (forHero()) {
    const auto* r = findRow(t.playerExp, type);
    return r ? CalculatePlayerAttr(*r, level, code) : 0;
  }
  const auto* r = findRow(t.pets, type);
  return r ? CalculatePetAttr(*r, level, code) : 0;
}

// The bonus at which a row is full. -1 means no limit is known, because the profession has no
// column for the row or the table row is missing; refreshRightRegion then keeps the full mark
// hidden.
int FosterLayer::limit(int row) const {
  const int column = foster::limitColumns(profession())[row];
  if (column < 0) return -1;
  const GameTables& t = GameTables::current();
  const int type = static_cast<int>(m_creature.typeid_());
  if (forHero()) {
    const auto* r = findRow(t.playerExp, type);
    return r ? r->FosterLimit[column] : -1;
  }
  const auto* r = findRow(t.pets, type);
  return r ? r->FosterLimit[column] : -1;
}

namespace {

// A control by its name chain in the layout, null when the chain breaks.
template <class T = engine::Node>
T* chain(ConfigurableNode* layout, const std::string& names) {
  // getByNameChain can throw for a broken chain; it is caught here so that one missing control
  // does not stop the rest of the screen. A control of another type than T also gives null,
  // through the cast.
  if (!layout) return nullptr;
  try {
    return dynamic_cast<T*>(layout->getByNameChain(names));
  } catch (const GameException&) {
    return nullptr;
  }
}

void setText(ConfigurableNode* layout, const std::string& names, const std::string& text) {
  if (auto* label = chain<engine::LabelTTF>(layout, names)) label->setString(text.c_str());
}

void showIf(engine::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

void relayout(ConfigurableNode* layout, const std::string& names) {
  if (auto* node = chain<ConfigurableNode>(layout, names)) node->refresh();
}

}  // namespace

// Fills what does not depend on the foster state: titles, costs, icons and tap handlers. It reads
// m_creature and m_pLayout, so init calls it after setting both.
void FosterLayer::initStaticRegion() {
  for (int r = 0; r < foster::kRows; ++r)
    setText(m_pLayout, "petFoster.attr" + std::to_string(r) + ".title", dictionaryText(foster::kRowTitleText[r]));
  const int prof = profession();
  const std::array<bool, foster::kRows> shown = foster::shownRows(prof);
  for (int r : {foster::kPhysicalRow, foster::kMagicRow})
    for (const char* name : {"attr", "attrAdd", "attrChange"})
      if (!shown[r]) showIf(chain(m_pLayout, "petFoster." + std::string(name) + std::to_string(r)), false);
  // Has to follow the title loop above, which has already put a text on attr2; for professions
  // above 3 this replaces it.
  if (prof > 3) {
    setText(m_pLayout, "petInfo.magAttTitle", dictionaryText(kMagicTitleText));
    setText(m_pLayout, "petFoster.attr2.title", dictionaryText(kMagicTitleText));
  }
  const GameTables& t = GameTables::current();
  for (int l = 0; l < foster::kLevels; ++l) {
    const std::string types = "petFoster.fosterTypeNode.";
    if (auto* select = chain<engine::MenuItem>(m_pLayout, types + "select" + std::to_string(l))) {
      select->setTag(l);
      bindTap(select, this, &FosterLayer::onSelectFosterLevel);
    }
    const std::string description = types + "description" + std::to_string(l);
    setText(m_pLayout, description + ".fosterTypeTitle", dictionaryText(kLevelTitleText + l));
    // The costs of the levels lie in consecutive config entries from kCostConfig. onBtnFoster and
    // takeCost read the same entries, so the shown and the paid costs have one source.
    const std::vector<foster::Cost> costs = foster::parseCost(t.configText(foster::kCostConfig + l));
    for (int k = 0; k < kCostEntriesShown; ++k) {
      const std::string item = description + ".item" + std::to_string(k);
      const bool has = static_cast<int>(costs.size()) > k;
      showIf(chain(m_pLayout, item), has);
      if (!has) continue;
      setText(m_pLayout, item + ".count", costs[k].countText);
      const std::string file = foster::costIconFile(costs[k].objectId);
      // The icon of the layout stays when no file is known for the object or its texture does not
      // load.
      if (auto* icon = chain<engine::Sprite>(m_pLayout, item + ".icon"))
        if (engine::Texture2D* texture =
                file.empty() ? nullptr : engine::TextureCache::sharedTextureCache()->addImage(file.c_str()))
          icon->setTexture(texture);
    }
    relayout(m_pLayout, description);
  }
  bindTap(chain<engine::MenuItem>(m_pLayout, "petFoster.btnFoster"), this, &FosterLayer::onBtnFoster);
  bindTap(chain<engine::MenuItem>(m_pLayout, "petFoster.btnSave"), this, &FosterLayer::onBtnSave);
  guideFromInitStaticRegion();
}

void FosterLayer::refresh() {
  refreshLeftRegion();
  refreshRightRegion();
}

void FosterLayer::refreshRightRegionCallback() { refresh(); }

void FosterLayer::refreshLeftRegion() {
  if (auto* image = chain<ConfigurableNode>(m_pLayout, "petInfo.imageNode")) stuffInfoNode(image, m_creature, 0);
  // The level's value plus the whole bonus, for every row: a card that
  // does not carry the attribute still shows its value.
  int values[foster::kRows];
  // With a level value of 120 and a bonus of 15.8 the row holds 135; without a bonus it keeps 120.
  for (int r = 0; r < foster::kRows; ++r)
    values[r] = baseValue(r) + truncated(valueOf(m_creature.fosterattr(), foster::kRowAttribute[r]));
  auto text = [&values](DataContract::AttributeCodes code) {
    for (int r = 0; r < foster::kRows; ++r)
      if (foster::kRowAttribute[r] == code) return std::to_string(values[r]);
    return std::string();
  };
  setText(m_pLayout, "petInfo.hp", text(DataContract::MaxHp));
  setText(m_pLayout, "petInfo.phyDef", text(DataContract::PhyDefence));
  setText(m_pLayout, "petInfo.magDef", text(DataContract::MgkDefence));
  showIf(chain(m_pLayout, "petInfo.phyAttTitle"), m_bPhysical);
  showIf(chain(m_pLayout, "petInfo.magAttTitle"), !m_bPhysical);
  if (m_bPhysical)
    setText(m_pLayout, "petInfo.phyAtt", text(DataContract::PhyAttack));
  else
    setText(m_pLayout, "petInfo.magAtt", text(DataContract::MgkAttack));
  if (!forHero())
    if (const auto* row = findRow(GameTables::current().pets, static_cast<int>(m_creature.typeid_()))) {
      setText(m_pLayout, "petInfo.description", row->Desc);
      setText(m_pLayout, "petInfo.comeFrom", row->ComeFrom);
    }
  relayout(m_pLayout, "petInfo");
}

void FosterLayer::refreshRightRegion() {
  // A roll not yet saved sits in lastfosterattr. It alone decides whether the save button works
  // and the result shows, so a refresh after a failed save turns the button on again.
  const bool pending = m_creature.lastfosterattr_size() > 0;
  if (auto* save = chain<engine::MenuItem>(m_pLayout, "petFoster.btnSave")) save->setEnabled(pending);
  showIf(chain(m_pLayout, "petFoster.result"), pending);
  const std::array<bool, foster::kRows> shown = foster::shownRows(profession());
  const std::string plus = dictionaryText(kPlusText);
  for (int r = 0; r < foster::kRows; ++r) {
    if (!shown[r]) continue;
    const std::string n = std::to_string(r);
    const DataContract::AttributeCodes code = foster::kRowAttribute[r];
    setText(m_pLayout, "petFoster.attr" + n + ".count", std::to_string(baseValue(r)));
    relayout(m_pLayout, "petFoster.attr" + n);
    const int bonus = truncated(valueOf(m_creature.fosterattr(), code));
    setText(m_pLayout, "petFoster.attrAdd" + n + ".count", plus + std::to_string(bonus));
    const int cap = limit(r);
    // A limit of -1 hides the mark. With a limit of 50, a bonus of 50.6 counts as 50 and shows it.
    showIf(chain(m_pLayout, "petFoster.attrAdd" + n + ".full"), cap >= 0 && bonus >= cap);
    relayout(m_pLayout, "petFoster.attrAdd" + n);
    if (!pending) continue;
    const int d = truncated(valueOf(m_creature.lastfosterattr(), code));
    const std::string change = "petFoster.attrChange" + n;
    if (auto* count = chain<engine::LabelTTF>(m_pLayout, change + ".count")) {
      count->setColor(d >= 0 ? kGainColour : kLossColour);
      count->enableStroke(kStrokeColour, kStrokeSize);
      // A loss brings its own minus sign from to_string, so the plus text goes before gains and
      // zero only.
      count->setString((d >= 0 ? plus + std::to_string(d) : std::to_string(d)).c_str());
    }
    if (auto* arrow = chain<engine::Sprite>(m_pLayout, change + ".arrow")) {
      if (engine::Texture2D* texture =
              engine::TextureCache::sharedTextureCache()->addImage(d >= 0 ? kArrowUp : kArrowDown))
        arrow->setTexture(texture);
      // Zero takes the gain colour and picture above, so the arrow has to be hidden for it here.
      arrow->setVisible(d != 0);
    }
    relayout(m_pLayout, change);
  }
}

// -- taps

void FosterLayer::onSelectFosterLevel(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  // Clamped because the level is later added to kCostConfig and sent to the server: a tag of -1
  // gives 0, one of kLevels gives kLevels - 1.
  m_nLevel = std::min(std::max(item->getTag(), 0), foster::kLevels - 1);
  if (auto* dot = chain(m_pLayout, "petFoster.fosterTypeNode.selectDot"))
    Layout(dot, kAnchorLeft, item, kAnchorLeft, engine::Point(1, 1), false);
}

// Lowers the local item counts once the server has accepted a roll; a price of 5 is passed on as
// -5. The level is a parameter because the reply handlers also call this when the layer is gone.
void FosterLayer::takeCost(int level) {
  for (const foster::Cost& cost : foster::parseCost(GameTables::current().configText(foster::kCostConfig + level)))
    changeItemCount(cost.objectId, -cost.count);
}

// Writes a reply into the shared records without needing a layer, so a result is kept when the
// screen was closed meanwhile. The hero's record is replaced only when the ids agree; a pet that
// the lookup does not find is not added.
void FosterLayer::book(const DataContract::CreatureBaseInfo& fresh, bool hero) {
  if (hero) {
    DataContract::CreatureBaseInfo* cached = CGamePlay::getInstance()->m_userInfo.mutable_heroinfo();
    if (cached->id() == fresh.id()) cached->CopyFrom(fresh);
    return;
  }
  if (DataContract::CreatureBaseInfo* cached =
          getMutablePetInfo(GameState::current().allPets.mutable_pets(), fresh.id()))
    cached->CopyFrom(fresh);
}

void FosterLayer::takeOver(const DataContract::CreatureBaseInfo& fresh) {
  m_creature.CopyFrom(fresh);
  book(fresh, forHero());
}

// Checks the whole price before asking for the roll; the items are taken only when the server
// answers ERR_OK. The first item in short supply opens the dialog, and nothing is sent.
void FosterLayer::onBtnFoster(engine::Object*) {
  // Kept in a local and captured, so the reply takes the price of the level that was sent even
  // when another was tapped in between.
  const int level = m_nLevel;
  for (const foster::Cost& cost : foster::parseCost(GameTables::current().configText(foster::kCostConfig + level)))
    if (getItemCount(cost.objectId) < cost.count) {
      navigator().open(ScreenId::LackResDialog, ScreenArgs{cost.objectId}.withFlag(true));
      return;
    }
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  engine::NodeHandle<FosterLayer> self(this);
  if (forHero()) {
    proxy->Foster(level,
                  [self, level](const DataContract::UserInfoMsg& reply) {
                    if (reply.error() != DataContract::ERR_OK) {
                      showServerError(reply.error());
                      return;
                    }
                    // Price, record and status bar come before the layer test, because the roll
                    // has been made whether or not the screen is still open. The bar is refreshed
                    // after takeCost, when the counts are already lowered.
                    takeCost(level);
                    book(reply.info().heroinfo(), true);
                    hubService().refreshStatusBar();
                    FosterLayer* layer = self.get();
                    if (!layer) return;
                    layer->takeOver(reply.info().heroinfo());
                    layer->refreshRightRegion();
                    layer->startFosterEffectAnim();
                    playSoundEffect(kFosterSound, false);
                    layer->guideFromOnBtnFoster();
                  },
                  {});
    return;
  }
  proxy->FosterPet(m_creature.id(), level,
                   [self, level](const DataContract::PetInfoMsg& reply) {
                     if (reply.error() != DataContract::ERR_OK) {
                       showServerError(reply.error());
                       return;
                     }
                     book(reply.info(), false);
                     takeCost(level);
                     hubService().refreshStatusBar();
                     FosterLayer* layer = self.get();
                     if (!layer) return;
                     layer->takeOver(reply.info());
                     layer->refreshRightRegion();
                     layer->startFosterEffectAnim();
                   },
                   {});
}

// Asks the server to keep the pending changes. The button goes off first, so that a second tap
// cannot send the same save while the answer is awaited.
void FosterLayer::onBtnSave(engine::Object* sender) {
  auto* button = dynamic_cast<engine::MenuItemImage*>(sender);
  if (button) button->setEnabled(false);
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  engine::NodeHandle<FosterLayer> self(this);
  // A save the server refused, or never answered, leaves the result
  // pending: the button comes back so that it can be saved again.
  auto failed = [self](int code) {
    // Code 0 stands for a missing answer, as timedOut passes it: no error is shown, but the right
    // region is still refreshed.
    if (code != 0) showServerError(code);
    if (FosterLayer* layer = self.get()) layer->refreshRightRegion();
  };
  auto timedOut = [failed] {
    failed(0);
    return true;
  };
  if (forHero()) {
    proxy->SaveFoster(
        0,
        [self, failed](const DataContract::UserInfoMsg& reply) {
          if (reply.error() != DataContract::ERR_OK) {
            failed(reply.error());
            return;
          }
          book(reply.info().heroinfo(), true);
          FosterLayer* layer = self.get();
          if (!layer) return;
          // Must come before takeOver: the arrows read their changes from the lastfosterattr of
          // m_creature, which takeOver replaces with the reply's.
          layer->runFosterAction();
          layer->takeOver(reply.info().heroinfo());
          layer->guideFromOnBtnSave();
        },
        timedOut);
    return;
  }
  proxy->SavePetFoster(
      m_creature.id(),
      [self, failed](const DataContract::PetInfoMsg& reply) {
        if (reply.error() != DataContract::ERR_OK) {
          failed(reply.error());
          return;
        }
        syncMyPetInfo(reply.info());
        FosterLayer* layer = self.get();
        if (!layer) return;
        layer->runFosterAction();
        layer->takeOver(reply.info());
      },
      timedOut);
}

// -- animations

void FosterLayer::startFosterEffectAnim() {
  recordScreenCall("FosterLayer::startFosterEffectAnim");
  engine::Node* node = chain(m_pLayout, "petFoster.attributesNode");
  if (!node) return;
  Script::Instance().AddParameter("node", node);
  Script::Instance().Run("FosterAnim()");
}

// Flies a copy of each visible change arrow to the bonus count of its row. It takes the changes
// from m_creature and the places from the screen, so both must still be as they were before the
// save. The copies are children of the running scene, where world coordinates serve as positions.
void FosterLayer::runFosterAction() {
  float longest = 0;
  engine::Scene* running = runningScene();
  engine::NodeHandle<FosterLayer> self(this);
  for (int r = 0; r < foster::kRows; ++r) {
    const std::string n = std::to_string(r);
    engine::Node* change = chain(m_pLayout, "petFoster.attrChange" + n);
    if (change && change->isVisible()) {
      auto* arrow = chain<engine::Sprite>(m_pLayout, "petFoster.attrChange" + n + ".arrow");
      if (arrow) arrow->setVisible(false);
      const int d = truncated(valueOf(m_creature.lastfosterattr(), foster::kRowAttribute[r]));
      engine::Node* target = chain(m_pLayout, "petFoster.attrAdd" + n + ".count");
      engine::Sprite* flying = d != 0 ? engine::Sprite::create(d > 0 ? kArrowUp : kArrowDown) : nullptr;
      if (arrow && target && flying && running) {
        const engine::Point start = worldCentre(arrow);
        const engine::Point end = worldCentre(target);
        // Distance over speed gives the arrows the same average pace however far they go: 300
        // points take 1.5 seconds.
        const float time = std::hypot(end.x - start.x, end.y - start.y) / kArrowSpeed;
        longest = std::max(longest, time);
        // lrand48 yields 0 to 2147483647, so u runs from 0 to 1. With u = 0.25 the height is |50 -
        // 100| = 50, signed so that gains bend up and losses down.
        const float u = static_cast<float>(lrand48()) / 2147483648.0f;
        const float h = std::fabs(kBendRange * u - kBendRange / 2) * (d > 0 ? 1 : -1);
        engine::BezierConfig path;
        // The control points lie straight over or under the start and the end. From (100, 200) to
        // (300, 200) with h = 50 they are (100, 250) and (300, 250).
        path.controlPoint_1 = engine::Point(start.x, start.y + h);
        path.controlPoint_2 = engine::Point(end.x, end.y + h);
        path.endPosition = end;
        flying->setPosition(start);
        running->addChild(flying);
        // Turn and flight run together in the Spawn for the same time. The burst comes next and
        // the removal last, because callAfterAction needs the arrow's position and parent.
        flying->runAction(engine::Sequence::create(
            engine::Show::create(),
            engine::Spawn::create(engine::RotateBy::create(time, d > 0 ? -kArrowTurn : kArrowTurn),
                                  engine::EaseIn::create(engine::BezierTo::create(time, path), kArrowEase), nullptr),
            engine::CallFunc::create([self, flying] {
              if (FosterLayer* layer = self.get()) layer->callAfterAction(flying);
            }),
            engine::RemoveSelf::create(), nullptr));
      }
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(longest), engine::CallFunc::create([self] {
                                         if (FosterLayer* layer = self.get()) layer->refreshRightRegionCallback();
                                       }),
                                       nullptr));
  }
  m_fLastFlight = longest;
}

// Starts a burst where the arrow ended its flight. The particle node removes itself when finished,
// so no pointer to it is kept here.
void FosterLayer::callAfterAction(engine::Node* arrow) {
  engine::Scene* running = runningScene();
  if (!arrow || !running) return;
  engine::ParticleSystemQuad* particle = engine::ParticleSystemQuad::create(kParticle);
  if (!particle) return;
  particle->setTexture(engine::TextureCache::sharedTextureCache()->addImage(kParticleTexture));
  particle->setScale(kParticleScale);
  particle->setAutoRemoveOnFinish(true);
  particle->setPosition(worldCentre(arrow));
  running->addChild(particle, kParticleZ);
}

// -- the foster guide (1019): the hero's first roll and save

void FosterLayer::guideFromInitStaticRegion() {
  // Runs at the end of initStaticRegion, when the roll button already has its tap handler.
  GuideService* guide = runningGuide();
  if (!guide || guide->getCurGuideDate().guideType != kFosterGuide) return;
  engine::Node* button = chain(m_pLayout, "petFoster.btnFoster");
  if (!button) return;
  guide->GuideReset(this, button, guideArrowStep(guide->getCurGuideDate(), button, engine::Point(1, 0)), true);
}

// Called after refreshRightRegion has drawn the new roll, so the save button is up to date before
// the guide points to it.
void FosterLayer::guideFromOnBtnFoster() {
  GuideService* guide = runningGuide();
  if (!guide) return;
  if (guide->getCurGuideDate().guideType == kFosterGuide)
    if (engine::Node* button = chain(m_pLayout, "petFoster.btnSave"))
      guide->GuideReset(nullptr, button, guideArrowStep(guide->getCurGuideDate(), button, engine::Point(-1, 0)), true);
  guide->SetGuideFinish(kFosterGuide);
}

// Tests the guide's type first, so that a save during another guide does not end that one.
void FosterLayer::guideFromOnBtnSave() {
  GuideService* guide = runningGuide();
  if (guide && guide->getCurGuideDate().guideType == kFosterGuide) guide->GuideEnd();
}

// -- the side menu

FosterMenuLayer* FosterMenuLayer::create() { return engine::createAutoreleased<FosterMenuLayer>(); }

bool FosterMenuLayer::init() {
  if (!engine::Layer::init()) return false;
  // The size is set before the panel is added, so that the panel finds the layer at window size.
  setContentSize(engine::Director::sharedDirector()->getWinSize());
  m_pPanel = petscreen::addPopSceneMenuPanel(this, nullptr);
  return true;
}
