/*
 * Handles taps and requests that many screens share: object details, hints, going back, other
 * players' lineups and buying action points. A tapped node carries its object id in its tag, and
 * the range of the id chooses the item, equipment or pet table. Details open through the navigator
 * or as an InfoDialog over the running scene. Server requests answer later, so their handlers hold
 * references to the nodes they will use. The player replies, the pending action and the shared
 * callback object outlive any one screen.
 */
#include "GameCallbacks.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "GameCues.h"
#include "GameException.h"
#include "GameTables.h"
#include "Global.h"
#include "HubService.h"
#include "HintBox.h"
#include "Layout.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "actions/Action.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"

using engine::Node;
using engine::Point;
using engine::Size;

// The action to run after the next successful purchase, or null. The class owns one reference
// while it is set.
engine::Action* GAME_CALLBACKS::s_pFunc = nullptr;

namespace {

// Hints: where an item comes from (a format for its name and source), the
// profession heading and the first profession's name (the others follow
// it), and the question before buying action points (a format for the
// price and the points bought).
constexpr int kItemSourceText = 1014;
constexpr int kProfessionText = 2165;
constexpr int kFirstProfessionNameText = 2166;
constexpr int kBuyActionPointsText = 2114;

engine::Director* director() { return engine::Director::sharedDirector(); }
engine::Scene* runningScene() { return director()->getRunningScene(); }

void replaceWith(engine::Scene* scene) {
  // Lets callers pass a screen the navigator could not make; the current scene then stays.
  if (scene) director()->replaceScene(scene);
}

void errorHint(int code) {
  Global* global = Global::sharedGlobal();
  // A handler installed in Global takes the error instead of the hint box, not in addition to it.
  if (global->showErrorHint) {
    global->showErrorHint(code);
    return;
  }
  HintBox::show(errorString(code, true), HintBox::kTextRed, false, false);
}

// A counted reference to an engine object for as long as a reply handler
// that may use it exists (the requester drops the handler after the reply
// or at the time-out).
std::shared_ptr<engine::Object> hold(engine::Object* object) {
  // Null is allowed: a shared_ptr with a custom deleter calls it even for a null pointer, hence
  // the test in the deleter too. The release comes when the last copy goes, including the copies
  // inside stored reply handlers.
  if (object) object->retain();
  return std::shared_ptr<engine::Object>(object, [](engine::Object* o) {
    if (o) o->release();
  });
}

// The id a node carries in its tag, all 64 bits of it.
int64_t tagOf(engine::Object* sender) {
  // A null sender also fails the cast, so it gives -1 like a sender that is not a node.
  auto* node = dynamic_cast<Node*>(sender);
  return node ? node->getTag64() : -1;
}

// Type ids of the tables are ints; a larger id has no row.
bool fitsTableId(int64_t id) { return id >= INT_MIN && id <= INT_MAX; }

// Ids from 50000 are pets, 20000 to 49999 equipment, and lower ones items: 20001 is looked up in
// the equipment table and 1001 in the items. An id without a row gives an empty name.
std::string objectName(int64_t id) {
  if (!fitsTableId(id)) return std::string();
  const GameTables& t = GameTables::current();
  const int key = static_cast<int>(id);
  if (id > 49999) {
    const auto* row = findRow(t.pets, key);
    return row ? row->Name : std::string();
  }
  if (id > 19999) {
    const auto* row = findRow(t.equips, key);
    return row ? row->Name : std::string();
  }
  const auto* row = findRow(t.items, key);
  return row ? row->Name : std::string();
}

// One reply kept for the process and overwritten by the next one. Replies by id and by name are
// kept apart, so neither request replaces the other's result.
DataContract::UserInfoMsg& playerInfoReply() {
  static DataContract::UserInfoMsg reply;
  return reply;
}
DataContract::UserInfoMsg& playerInfoByNameReply() {
  static DataContract::UserInfoMsg reply;
  return reply;
}

// The lineup layer of another player over the running scene; with
// `lowered`, under a lowered touch priority.
engine::Node* openLineup(const DataContract::UserInfo& info, Node* node, bool lowered) {
  return navigator().addToRunning(ScreenId::PlayerLineup,
                                  ScreenArgs{0, 1}.withUser(info).withReturnTo(node).withFlag(lowered), 10000);
}

// The pet details layer of a pet type over the running scene.
void openPetDetails(int petTypeId, Node* node) {
  engine::Scene* scene = runningScene();
  if (!scene) return;
  // Without a node to return to, the running scene takes its place.
  navigator().addToRunning(ScreenId::PetDetails, ScreenArgs{petTypeId, 0, 2}.withReturnTo(node ? node : scene), 10000);
}

// The equipment details layer of an equipment type; nothing for a type the
// equipment table lacks.
void openEquipDetails(int equipTypeId, Node* node) {
  engine::Scene* scene = runningScene();
  // The equipment made here belongs to this function, and the unique_ptr frees it on every way
  // out.
  std::unique_ptr<DataContract::EquipmentInfo> equip(stuffEquipInfo(equipTypeId));
  if (!scene || !equip) return;
  DataContract::CreatureBaseInfo* hero = CGamePlay::getInstance()->m_userInfo.mutable_heroinfo();
  navigator().addToRunning(ScreenId::EquipInfo,
                           ScreenArgs{0}.withFlag(true).withEquipment(*equip, hero).withReturnTo(node), 10000);
}

engine::Color3B nameColour(int quality) {
  switch (quality) {
    case 0: return engine::Color3B{100, 239, 104};
    case 1: return engine::Color3B{100, 253, 254};
    case 2: return engine::Color3B{233, 106, 248};
    case 3: return engine::Color3B{251, 212, 100};
    case 4: return engine::Color3B{246, 104, 109};
    default: return engine::Color3B{191, 192, 194};
  }
}

engine::LabelTTF* descriptionLabel(const std::string& text, int size, const engine::Color3B& fill, float width) {
  engine::FontDefinition def;
  def.m_fontName = getDefaultFont();
  def.m_fontSize = size;
  def.m_alignment = engine::kTextAlignmentLeft;
  // Height 0 leaves the height to the text. Width 0, as oneLineWidth passes, means no wrapping at
  // all.
  def.m_dimensions = Size(width, 0);
  def.m_fontFillColor = fill;
  def.m_stroke.m_strokeEnabled = true;
  def.m_stroke.m_strokeColor = engine::Color3B{0, 0, 0};
  def.m_stroke.m_strokeSize = 3;
  return engine::LabelTTF::createWithFontDefinition(text.c_str(), def);
}

// The width of `text` on one line at the description's style.
float oneLineWidth(const std::string& text) {
  // Size 16 and the shared stroke must match the description label in initWithId, or the choice
  // between the two frames would rest on a wrong width. The colour does not matter.
  engine::LabelTTF* label = descriptionLabel(text, 16, engine::Color3B{255, 255, 255}, 0);
  return label ? label->getContentSize().width : 0;
}

}  // namespace

GAME_CALLBACKS* GAME_CALLBACKS::shared() {
  // Lives for the process: menu items of any screen may name it as target.
  static GAME_CALLBACKS* instance = new GAME_CALLBACKS();
  return instance;
}

void GAME_CALLBACKS::setPendingAction(engine::Action* action) {
  if (action == s_pFunc) return;
  // The new action is retained before the old one is released. Passing null just drops the pending
  // action.
  if (action) action->retain();
  if (s_pFunc) s_pFunc->release();
  s_pFunc = action;
}

void GAME_CALLBACKS::buyAP(engine::Object*) {
  MyServerProxy* game = Global::serverProxy();
  if (!game) return;
  game->BuyActionPoints(0,
                        [](const DataContract::BuyAPMsg& reply) {
                          if (reply.error() != DataContract::ERR_OK) {
                            errorHint(reply.error());
                            return;
                          }
                          CGamePlay* play = CGamePlay::getInstance();
                          // The reply carries the new totals, not differences. They are stored
                          // before the status bar is refreshed, so that it can show them.
                          play->setuseInfoAttribute(DataContract::ActionPoints, static_cast<int>(reply.actionpoint()));
                          play->setuseInfoAttribute(DataContract::BindedDiamond, static_cast<int>(reply.binddiamond()));
                          play->setuseInfoAttribute(DataContract::Diamond, static_cast<int>(reply.diamond()));
                          hubService().refreshStatusBar();
                          // A refused purchase returns earlier and leaves the action pending for a
                          // later one.
                          if (s_pFunc) {
                            engine::Action* action = s_pFunc;
                            // Cleared before the action runs, so a setPendingAction made meanwhile
                            // neither releases this action nor gets lost. The release below gives
                            // back the reference taken when it was set; with no running scene the
                            // action is dropped unrun.
                            s_pFunc = nullptr;
                            if (engine::Scene* scene = runningScene()) scene->runAction(action);
                            action->release();
                          }
                        },
                        {});
}

void GAME_CALLBACKS::beKicked(engine::Object*) {
  replaceWith(navigator().scene(ScreenId::Loading));
  Global::sharedGlobal()->m_bNetErrorShown = false;
}

void GAME_CALLBACKS::onBtnPopScene(engine::Object*) {
  if (areaLinks().guide()->getCurGuideType() == 1022) areaLinks().guide()->GuideEnd();
  // The last scene must not be popped, since the director would have nothing left to run. In that
  // case the scene to return to is worked out from where the player came from.
  if (director()->getSceneCount() > 1) {
    director()->popScene();
    return;
  }
  if (Global::sharedGlobal()->m_nReturnToTask != 0) {
    // The task return wins over the activity type. Resetting the type keeps a leftover 11 from
    // sending a later return to the tower.
    areaLinks().setActivityType(-1);
    replaceWith(navigator().scene(ScreenId::Task));
  } else if (areaLinks().activityType() == 11) {
    replaceWith(navigator().scene(ScreenId::QibaoTower));
  } else {
    replaceWith(navigator().scene(ScreenId::Hub));
  }
}

void GAME_CALLBACKS::onItemImageClicked(engine::Object* sender) {
  HintBox::show(objectName(tagOf(sender)), HintBox::kTextGreen, false, false);
}

void GAME_CALLBACKS::OnItemImageClickedEnabledTips(engine::Object* sender) {
  const int64_t id = tagOf(sender);
  // Looks in the item table alone, so a tap on equipment, a pet or an unknown id shows nothing.
  if (!fitsTableId(id)) return;
  const auto* row = findRow(GameTables::current().items, static_cast<int>(id));
  if (!row) return;
  // Shown with true as the third argument, unlike the other hints here; OnBtnCloseTips takes it
  // down through closeHolding.
  HintBox::show(formatText(dictionaryText(kItemSourceText), {row->Name, row->ComeFrom}), HintBox::kTextGreen, true,
                false);
}

void GAME_CALLBACKS::OnBtnCloseTips(engine::Object*) { HintBox::closeHolding(); }

void GAME_CALLBACKS::onProfessionIconClicked(engine::Object* sender) {
  const int64_t profession = tagOf(sender);
  if (!fitsTableId(profession)) return;
  // The name's text id is the first one plus the profession, so profession 2 reads text 2168.
  const std::string text =
      dictionaryText(kProfessionText) + dictionaryText(kFirstProfessionNameText + static_cast<int>(profession));
  HintBox::show(text, HintBox::kTextGreen, false, false);
}

void GAME_CALLBACKS::onObjectClicked(engine::Object* sender) {
  InfoDialog::ShowInfoDialog(tagOf(sender), dynamic_cast<Node*>(sender));
}

void GAME_CALLBACKS::showLackRes(engine::Object* sender) {
  auto* item = dynamic_cast<engine::MenuItemImage*>(sender);
  // The range is checked on the 64-bit tag, because the int from getTag below could not show that
  // a larger id had been cut.
  if (!item || !fitsTableId(item->getTag64())) return;
  navigator().open(ScreenId::LackResDialog, ScreenArgs{item->getTag()}.withFlag(true));
}

void GAME_CALLBACKS::onBtnFilterPet(engine::Object* sender) {
  auto* item = dynamic_cast<engine::MenuItemImage*>(sender);
  if (!runningScene() || !item) return;
  navigator().addToRunning(ScreenId::PetSort, ScreenArgs{}.withReturnTo(item), 101);
}

void GAME_CALLBACKS::OnBtnReturnActivity(engine::Object*) { replaceWith(navigator().scene(ScreenId::Hub)); }

// --- InfoDialog

void InfoDialog::ShowInfoDialog(int64_t id, Node* node) {
  engine::Scene* scene = runningScene();
  if (!scene) return;
  // Removes the earlier dialog by its tag, so at most one is on the scene. This happens even if
  // the new id turns out to have no dialog.
  scene->removeChildByTag(kTag, true);
  auto* dialog = new InfoDialog();
  // Hold the tapped node while the dialog is built: opening a details
  // layer may remove the screen that holds it.
  std::shared_ptr<engine::Object> keep = hold(node);
  if (!dialog->init() || !dialog->initWithId(id, node)) {
    // A plain delete is right here because the dialog has not been autoreleased or added to a
    // parent. False from initWithId may also mean that a details layer was opened instead.
    delete dialog;
    return;
  }
  dialog->autorelease();
  dialog->setTag(kTag);
  scene->addChild(dialog, kZOrder, kTag);
}

// True means the dialog is filled and should be added. False covers an unknown id, a broken layout
// and the cases where another layer or a hint has already answered the tap.
bool InfoDialog::initWithId(int64_t id, Node* node) {
  m_id = id;
  if (!fitsTableId(id)) return false;
  const int key = static_cast<int>(id);
  if (id >= 50000) {
    openPetDetails(key, node);
    return false;
  }
  if (id >= 20000) {
    openEquipDetails(key, node);
    return false;
  }
  const auto* row = findRow(GameTables::current().items, key);
  if (!row) return false;
  // A fragment shows what it belongs to: a ParentId with an equipment row, say 20001, opens the
  // equipment, one from 50000 opens the pet, and any other shows the item's description as a hint.
  if (row->Flag & tables::kItemFlagFragment) {
    const int parent = row->ParentId;
    if (findRow(GameTables::current().equips, parent))
      openEquipDetails(parent, node);
    else if (parent >= 50000)
      openPetDetails(parent, node);
    else
      HintBox::show(row->Description, HintBox::kTextGreen, false, false);
    return false;
  }

  Node* icon = createItemIcon(Size(100, 100), key, 0, -1);
  const Size window = director()->getWinSize();
  ConfigurableNode* layout = ConfigurableNode::create(window, "QibaoTower/itemDes.xml");
  try {
    Node* bg = layout->getByName("mainBg");
    const float iconWidth = icon->getContentSize().width * icon->getScaleX();
    // The 20 is the 10 left of the icon plus the 10 between icon and texts, as placed below. A
    // frame 500 wide with an icon 100 wide leaves 380.
    float width = bg->getContentSize().width - 20 - iconWidth;
    // A description too long for one line gets the second layout. The frame and the close item
    // must then come from that layout, which is why bg is fetched again and the close item is
    // looked up after this choice.
    if (oneLineWidth(row->Description) > width) {
      layout = ConfigurableNode::create(window, "QibaoTower/itemDes2.xml");
      bg = layout->getByName("mainBg");
      // The texts wrap at the larger frame's width.
      width = bg->getContentSize().width - 20 - iconWidth;
    }
    auto* close = layout->getByName<engine::MenuItem>("closeItem");
    // The dialog takes the touches for itself, so without this item the player could not close it.
    if (!close) return false;

    // Each piece is placed against the one before it: name beside the icon, type below the name,
    // description below the type. Changing the order would place a label against one that has no
    // position yet.
    Layout(icon, kAnchorTopLeft, bg, kAnchorTopLeft, Point(10, 15), true);
    bg->addChild(icon);
    engine::LabelTTF* name = descriptionLabel(row->Name, 30, nameColour(row->Quality), width);
    Layout(name, kAnchorTopLeft, icon, kAnchorTopRight, Point(10, 0), false);
    bg->addChild(name);
    engine::LabelTTF* type = descriptionLabel(row->GameItemDesc, 22, engine::Color3B{255, 255, 255}, width);
    Layout(type, kAnchorTopLeft, name, kAnchorBottomLeft, Point(0, 5), false);
    bg->addChild(type);
    engine::LabelTTF* text = descriptionLabel(row->Description, 16, engine::Color3B{255, 255, 255}, width);
    Layout(text, kAnchorTopLeft, type, kAnchorBottomLeft, Point(0, 5), false);
    bg->addChild(text);
    // Not setTarget: the item would hold the dialog that holds the item.
    std::weak_ptr<bool> alive = m_alive;
    close->setCallback([this, alive](engine::Object* sender) {
      // The weak pointer expires with m_alive, so a late tap after the dialog is gone never
      // reaches the captured this.
      if (!alive.expired()) onClose(sender);
    });
  } catch (const GameException&) {
    // The layout lacks its controls: no dialog rather than half of one.
    return false;
  }
  // Touches are claimed once the layout is complete, so a failed build has registered nothing that
  // would need undoing.
  setTouchEnabled(true);
  m_layout = layout;
  addChild(layout);
  return true;
}

// Nothing may follow the removal, since it can drop the last reference and destroy the dialog.
void InfoDialog::onClose(engine::Object*) { removeFromParentAndCleanup(true); }

void InfoDialog::registerWithTouchDispatcher() {
  // The true swallows the touches this delegate claims. As ccTouchBegan claims each one, delegates
  // with a later priority do not see them.
  director()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool InfoDialog::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

// --- player details

void showPlayerInfo(int64_t playerId, Node* node) {
  MyServerProxy* game = Global::serverProxy();
  if (!game) return;
  // The screen may close before the reply comes. The handler's copy of this reference keeps the
  // raw node pointer valid until the handler is dropped.
  std::shared_ptr<engine::Object> keep = hold(node);
  game->GetUserDetailInfo(static_cast<uint64_t>(playerId),
                          [keep, node](const DataContract::UserInfoMsg& reply) {
                            if (reply.error() != DataContract::ERR_OK) {
                              errorHint(reply.error());
                              return;
                            }
                            // Copied first, because the reply is only lent to the handler while
                            // the lineup and lastPlayerInfoReply need one that stays. An error
                            // returns earlier and keeps the previous reply.
                            playerInfoReply() = reply;
                            openLineup(playerInfoReply().info(), node, false);
                          },
                          {});
}

void showPlayerInfoByName(const std::string& name, Node* node) {
  MyServerProxy* game = Global::serverProxy();
  if (!game) return;
  std::shared_ptr<engine::Object> keep = hold(node);
  game->GetUserDetailInfoByName(name,
                                [keep, node](const DataContract::UserInfoMsg& reply) {
                                  if (reply.error() != DataContract::ERR_OK) {
                                    errorHint(reply.error());
                                    return;
                                  }
                                  // Same path as the request by id, but with its own kept reply
                                  // and with the lineup under a lowered touch priority.
                                  playerInfoByNameReply() = reply;
                                  openLineup(playerInfoByNameReply().info(), node, true);
                                },
                                {});
}

const DataContract::UserInfoMsg& lastPlayerInfoReply() { return playerInfoReply(); }
const DataContract::UserInfoMsg& lastPlayerInfoByNameReply() { return playerInfoByNameReply(); }

// --- buying action points

std::string buyApPrice(const std::string& prices, int count) {
  // The list holds the price of each purchase in turn, and the last one repeats. With "10;20;30",
  // count 0 gives 10, count 2 and count 5 give 30, and a negative count is read as 0.
  const std::vector<std::string> pieces = split(prices, ';');
  if (pieces.empty()) return std::string();
  if (count < 0) count = 0;
  return static_cast<size_t>(count) < pieces.size() ? pieces[count] : pieces.back();
}

void addBuyApDialog(Node* node, engine::Object* target, engine::SEL_MenuHandler handler) {
  MyServerProxy* game = Global::serverProxy();
  // Without a node there is nothing to put the dialog on, so no request is sent.
  if (!game || !node) return;
  if (!handler) {
    // The shared purchase runs on its own object, not on the caller's.
    target = GAME_CALLBACKS::shared();
    // Target and handler must change together, because the member function is called on the
    // target.
    handler = menu_selector(GAME_CALLBACKS::buyAP);
  }
  std::shared_ptr<engine::Object> keepNode = hold(node);
  std::shared_ptr<engine::Object> keepTarget = hold(target);
  // Asks the server first and builds the dialog from the answer, because the price depends on the
  // count in the reply. Nothing is bought until the player confirms and the handler runs.
  game->UpdateActionPointsInfo(
      1,
      [keepNode, keepTarget, node, target, handler](const DataContract::BuyAPMsg& reply) {
        if (reply.error() != DataContract::ERR_OK) {
          errorHint(reply.error());
          return;
        }
        const GameTables& t = GameTables::current();
        const std::string price = buyApPrice(t.configText(2015), static_cast<int>(reply.count()));
        // The price goes in as a number; atoi turns an empty price into 0.
        const std::string message =
            formatText(dictionaryText(kBuyActionPointsText), {std::atoi(price.c_str()), t.configText(2016)});
        Dialog* dialog = Dialog::createWithParams(Dialog::DT_CHOICE, message.c_str(), target, handler, Size(0, 0),
                                                  nullptr, Dialog::kDefaultPriority);
        if (dialog) node->addChild(dialog);
      },
      {});
}
