/*
 * Runs the social screen, where one table shows in turn the friends, requests, blacklist, dating
 * rows or enemies, and the love tree takes its place for a married player. setListId is the hub:
 * it arranges the shared widgets and starts the list's request; the reply fills the list and
 * reloads the table, whose cells read their records back by row. Friends, requests and blacklist
 * are kept outside the screen and outlive it, so replies find a screen through s_sharedInstance or
 * a NodeHandle. A row number holds for the current list until that list changes.
 */
#include "SocialLayer.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "ChatNode.h"
#include "ChatRecord.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "GameCues.h"
#include "GuideDate.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "SceneState.h"
#include "ScreenCalls.h"
#include "SocialCell.h"
#include "SocialScreens.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VendorSdk.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "touch/Touch.h"
#include "views/EditBox.h"

namespace {

constexpr int kScreenNumber = 1033;
// Touches go to lower numbers first: the screen's menus at -140 are asked before the layer at
// -129. A tap on a button in the top strip therefore reaches the button, although ccTouchBegan
// claims the strip around it.
constexpr int kTouchPriority = -129;
constexpr int kMenuPriority = -140;
// Taken off the height of both the panel and the table when the screen stands in the arena.
constexpr float kArenaShortening = 50;
constexpr int kAwardTaken = DataContract::ERR_AWARD_HAS_TAKEN;  // 63
constexpr int kGiftPointsConfig = 4110;
constexpr int kRequestCue = 503;
constexpr int kGiftCue = 534;
constexpr int kLoveTreeCue = 1015;
constexpr int kSocialGuide = 1007;

// Dictionary texts.
constexpr int kAddPromptText = 2003;
constexpr int kBlacklistPromptText = 2004;
constexpr int kRequestSentText = 2019;
constexpr int kEmptyNameText = 2021;
constexpr int kBlacklistedNameText = 2071;
constexpr int kOwnNameBlacklistText = 2173;
constexpr int kOwnNameFriendText = 6031;
constexpr int kOnBlacklistText = 6040;
constexpr int kDatingEmptyText = 9006;
constexpr int kDatingDetailText = 7209;
constexpr int kRecommendText = 8218;
constexpr int kReceivesLeftText = 11019;
constexpr int kGiftsReceivedText = 11025;
constexpr int kNoGiftText = 11074;

// A live reference into the player state, not a copy: setters that take it change the player's
// record at once.
DataContract::CreatureBaseInfo& ownHero() { return *CGamePlay::getInstance()->m_userInfo.mutable_heroinfo(); }
bool isMarried() { return ownHero().has_partner(); }

engine::MenuItemSprite* imageItem(const char* normal, const char* selected, const char* disabled = nullptr) {
  return engine::MenuItemSprite::create(engine::Sprite::create(normal), engine::Sprite::create(selected),
                                        disabled ? engine::Sprite::create(disabled) : nullptr);
}
// A null item is skipped, since the side menu builds four of its five buttons and updateImages
// walks all five.
void setImages(engine::MenuItemSprite* item, const char* normal, const char* selected) {
  if (!item) return;
  item->setNormalImage(engine::Sprite::create(normal));
  item->setSelectedImage(engine::Sprite::create(selected));
}
void hint(const std::string& text, int type = HintBox::kTextRed) { HintBox::show(text, type, false, false); }
std::string formatted(int textId, long long n) { return formatText(dictionaryText(textId), {n}); }
long long giftPoints() { return std::atoll(GameTables::current().configText(kGiftPointsConfig).c_str()); }

// The friend of that id in the friend list, or null.
DataContract::UserInfo* friendById(uint64_t id) {
  // The pointer leads into s_obFriendList and is good until that list is shortened or filled
  // again. Replies therefore keep the id and look the friend up when they arrive.
  for (DataContract::UserInfo& f : *SocialLayer::s_obFriendList.mutable_info())
    if (f.heroinfo().id() == id) return &f;
  return nullptr;
}

// The parked private lines, filed once the friend list is known.
void fileParkedLines() {
  // A line goes to the spouse's chat when its sender or receiver has the spouse's name. That needs
  // the friend list: chat lines carry names, while the player's record holds the partner's id. A
  // single player's parked lines are dropped by the final clear.
  Global* g = Global::sharedGlobal();
  ChatRecords& records = g->m_chatRecords;
  const DataContract::CreatureBaseInfo& hero = ownHero();
  const DataContract::UserInfo* spouse = isMarried() ? friendById(hero.partner()) : nullptr;
  // The loop walks a copy of the pointers, so filing a record may change m_pendingChat without
  // upsetting the iteration.
  std::vector<ChatRecordUnit*> parked(records.m_pendingChat.begin(), records.m_pendingChat.end());
  for (ChatRecordUnit* record : parked) {
    if (!isMarried()) continue;
    const std::string spouseName = spouse ? spouse->heroinfo().name() : std::string();
    // The null test comes first: with a partner missing from the friend list spouseName is empty,
    // and a record with an empty name must not match it.
    if (spouse && (record->m_strFrom == spouseName || record->m_strTo == spouseName))
      records.addToChatRecordConsort(record);
    else
      records.ReceiveNewRecord(1, record->m_strFrom == hero.name());
  }
  records.m_pendingChat.clear();
}

void dropBlacklisted(ChatRecordList& list, const std::vector<DataContract::UserInfo>& blackList) {
  for (size_t i = list.size(); i-- > 0;) {
    const std::string& from = list.at(i)->m_strFrom;
    for (const DataContract::UserInfo& user : blackList) {
      if (user.heroinfo().name() != from) continue;
      list.clear(static_cast<int>(i), 1);
      // from refers to a string of the record just removed, so the inner loop must stop before
      // comparing it again.
      break;
    }
  }
}

}  // namespace

// The view stores nothing: each access asks GameState for its current blacklist, so the view
// follows a change of the current state. A pointer or iterator taken from it does not.
std::vector<DataContract::UserInfo>* BlackListView::operator->() const { return &GameState::current().blackList; }
std::vector<DataContract::UserInfo>& BlackListView::operator*() const { return GameState::current().blackList; }

// The screen that was initialised last, or null. Replies that may outlive their screen read it
// when they arrive, so a newer screen is the one refreshed.
SocialLayer* SocialLayer::s_sharedInstance = nullptr;
// A one-time wish of the code that opens the screen: 1 opens on the requests, 2 on the arena's
// enemies.
int SocialLayer::s_eAction = 0;
DataContract::FriendListMsg SocialLayer::s_obFriendList;
BlackListView SocialLayer::s_obBlackList;
DataContract::FriendListMsg SocialLayer::s_obInvitationList;
// Runs parallel to the screen's m_datingRows: one row number indexes both, so they are filled
// together in refreshDatingRows and shortened together in deleteAndRefresh.
std::vector<bool> SocialLayer::m_bEnable;

// init has already chosen a first list by the time create returns; a listId other than -1 replaces
// that choice. The number is cast as it is, so callers must pass a LIST_ID value.
engine::Scene* SocialLayer::scene(int listId) {
  Global::sharedGlobal()->m_nScreenId = kScreenNumber;
  engine::Scene* scene = engine::Scene::create();
  SocialLayer* layer = create();
  if (layer) {
    scene->addChild(layer, 0, kSceneTag);
    if (listId != -1) {
      layer->setListId(static_cast<LIST_ID>(listId));
      if (layer->m_sideMenu) layer->m_sideMenu->updateImages();
    }
  }
  NoticeLayer::AddTo(scene);
  return scene;
}

SocialLayer* SocialLayer::create() { return engine::createAutoreleased<SocialLayer>(); }

SocialLayer::~SocialLayer() {
  // While one scene replaces another, the new screen's init can run before the old screen is
  // destroyed. Without the comparison the old one would wipe the pointer to the new one.
  if (s_sharedInstance == this) s_sharedInstance = nullptr;
}

// Builds the shared widgets first and then lets setListId arrange them. That call has to stay near
// the end, as it uses the table, labels, buttons and edit box without testing them for null.
bool SocialLayer::init() {
  if (!engine::Layer::init()) return false;
  s_sharedInstance = this;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  const engine::Point m = kGlobalMargin;
  m_fromArena = s_eAction == 2;
  const float d = m_fromArena ? kArenaShortening : 0;

  if (ConfigurableNode* bg = createDecoBg(1, win)) {
    Layout(bg, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(0, 0), true);
    addChild(bg);
  }
  const engine::Size panelSize(win.width - kMenuPanelWidth - m.x, win.height - 2 * m.y - d);
  m_panel = createDecoBg(2, panelSize);
  if (!m_panel) return false;
  Layout(m_panel, kAnchorBottomLeft, this, kAnchorBottomLeft, m, true);
  addChild(m_panel, 0, kPanelTag);
  m_marriageBg = ConfigurableNode::create(panelSize - engine::Size(20, 20), "socialLayer/marriageBg.xml");
  if (m_marriageBg) {
    Layout(m_marriageBg, kAnchorBottomLeft, m_panel, kAnchorBottomLeft, m, true);
    m_panel->addChild(m_marriageBg, 1, kMarriageTag);
  }
  // At a window height of 640 the table is 538 high, or 488 in the arena. The full size is kept in
  // m_tableSize, because the friends page later shortens the view and computes from this value.
  m_tableSize = engine::Size(panelSize.width - 2 * m.x, win.height * 538 / 640 - d);
  m_table = engine::TableView::create(this, m_tableSize);
  m_table->setDelegate(this);
  m_table->setDirection(engine::kScrollViewDirectionVertical);
  m_table->setVerticalFillOrder(engine::kTableViewFillTopDown);
  Layout(m_table, kAnchorBottomLeft, m_panel, kAnchorBottomLeft, m, true);
  m_panel->addChild(m_table, 3, kTableTag);

  m_title = engine::Sprite::create("social_layer/friendLabel.png");
  if (m_title) {
    Layout(m_title, kAnchorBottomLeft, m_table, kAnchorTopLeft, engine::Point(-8, 23), false);
    m_panel->addChild(m_title, 3);
  }
  m_countLabel = engine::LabelTTF::create("", getDefaultFont(), 24);
  m_countLabel->setVisible(false);
  m_panel->addChild(m_countLabel, 3);

  // An invisible node over the part of the panel above the table; it gives ccTouchBegan a
  // rectangle to claim.
  m_topStrip = engine::Node::create();
  m_topStrip->setContentSize(engine::Size(panelSize.width, panelSize.height - m_tableSize.height));
  Layout(m_topStrip, kAnchorTopLeft, m_panel, kAnchorTopLeft, engine::Point(0, 0), true);
  m_panel->addChild(m_topStrip);

  m_receivesLabel =
      engine::LabelTTF::create(formatted(kReceivesLeftText, presentHigh(ownHero())).c_str(), getDefaultFont(), 22);
  m_receivesLabel->setColor(engine::Color3B(224, 204, 33));
  m_receivesLabel->enableStroke(engine::Color3B(0, 0, 0), 3);
  m_receivesLabel->setVisible(false);
  m_panel->addChild(m_receivesLabel, 3);

  m_receiveAll = imageItem("social_layer/getPhysicalAll1.png", "social_layer/getPhysicalAll2.png",
                           "social_layer/getPhysicalAll3.png");
  // The button callbacks may capture the bare this, since their items hang below this screen and
  // go with it. Server replies use a NodeHandle or s_sharedInstance instead.
  m_receiveAll->setCallback([this](engine::Object* s) { OnGetPhysicalAll(s); });
  m_receiveAll->setVisible(false);
  m_receiveAll->setTag(kReceiveAllTag);
  m_topButton = imageItem("social_layer/cancelBtn.png", "social_layer/cancelBtn_sel.png");
  m_topButton->setCallback([this](engine::Object* s) { OnTopButton(s); });
  m_topButton->setTag(kTopButtonTag);
  Layout(m_topButton, kAnchorCenter, m_table, kAnchorTopRight, engine::Point(-60, 34), false);
  m_confirm = imageItem("social_layer/confirmBtn.png", "social_layer/confirmBtn_sel.png");
  m_confirm->setCallback([this](engine::Object* s) { OnConfirm(s); });
  m_confirm->setTag(kConfirmTag);
  // The bar is laid out as a chain: top button, confirm, edit box, prompt. Each is placed against
  // the one before it, so the order of these Layout calls matters.
  Layout(m_confirm, kAnchorCenter, m_topButton, kAnchorLeft, engine::Point(62, 0), false);
  m_confirm->setVisible(false);
  m_menu = engine::Menu::createWithItems({m_receiveAll, m_topButton, m_confirm});
  m_menu->setPosition(engine::Point(0, 0));
  m_menu->setTouchPriority(kMenuPriority);
  m_panel->addChild(m_menu, 3, kMenuTag);

  engine::Scale9Sprite* boxBg = engine::Scale9Sprite::create("social_layer/topEditBg.png");
  m_editBox = engine::EditBox::create(engine::Size(210, 51), boxBg ? boxBg : engine::Scale9Sprite::create());
  m_editBox->setFont(getDefaultFont(), 26);
  m_editBox->setTouchPriority(kMenuPriority);
  m_editBox->setVisible(false);
  Layout(m_editBox, kAnchorRight, m_confirm, kAnchorLeft, engine::Point(12, 0), false);
  m_panel->addChild(m_editBox, 3, kEditBoxTag);
  m_prompt = engine::LabelTTF::create("", getDefaultFont(), 26);
  Layout(m_prompt, kAnchorRight, m_editBox, kAnchorLeft, engine::Point(0, 0), false);
  m_prompt->setVisible(false);
  m_panel->addChild(m_prompt, 3);

  // In the arena the enemies are the one list and m_sideMenu stays null, which is why its users
  // test it. Otherwise an action of 1 opens the requests; without one a married player starts at
  // the love tree and a single one at the dating page.
  if (m_fromArena) {
    setListId(LIST_ENEMY);
  } else {
    setListId(s_eAction == 1 ? LIST_INVITATION : isMarried() ? LIST_LOVE_TREE : LIST_DATING);
    m_sideMenu = SocialMenuLayer::create();
    if (m_sideMenu) addChild(m_sideMenu, 5, kSideMenuTag);
  }
  // Spent now, so the next screen opens with its default list unless its opener sets an action
  // again.
  s_eAction = 0;
  return true;
}

void SocialLayer::setTopButton(const char* normal, const char* selected) { setImages(m_topButton, normal, selected); }

// Choosing the list already shown does nothing, except on the dating page: tapping it again resets
// the mode and brings back the entry menu in place of the rows. The part after the switch is
// common to all lists and hides the edit bar and whatever belongs to another page.
void SocialLayer::setListId(LIST_ID id) {
  if (id == m_listId && id != LIST_DATING) return;
  m_listId = id;
  if (m_pLoveTree) m_pLoveTree->setVisible(false);
  if (m_chatMenu) m_chatMenu->setVisible(false);
  const char* title = "social_layer/friendLabel.png";
  switch (id) {
    case LIST_LOVE_TREE: {
      m_topButton->setVisible(false);
      m_table->setVisible(false);
      title = "social_layer/lovetreeLabel.png";
      // Made on the first visit and then kept hidden for later ones, unless setLoveTreeLayer has
      // already put a tree here.
      if (!m_pLoveTree) {
        LoveTreeLayer* tree = LoveTreeLayer::create();
        tree->setContentSize(m_panel->getContentSize() - engine::Size(50, 70));
        Layout(tree, kAnchorBottomLeft, m_panel, kAnchorBottomLeft, engine::Point(25, 0), true);
        m_pLoveTree = tree;
        m_panel->addChild(tree, 4);
      }
      m_pLoveTree->setVisible(true);
      if (!m_chatMenu) {
        engine::MenuItemSprite* chat = imageItem("GameMainLayer/ChatBtn5.png", "GameMainLayer/ChatBtn6.png");
        chat->setCallback([this](engine::Object* s) { OnBtnChat(s); });
        Layout(chat, kAnchorLeft, this, kAnchorLeft, engine::Point(0, 0), true);
        m_chatButton = chat;
        m_chatMenu = engine::Menu::createWithItem(chat);
        m_chatMenu->setPosition(engine::Point(0, 0));
        addChild(m_chatMenu, 6, kChatMenuTag);
      }
      m_chatMenu->setVisible(true);
      break;
    }
    case LIST_FRIENDS:
      setTopButton("social_layer/addFriendBtn.png", "social_layer/addFriendBtn_sel.png");
      m_topButton->setVisible(true);
      m_table->setVisible(true);
      // PhysicalCountDepict turns the receive button off and refreashPhysical turns it on again if
      // receives are left, so they must run in this order. Both work on the friends already held;
      // the reply repeats them through refreshFriendList.
      PhysicalCountDepict();
      getFriendListFromServer();
      refreashPhysical();
      break;
    case LIST_INVITATION:
      title = "social_layer/invitationLabel.png";
      m_topButton->setVisible(false);
      m_table->setVisible(true);
      loadRequests();
      break;
    case LIST_BLACKLIST:
      title = "social_layer/blacklistLabel.png";
      setTopButton("social_layer/pullBlackBtn.png", "social_layer/pullBlackBtn_sel.png");
      m_topButton->setVisible(true);
      m_table->setVisible(true);
      getBlacklistFromServer(false);
      break;
    case LIST_DATING:
      title = "social_layer/datingAgencyLabel.png";
      setTopButton("mysteriousShop/refresh_n.png", "mysteriousShop/refresh_s.png");
      m_topButton->setVisible(false);
      m_table->setVisible(false);
      if (MyServerProxy* p = Global::serverProxy())
        checkedRequest([&](auto reply) { p->AddInMatriMonyAgencyList(0, reply, {}); },
                       [](const DataContract::ErrorCodes&) {});
      // The table stays hidden until OnMakeFriends or OnSelfPropose picks a mode and its reply
      // fills the rows.
      m_datingMode = kDatingNone;
      break;
    case LIST_ENEMY:
      title = "social_layer/enemyLabel.png";
      m_topButton->setVisible(false);
      m_table->setVisible(true);
      getRevengeListFromServer();
      break;
  }
  // The new sprite copies the anchor and position of the old one before that is removed. If the
  // picture cannot be loaded the old title stays, so m_title does not turn null here.
  if (m_title) {
    if (engine::Sprite* fresh = engine::Sprite::create(title)) {
      fresh->setAnchorPoint(m_title->getAnchorPoint());
      fresh->setPosition(m_title->getPosition());
      m_title->removeFromParentAndCleanup(true);
      m_title = fresh;
      m_panel->addChild(m_title, 3);
    }
  }
  m_countLabel->setVisible(id == LIST_FRIENDS);
  m_editBox->setVisible(false);
  m_prompt->setVisible(false);
  m_confirm->setVisible(false);
  if (id != LIST_FRIENDS) {
    m_receivesLabel->setVisible(false);
    m_receiveAll->setVisible(false);
  }
  if (m_marriageBg) m_marriageBg->setVisible(id == LIST_DATING || (id == LIST_FRIENDS && isMarried()));
  // Both are called for every list, because they also take down their own pieces when the new list
  // has no use for them.
  RecommendFriend();
  CreateMarryMenu();
}

// The given panel becomes a child of the screen, while the tree made by setListId is a child of
// m_panel; removing the old one from its parent serves both. Passing null leaves no tree, and
// setListId makes one when the love tree is next chosen.
void SocialLayer::setLoveTreeLayer(LoveTreeLayer* panel) {
  if (m_pLoveTree) m_pLoveTree->removeFromParent();
  m_pLoveTree = panel;
  if (panel) addChild(panel);
}

// The reply may come after the screen has gone: it captures nothing, works on the static list, and
// refreshes a screen if one is alive and shows the friends or the dating page.
void SocialLayer::getFriendListFromServer() {
  recordScreenCall("SocialLayer::getFriendListFromServer");
  Global* g = Global::sharedGlobal();
  g->resetNetMask(DataContract::MASK_FRIENDLIST);
  g->GetCachedFriendList(0, [](const DataContract::FriendListMsg&) {
    const DataContract::CreatureBaseInfo& hero = ownHero();
    // Sorting moves the friends, so it has to come before the refreshes below, which store gift
    // and dating rows as indexes into this list.
    if (isMarried()) sortFriends(*s_obFriendList.mutable_info(), hero.partner());
    Global* global = Global::sharedGlobal();
    // The records give a friend's partner by id, so the names are asked for here. The empty reply
    // means that nothing in this method waits for them.
    for (const DataContract::UserInfo& f : s_obFriendList.info())
      if (f.heroinfo().has_partner())
        global->GetCachedPlayerNameById(f.heroinfo().partner(), [](const DataContract::PlayerNameMsg&) {});
    if (SocialLayer* screen = s_sharedInstance) {
      if (screen->m_listId == LIST_FRIENDS) screen->refreshFriendList();
      if (screen->m_listId == LIST_DATING) screen->refreshDatingRows();
    }
    fileParkedLines();
    CGamePlay::getInstance()->m_bFriendListLoaded = true;
  });
}

// After a login the reply clears the three chat records of blacklisted senders and then loads the
// archive; at other times it redraws the blacklist page if that is shown. A login goes through its
// steps even after an error, so a failed reply does not leave the archive unloaded.
void SocialLayer::getBlacklistFromServer(bool login) {
  recordScreenCall(std::string("SocialLayer::getBlacklistFromServer ") + (login ? "true" : "false"));
  Global* g = Global::sharedGlobal();
  if (login)
    g->m_pSceneState->setSceneState(engine::Director::sharedDirector()->getRunningScene(),
                                    SceneState::kBlacklistAfterLogin);
  g->GetCachedBlackList(0, [g, login](const DataContract::FriendListMsg& reply) {
    // An error keeps the list the player had, so blacklisted players stay
    // filtered out of the chat and the requests.
    if (reply.error() != DataContract::ERR_OK) showReplyError(reply.error());
    if (login) {
      dropBlacklisted(g->m_worldChat, *s_obBlackList);
      dropBlacklisted(g->m_personalChat, *s_obBlackList);
      dropBlacklisted(g->m_consortChat, *s_obBlackList);
      g->loadArchive();
    } else if (SocialLayer* screen = s_sharedInstance) {
      if (screen->m_listId == LIST_BLACKLIST) reloadTableView(screen->m_table);
    }
  });
}

// The old requests stay listed until the reply, which starts again from an empty list; after an
// error it stays empty. The list is static, so the side menu can count it for its cue on a later
// visit.
void SocialLayer::loadRequests() {
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  p->GetFriendRequestList(0,
                          [](const DataContract::FriendListMsg& reply) {
                            s_obInvitationList.Clear();
                            if (reply.error() != DataContract::ERR_OK) {
                              showReplyError(reply.error());
                            } else {
                              for (const DataContract::UserInfo& request : reply.info()) {
                                // Requests from blacklisted players are not listed; they are
                                // answered with 0 at once, without the player seeing them.
                                if (!filterBlacklist(request.heroinfo().name())) {
                                  *s_obInvitationList.add_info() = request;
                                  continue;
                                }
                                // Fetched again rather than captured, because this runs when the
                                // reply comes and the proxy may be null by then.
                                if (MyServerProxy* again = Global::serverProxy())
                                  again->AcceptFriendRequest(request.heroinfo().id(), 0,
                                                             [](const DataContract::ErrorCodes&) {}, {});
                              }
                            }
                            s_obInvitationList.set_error(DataContract::ERR_OK);
                            if (SocialLayer* screen = s_sharedInstance)
                              if (screen->m_listId == LIST_INVITATION) reloadTableView(screen->m_table);
                          },
                          {});
}

void SocialLayer::getRevengeListFromServer() {
  recordScreenCall("SocialLayer::getRevengeListFromServer");
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  // The enemies belong to the screen and not to a static list, so a reply for a closed screen has
  // nowhere to go and is dropped through the handle.
  engine::NodeHandle<SocialLayer> self(this);
  p->GetRevengeList(0,
                    [self](const DataContract::RevengeListMsg& reply) {
                      SocialLayer* screen = self.get();
                      if (!screen) return;
                      if (reply.error() != DataContract::ERR_OK) {
                        screen->m_enemies.clear();
                        reloadTableView(screen->m_table);
                        showReplyError(reply.error());
                        return;
                      }
                      screen->m_enemies.assign(reply.items().begin(), reply.items().end());
                      // Newest first: times 100, 300, 200 become 300, 200, 100. Entries of the
                      // same time keep the order of the reply.
                      std::stable_sort(screen->m_enemies.begin(), screen->m_enemies.end(),
                                       [](const auto& a, const auto& b) { return a.time() > b.time(); });
                      reloadTableView(screen->m_table);
                    },
                    {});
}

// The first entry of the side menu is the love tree or the dating page depending on the marriage,
// so the menu is rebuilt before the list is switched.
void SocialLayer::onMarriageStatusChanged() {
  recordScreenCall("SocialLayer::onMarriageStatusChanged");
  if (m_sideMenu) m_sideMenu->refresh();
  setListId(isMarried() ? LIST_LOVE_TREE : LIST_DATING);
}

// Gathers the calls made before the next update: the first sets the flag and schedules updataChat,
// the rest return. Ten chat lines arriving together lead to one updateChat.
void SocialLayer::requireUpdateChat() {
  recordScreenCall("SocialLayer::requireUpdateChat");
  if (m_chatPending) return;
  m_chatPending = true;
  scheduleOnce(schedule_selector(SocialLayer::updataChat), 0);
}

void SocialLayer::updataChat(float) {
  // Lowered before the update, so a request made while it runs schedules another one instead of
  // being lost.
  m_chatPending = false;
  if (auto* chat = dynamic_cast<ChatNode*>(getChildByTag(kChatTag))) chat->updateChat();
}

// The static flag is set even if no chat window is open. OnBtnChat reads it once the window has
// slid in and calls this method again, which can then find the button and put the dot on it.
void SocialLayer::chatNodePushWorldChannelCue() {
  recordScreenCall("SocialLayer::chatNodePushWorldChannelCue");
  ChatNode::SetGameCue_Blink = true;
  auto* chat = dynamic_cast<ChatNode*>(getChildByTag(kChatTag));
  engine::Node* button = chat && ChatNode::Chat_opened ? chat->worldChannelButton() : nullptr;
  if (!button) return;
  button->removeChildByTag(CueService::kMarkTag, true);
  if (engine::Sprite* dot = engine::Sprite::create("GameMainLayer/RedPrompt.png")) {
    dot->setScale(0.85f);
    Layout(dot, kAnchorCenter, button, kAnchorTopRight, engine::Point(15, 0), true);
    button->addChild(dot, 100, CueService::kMarkTag);
  }
}

void SocialLayer::showChatButton() {
  // The tap that opened the window hid the button as well as its menu.
  if (m_chatButton) m_chatButton->setVisible(true);
  if (m_chatMenu) m_chatMenu->setVisible(true);
}

// The chat window is a shared node that moves between screens. It is taken from its old parent
// without cleanup, so its running actions and timers survive the move, and it starts just left of
// the screen.
void SocialLayer::OnBtnChat(engine::Object* sender) {
  ChatNode* chat = dynamic_cast<ChatNode*>(getChildByTag(kChatTag));
  if (!chat) {
    chat = ChatNode::sharedInstance();
    if (!chat) return;
    if (chat->getParent()) chat->removeFromParentAndCleanup(false);
    addChild(chat, 203, kChatTag);
  }
  Layout(chat, kAnchorBottomRight, this, kAnchorBottomLeft, engine::Point(0, 0), true);
  engine::NodeHandle<SocialLayer> self(this);
  // Slides in with a small overshoot: a window 500 wide goes 530 to the right and then 30 back,
  // ending with its left edge on the screen's left edge.
  chat->runAction(engine::Sequence::create(
      engine::EaseIn::create(engine::MoveBy::create(0.3f, engine::Point(chat->getContentSize().width + 30, 0)), 4),
      engine::MoveBy::create(0.07f, engine::Point(-30, 0)), engine::CallFunc::create([self] {
        // The window is looked up again when the slide ends, as by then this screen may have gone
        // or another one may have taken the shared window.
        SocialLayer* screen = self.get();
        auto* window = screen ? dynamic_cast<ChatNode*>(screen->getChildByTag(kChatTag)) : nullptr;
        if (!window) return;
        window->chatCreateCallBack();
        window->menuCallbackChannelSelected(window->getCurrentChannel());
        if (ChatNode::SetGameCue_Blink) screen->chatNodePushWorldChannelCue();
      }),
      nullptr));
  chat->setVisible(true);
  chat->onShown();
  if (auto* button = dynamic_cast<engine::Node*>(sender)) button->setVisible(false);
  if (m_chatMenu) m_chatMenu->setVisible(false);
  TDCCTalkingDataGA::onEvent("chat-open");
}

// The bound that the row methods check against. The love tree falls into the default and gives the
// number of friends, so numberOfCellsInTableView has to answer 0 for it separately.
size_t SocialLayer::shownCount() const {
  switch (m_listId) {
    case LIST_INVITATION: return static_cast<size_t>(s_obInvitationList.info_size());
    case LIST_BLACKLIST: return s_obBlackList->size();
    case LIST_DATING: return m_datingRows.size();
    case LIST_ENEMY: return m_enemies.size();
    default: return static_cast<size_t>(s_obFriendList.info_size());
  }
}

// A row outside the list gives a shared empty record, so callers can read its fields without a
// test. Otherwise the reference leads into the list itself and must not be kept across a change of
// that list.
const DataContract::UserInfo& SocialLayer::getUserInfo(int row) const {
  static const DataContract::UserInfo kNone;
  if (row < 0 || static_cast<size_t>(row) >= shownCount()) return kNone;
  switch (m_listId) {
    case LIST_INVITATION: return s_obInvitationList.info(row);
    case LIST_BLACKLIST: return (*s_obBlackList)[static_cast<size_t>(row)];
    case LIST_DATING: {
      // A dating row is an index into the candidates or the friends: with m_datingRows {2, 5}, row
      // 1 is entry 5. The friends may have been replaced by a shorter list since the rows were
      // made, hence the second range check.
      const int index = m_datingRows[static_cast<size_t>(row)];
      const auto& list = m_datingMode == kDatingCandidates ? m_candidates.info() : s_obFriendList.info();
      return index >= 0 && index < list.size() ? list.Get(index) : kNone;
    }
    case LIST_ENEMY: return m_enemies[static_cast<size_t>(row)].info();
    default: return s_obFriendList.info(row);
  }
}

// Finds the record as getUserInfo does but answers null for a bad row, since a write to the shared
// empty record would show up for all its readers.
DataContract::UserInfo* SocialLayer::getMutableUserInfo(int row) {
  if (row < 0 || static_cast<size_t>(row) >= shownCount()) return nullptr;
  switch (m_listId) {
    case LIST_INVITATION: return s_obInvitationList.mutable_info(row);
    case LIST_BLACKLIST: return &(*s_obBlackList)[static_cast<size_t>(row)];
    case LIST_DATING: {
      const int index = m_datingRows[static_cast<size_t>(row)];
      auto* list = m_datingMode == kDatingCandidates ? m_candidates.mutable_info() : s_obFriendList.mutable_info();
      return index >= 0 && index < list->size() ? list->Mutable(index) : nullptr;
    }
    case LIST_ENEMY: return m_enemies[static_cast<size_t>(row)].mutable_info();
    default: return s_obFriendList.mutable_info(row);
  }
}

// The pointer leads into m_enemies, so it must not be kept across the next reply or removal. On
// another page the answer is null even if enemies are still held.
const DataContract::RevengeInfo* SocialLayer::getRevengeInfo(int row) const {
  if (m_listId != LIST_ENEMY || row < 0 || static_cast<size_t>(row) >= m_enemies.size()) return nullptr;
  return &m_enemies[static_cast<size_t>(row)];
}

// A row without a flag counts as disabled. refreshDatingRows sets all flags again, so disabling a
// row lasts until the rows are next rebuilt.
bool SocialLayer::datingRowEnabled(int row) const {
  return row >= 0 && static_cast<size_t>(row) < m_bEnable.size() && m_bEnable[static_cast<size_t>(row)];
}
void SocialLayer::disableDatingRow(int row) {
  if (row >= 0 && static_cast<size_t>(row) < m_bEnable.size()) m_bEnable[static_cast<size_t>(row)] = false;
}

// The row is taken from the list now shown, so the caller must be sure that this is still the list
// it got the row from. The rows behind it move up by one, and a row number kept from before the
// call then means another player.
void SocialLayer::deleteAndRefresh(int row) {
  if (row < 0 || static_cast<size_t>(row) >= shownCount()) return;
  switch (m_listId) {
    case LIST_BLACKLIST: s_obBlackList->erase(s_obBlackList->begin() + row); break;
    case LIST_INVITATION:
      s_obInvitationList.mutable_info()->DeleteSubrange(row, 1);
      gameCues().PushCue(false, kRequestCue, s_obInvitationList.info_size(), -1, true);
      if (m_sideMenu && m_sideMenu->button(2))
        gameCues().RefreshCueUI(m_sideMenu->button(2), kRequestCue, 1, -1, 0.85f);
      break;
    case LIST_ENEMY: m_enemies.erase(m_enemies.begin() + row); break;
    case LIST_DATING:
      // Takes the row out of the view alone; the friend or candidate stays in its own list. The
      // flag at the same place goes too, or the flags behind it would belong to the wrong rows.
      m_datingRows.erase(m_datingRows.begin() + row);
      if (static_cast<size_t>(row) < m_bEnable.size()) m_bEnable.erase(m_bEnable.begin() + row);
      break;
    default: {
      s_obFriendList.mutable_info()->DeleteSubrange(row, 1);
      char count[32];
      std::snprintf(count, sizeof count, "%d/%u", s_obFriendList.info_size(), s_obFriendList.maxfriendcount());
      m_countLabel->setString(count);
      break;
    }
  }
  reloadTableView(m_table);
}

void SocialLayer::addToBlackList(const DataContract::UserInfo& user) { s_obBlackList->push_back(user); }

// The low part of the player's present value counts the gifts that may still be sent, the high
// part those that may still be received. Negative numbers become 0 before the cast, as -1 would
// turn into 4294967295.
void SocialLayer::SetSendActionPointCount(int n) { setPresentLow(ownHero(), static_cast<uint32_t>(std::max(n, 0))); }
void SocialLayer::SetRecieveActionPointCount(int n) {
  setPresentHigh(ownHero(), static_cast<uint32_t>(std::max(n, 0)));
  m_receivesLabel->setString(formatted(kReceivesLeftText, std::max(n, 0)).c_str());
}
// The row counts in the friend list, whichever list is shown. In a friend's record the two parts
// concern the gifts between that friend and the player: OnGetPhysicalAll sets the high part to 0
// once the friend's gift is received and the low part to 0 once one is sent back.
void SocialLayer::SetFriendSendActionPointCount(int row, int v) {
  if (row >= 0 && row < s_obFriendList.info_size())
    setPresentLow(*s_obFriendList.mutable_info(row)->mutable_heroinfo(), static_cast<uint32_t>(std::max(v, 0)));
}
void SocialLayer::SetFriendRecieveActionProintCount(int row, int v) {
  if (row >= 0 && row < s_obFriendList.info_size())
    setPresentHigh(*s_obFriendList.mutable_info(row)->mutable_heroinfo(), static_cast<uint32_t>(std::max(v, 0)));
}

// Makes room for the gift line below the table. With a margin of 10 the table loses 80 in height
// and starts at 80. The height comes from m_tableSize and not from the current view, so repeated
// calls do not shrink it further.
void SocialLayer::PhysicalCountDepict() {
  if (m_listId != LIST_FRIENDS) return;
  const engine::Point m = kGlobalMargin;
  if (s_obFriendList.info_size() == 0) {
    m_receivesLabel->setVisible(false);
    m_receiveAll->setVisible(false);
    return;
  }
  m_table->setViewSize(engine::Size(m_tableSize.width, m_tableSize.height - 8 * m.y));
  Layout(m_table, kAnchorBottomLeft, m_panel, kAnchorBottomLeft, engine::Point(m.x, 8 * m.y), true);
  m_receivesLabel->setVisible(true);
  Layout(m_receivesLabel, kAnchorBottom, m_panel, kAnchorBottom,
         engine::Point(-m_receiveAll->getContentSize().width / 2, 2 * m.y), true);
  m_receiveAll->setVisible(true);
  // Off until refreashPhysical has looked at the receives left, so that method has to run
  // afterwards.
  m_receiveAll->setEnabled(false);
  Layout(m_receiveAll, kAnchorLeft, m_receivesLabel, kAnchorRight, engine::Point(10, 0.5f * m.y), false);
  // Made once and claimed by ccTouchBegan like the top strip. It is null until the friends page is
  // first shown with a friend on it.
  if (!m_bottomStrip) {
    m_bottomStrip = engine::Node::create();
    m_bottomStrip->setContentSize(engine::Size(m_topStrip->getContentSize().width, 8 * m.y));
    Layout(m_bottomStrip, kAnchorBottomLeft, m_panel, kAnchorBottomLeft, engine::Point(0, 0), true);
    m_panel->addChild(m_bottomStrip);
  }
}

// Without receives left the button is off and the cue is cleared, whichever list is shown. With
// receives left the button stays on even if there is no gift row, and a tap then gets the hint in
// OnGetPhysicalAll.
void SocialLayer::refreashPhysical() {
  engine::Node* friendsButton = m_sideMenu ? m_sideMenu->button(1) : nullptr;
  const bool receives = presentHigh(ownHero()) > 0;
  m_receiveAll->setEnabled(receives);
  if (!receives) {
    gameCues().ClearCue(false, kGiftCue);
    if (friendsButton) gameCues().RefreshCueUI(friendsButton, kGiftCue, 1, -1, 0.85f);
    return;
  }
  if (m_listId != LIST_FRIENDS) return;
  // Indexes into the friend list as it stands now, so they have to be computed again after it is
  // sorted or replaced.
  m_giftRows = giftRows(s_obFriendList);
  if (m_giftRows.empty())
    gameCues().ClearCue(false, kGiftCue);
  else
    gameCues().PushCue(false, kGiftCue, 1, -1, true);
  if (friendsButton) gameCues().RefreshCueUI(friendsButton, kGiftCue, 1, -1, 0.85f);
}

// The gift line comes first because it changes the table's view size, which the reload then fills.
// refreashPhysical afterwards settles the button that PhysicalCountDepict switched off. The dating
// page calls this too; there PhysicalCountDepict returns at once and the reload is what counts.
void SocialLayer::refreshFriendList() {
  PhysicalCountDepict();
  reloadTableView(m_table);
  char count[32];
  std::snprintf(count, sizeof count, "%d/%u", s_obFriendList.info_size(), s_obFriendList.maxfriendcount());
  m_countLabel->setString(count);
  if (m_title) Layout(m_countLabel, kAnchorLeft, m_title, kAnchorRight, engine::Point(20, -4), false);
  refreashPhysical();
  RecommendFriend();
}

// Rows and flags are made together and before the reload, which asks for cells of the new rows.
// All rows start enabled, including those disabled before.
void SocialLayer::refreshDatingRows() {
  m_datingRows = ::datingRows(m_datingMode, s_obFriendList, m_candidates, isFemale(ownHero()));
  m_bEnable.assign(m_datingRows.size(), true);
  if (m_emptyLabel) m_emptyLabel->setVisible(m_datingMode == kDatingSingleFriends && m_datingRows.empty());
  refreshFriendList();
}

// Sends one request for each friend with a gift and counts the answers in a shared tally. A
// successful reply updates the friend's record and the player's remaining receives by itself; the
// action points are added once, at the end.
void SocialLayer::OnGetPhysicalAll(engine::Object*) {
  if (m_giftRows.empty()) {
    hint(dictionaryText(kNoGiftText));
    return;
  }
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  // The ids are taken now, because the rows may point to other friends by the time the replies
  // come. The tally expects as many answers as ids were kept, which can be fewer than there were
  // rows.
  std::vector<uint64_t> ids;
  for (int row : m_giftRows)
    if (row >= 0 && row < s_obFriendList.info_size()) ids.push_back(s_obFriendList.info(row).heroinfo().id());
  auto tally = std::make_shared<ReceiveAllTally>(ids.size());
  engine::NodeHandle<SocialLayer> self(this);
  // Once every answer is in: only the gifts received are credited.
  auto finish = [tally, self] {
    if (tally->received() == 0) return;
    const long long amount = tally->credit(giftPoints());
    DataContract::CreatureBaseInfo& hero = ownHero();
    // A negative stored value counts as 0, so it does not eat up part of the gift: -5 and a gift
    // of 30 give 30, not 25.
    const float before = std::max(0.0f, getAttribute(hero.attributes(), DataContract::ActionPoints));
    setAttribute(DataContract::ActionPoints, before + static_cast<float>(amount), hero.mutable_attributes());
    hint(formatted(kGiftsReceivedText, amount), HintBox::kTextGreen);
    if (SocialLayer* screen = self.get()) screen->refreashPhysical();
  };
  for (uint64_t id : ids) {
    p->RecieveActionPoint(
        id,
        [tally, self, finish, id](const DataContract::ItemRecievedMsg& reply) {
          ReceiveAllTally::Outcome outcome = ReceiveAllTally::kReceived;
          if (reply.error() == kAwardTaken) {
            outcome = ReceiveAllTally::kAlreadyTaken;
          } else if (reply.error() != DataContract::ERR_OK) {
            showReplyError(reply.error());
            outcome = ReceiveAllTally::kFailed;
          } else {
            if (DataContract::UserInfo* f = friendById(id)) setPresentHigh(*f->mutable_heroinfo(), 0);
            // The count is unsigned, and 1 taken from 0 would give 4294967295, so 0 stays 0. With
            // a live screen the label changes as well; without one the player's record alone is
            // updated.
            const uint32_t left = presentHigh(ownHero());
            if (SocialLayer* screen = self.get())
              screen->SetRecieveActionPointCount(static_cast<int>(left > 0 ? left - 1 : 0));
            else
              setPresentHigh(ownHero(), left > 0 ? left - 1 : 0);
            Global::sharedGlobal()->resetNetMask(DataContract::MASK_USER_INFO);
            // A gift back to the same friend while sends are left.
            MyServerProxy* again = Global::serverProxy();
            // The sends left are read when the reply comes, so sends used up in the meantime stop
            // the gifts back.
            if (again && presentLow(ownHero()) > 0) {
              again->SendActionPoint(id,
                                     [self, id](const DataContract::ErrorCodes& code) {
                                       if (code == kAwardTaken) return;
                                       if (code != DataContract::ERR_OK) return showReplyError(code);
                                       if (DataContract::UserInfo* f = friendById(id))
                                         setPresentLow(*f->mutable_heroinfo(), 0);
                                       const uint32_t sends = presentLow(ownHero());
                                       setPresentLow(ownHero(), sends > 0 ? sends - 1 : 0);
                                       if (SocialLayer* screen = self.get()) reloadTableView(screen->m_table);
                                     },
                                     {});
            }
          }
          // Comes after the records are updated, since finish may run here and its
          // refreashPhysical then looks for the gifts still open.
          if (tally->answer(outcome)) finish();
        },
        [tally, finish] {
          // A request that ends this way still gives its answer to the tally; otherwise the gifts
          // received through the other requests would not be credited.
          if (tally->answer(ReceiveAllTally::kFailed)) finish();
          return true;
        });
  }
}

// While the bar is open the top button shows the cancel picture; closing gives it back the picture
// of its page. The other pages do not open the bar, so they need no case here.
void SocialLayer::closeEditBar() {
  m_editBox->setVisible(false);
  m_prompt->setVisible(false);
  m_confirm->setVisible(false);
  if (m_listId == LIST_FRIENDS) setTopButton("social_layer/addFriendBtn.png", "social_layer/addFriendBtn_sel.png");
  if (m_listId == LIST_BLACKLIST) setTopButton("social_layer/pullBlackBtn.png", "social_layer/pullBlackBtn_sel.png");
}

// One button with three uses, told apart in this order: cancel while the edit box is open, repeat
// the search on the dating page, otherwise open the edit box to add or blacklist a name.
void SocialLayer::OnTopButton(engine::Object*) {
  if (m_editBox->isVisible()) {
    closeEditBar();
    return;
  }
  if (m_listId == LIST_DATING) {
    sendDatingRequest();
    return;
  }
  m_editBox->setText("");
  m_editBox->setVisible(true);
  m_confirm->setVisible(true);
  m_prompt->setString(dictionaryText(m_listId == LIST_BLACKLIST ? kBlacklistPromptText : kAddPromptText).c_str());
  m_prompt->setVisible(true);
  setTopButton("social_layer/cancelBtn.png", "social_layer/cancelBtn_sel.png");
}

// The checks that need no server come first, so they give their hint even without a proxy. A name
// already on the blacklist is refused on both pages.
void SocialLayer::OnConfirm(engine::Object*) {
  const std::string name = m_editBox->getText();
  if (name.empty()) return hint(dictionaryText(kEmptyNameText));
  if (filterBlacklist(name)) return hint(dictionaryText(kOnBlacklistText));
  const bool own = name == ownHero().name();
  MyServerProxy* p = Global::serverProxy();
  if (m_listId == LIST_FRIENDS) {
    if (own) return hint(dictionaryText(kOwnNameFriendText), HintBox::kTextGreen);
    if (!p) return;
    checkedRequest(
        this, [&](auto reply) { p->SendFriendRequestByName(name, reply, {}); },
        [](SocialLayer* self, const DataContract::ErrorCodes&) {
          self->closeEditBar();
          hint(dictionaryText(kRequestSentText), HintBox::kTextGreen);
          const std::map<std::string, std::string> source{{"source", "2"}};
          TDCCTalkingDataGA::onEvent("friend-invitation", &source);
        });
  } else if (m_listId == LIST_BLACKLIST) {
    if (own) return hint(dictionaryText(kOwnNameBlacklistText), HintBox::kTextGreen);
    if (!p) return;
    checkedRequest(
        this, [&](auto reply) { p->MoveToBlackListByName(name, reply, {}); },
        [](SocialLayer* self, const DataContract::ErrorCodes&) {
          hint(dictionaryText(kBlacklistedNameText), HintBox::kTextGreen);
          self->closeEditBar();
          // The reply brings an error code and not the player's record, so the list itself has to
          // be fetched again before the new row can show.
          Global::sharedGlobal()->resetNetMask(DataContract::MASK_BLACKLIST);
          getBlacklistFromServer(false);
        });
  }
}

// Repeats the request that filled the rows now shown. OnMakeFriends leaves the mode at candidates,
// so the second test does not pass after the first, and with no mode chosen nothing is sent.
void SocialLayer::sendDatingRequest() {
  if (m_datingMode == kDatingCandidates) OnMakeFriends(nullptr);
  if (m_datingMode == kDatingSingleFriends) OnSelfPropose(nullptr);
}

// On leaving the dating page both nodes are removed and their pointers cleared, so the next visit
// builds them anew. On the page itself the menu is shown again and the empty label hidden, which
// returns it to its entry state.
void SocialLayer::CreateMarryMenu() {
  if (m_listId != LIST_DATING) {
    if (m_marryMenu) m_marryMenu->removeFromParentAndCleanup(true);
    if (m_emptyLabel) m_emptyLabel->removeFromParentAndCleanup(true);
    m_marryMenu = nullptr;
    m_emptyLabel = nullptr;
    return;
  }
  if (!m_marriageBg) return;
  if (!m_marryMenu) {
    engine::MenuItemSprite* make = imageItem("social_layer/btnMakeFriend1.png", "social_layer/btnMakeFriend2.png");
    make->setCallback([this](engine::Object* s) { OnMakeFriends(s); });
    Layout(make, kAnchorRight, m_marriageBg, kAnchorCenter, engine::Point(-10, 0), true);
    engine::MenuItemSprite* self = imageItem("social_layer/selfPropose1.png", "social_layer/selfPropose2.png");
    self->setCallback([this](engine::Object* s) { OnSelfPropose(s); });
    Layout(self, kAnchorBottomLeft, make, kAnchorBottomRight, engine::Point(20, 0), false);
    engine::MenuItemSprite* detail = imageItem("social_layer/detail_normal.png", "social_layer/detail_select.png");
    detail->setCallback([this](engine::Object* s) { OnDatingDetail(s); });
    // 50 and 40 in from the background's top right corner: its menu
    // stands in the background's own space.
    Layout(detail, kAnchorTopRight, m_marriageBg, kAnchorTopRight, engine::Point(50, 40), true);
    make->setTag(0);
    self->setTag(1);
    detail->setTag(2);
    m_marryMenu = engine::Menu::createWithItems({make, self, detail});
    m_marryMenu->setPosition(engine::Point(0, 0));
    m_marryMenu->setTouchPriority(kMenuPriority);
    m_marriageBg->addChild(m_marryMenu, 5, kMarryMenuTag);
  }
  if (!m_emptyLabel) {
    m_emptyLabel = engine::LabelTTF::create(dictionaryText(kDatingEmptyText).c_str(), getDefaultFont(), 28);
    Layout(m_emptyLabel, kAnchorBottom, m_marriageBg, kAnchorCenter, engine::Point(0, 5), true);
    m_marriageBg->addChild(m_emptyLabel, 5);
  }
  m_emptyLabel->setVisible(false);
  m_marryMenu->setVisible(true);
}

// The mode is set before the request because refreshDatingRows reads it to choose the list. The
// top button appears with the reply and from then on asks for new candidates.
void SocialLayer::OnMakeFriends(engine::Object*) {
  m_datingMode = kDatingCandidates;
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  checkedRequest(
      this, [&](auto reply) { p->WishMarry(0, reply, {}); },
      [](SocialLayer* self, const DataContract::PlayerListMsg& reply) {
        self->m_candidates = reply;
        if (self->m_marryMenu) self->m_marryMenu->setVisible(false);
        self->m_table->setVisible(true);
        self->refreshDatingRows();
        self->m_topButton->setVisible(true);
      });
}

// The message of the reply goes unused: refreshDatingRows picks the rows from s_obFriendList. The
// top button is not shown here, unlike for the candidates.
void SocialLayer::OnSelfPropose(engine::Object*) {
  m_datingMode = kDatingSingleFriends;
  engine::NodeHandle<SocialLayer> handle(this);
  Global::sharedGlobal()->GetCachedFriendList(0, [handle](const DataContract::FriendListMsg&) {
    SocialLayer* self = handle.get();
    if (!self) return;
    if (self->m_marryMenu) self->m_marryMenu->setVisible(false);
    self->m_table->setVisible(true);
    self->refreshDatingRows();
  });
}

void SocialLayer::OnDatingDetail(engine::Object*) {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (Dialog* dialog = Dialog::createWithParams(Dialog::DT_INSTRUCTION, dictionaryText(kDatingDetailText).c_str(),
                                                nullptr, nullptr, engine::Size(0, 0), nullptr, -1000))
    if (scene) scene->addChild(dialog, 10004);
}

// Keeps the hint box in step with the friend list: made when the friends page is empty, taken down
// once the list has an entry or another page is shown. A repeated call changes nothing, so each
// refresh can make it.
void SocialLayer::RecommendFriend() {
  if (s_obFriendList.info_size() == 0 && m_listId == LIST_FRIENDS) {
    if (m_recommend) return;
    const engine::Size panel = m_panel->getContentSize();
    engine::Scale9Sprite* bg = engine::Scale9Sprite::create("CommonRes/bg20.png");
    if (!bg) return;
    bg->setContentSize(engine::Size(panel.width / 1.4f, panel.height * 0.5f));
    Layout(bg, kAnchorCenter, m_panel, kAnchorCenter, engine::Point(0, 0), true);
    engine::LabelTTF* text = engine::LabelTTF::create(dictionaryText(kRecommendText).c_str(), getDefaultFont(), 28,
                                                      bg->getContentSize(), engine::kTextAlignmentCenter);
    Layout(text, kAnchorCenter, bg, kAnchorCenter, engine::Point(0, 0), true);
    bg->addChild(text);
    engine::MenuItemSprite* go = imageItem("social_layer/tuijianhaoyou_n.png", "social_layer/tuijianhaoyou_s.png");
    go->setCallback([](engine::Object*) { navigator().replaceScene(ScreenId::NearbyPlayers); });
    Layout(go, kAnchorTopRight, bg, kAnchorBottomRight, engine::Point(0, 15), true);
    engine::Menu* menu = engine::Menu::createWithItem(go);
    menu->setPosition(engine::Point(0, 0));
    menu->setTouchPriority(kMenuPriority);
    bg->addChild(menu);
    m_recommend = bg;
    m_panel->addChild(bg, 6);
  } else if (m_recommend) {
    m_recommend->removeFromParentAndCleanup(true);
    m_recommend = nullptr;
  }
}

engine::Size SocialLayer::cellSizeForTable(engine::TableView*) { return engine::Size(m_tableSize.width, kCellHeight); }

unsigned int SocialLayer::numberOfCellsInTableView(engine::TableView*) {
  return m_listId == LIST_LOVE_TREE ? 0u : static_cast<unsigned int>(shownCount());
}

// Each row gets a new cell and an old one offered by the table is thrown away, since a cell's
// buttons and labels depend on the list it was made for.
engine::TableViewCell* SocialLayer::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  if (engine::TableViewCell* old = table->dequeueCell()) old->removeFromParentAndCleanup(true);
  SocialCell* cell = SocialCell::create(static_cast<int>(idx), cellSizeForTable(table));
  cell->setTag(static_cast<int>(idx));
  return cell;
}

// Mode, priority and swallowing are set before touches are switched on, so the layer is registered
// with them.
void SocialLayer::onEnter() {
  engine::Layer::onEnter();
  setKeypadEnabled(true);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
}

void SocialLayer::onExit() {
  setTouchEnabled(false);
  engine::Layer::onExit();
}

// On the friends page touches in the strips above and below the table are claimed, and swallowed,
// so they do not reach what lies beneath. The other pages let touches pass.
bool SocialLayer::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  if (m_listId != LIST_FRIENDS) return false;
  for (engine::Node* strip : {m_topStrip, m_bottomStrip}) {
    if (!strip) continue;
    const engine::Rect box = strip->boundingBoxInWorld();
    // Cut to whole units: a strip that starts at 10.7 and is 80.9 high counts as starting at 10
    // with a height of 80.
    const engine::Rect whole(static_cast<int>(box.origin.x), static_cast<int>(box.origin.y),
                             static_cast<int>(box.size.width), static_cast<int>(box.size.height));
    if (whole.containsPoint(touch->getLocation())) return true;
  }
  return false;
}

void SocialLayer::keyBackClicked() {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  // On the arena's enemies page the back key turns the arena to its map tab.
  if (scene && navigator().is(ScreenId::FightRank, scene)) {
    areaLinks().showArenaMap(scene);
    return;
  }
  backKeyClick();
}

// The side menu.

SocialMenuLayer* SocialMenuLayer::create() { return engine::createAutoreleased<SocialMenuLayer>(); }

// No buttons are built here: onEnter does that through refresh, so the marriage status of that
// moment decides the first entry.
bool SocialMenuLayer::init() {
  if (!engine::Layer::init()) return false;
  setContentSize(engine::Director::sharedDirector()->getWinSize());
  return true;
}

namespace {
// plain holds the normal and the selected picture of a button, current the same pair for the page
// now shown.
struct MenuPictures {
  const char* plain[2];
  const char* current[2];
};
// The position in this table is the button's index, its tag and, except for 3, the LIST_ID it
// opens, so the order must follow that enum.
const MenuPictures kMenuPictures[5] = {
    {{"social_layer/lovetree_1.png", "social_layer/lovetree_2.png"},
     {"social_layer/lovetree_3.png", "social_layer/lovetree_4.png"}},
    {{"social_layer/btnFriend1.png", "social_layer/btnFriend2.png"},
     {"social_layer/btnFriend3.png", "social_layer/btnFriend4.png"}},
    {{"social_layer/btnInvitation1.png", "social_layer/btnInvitation2.png"},
     {"social_layer/btnInvitation3.png", "social_layer/btnInvitation4.png"}},
    {{"social_layer/topPositionBtn1.png", "social_layer/topPositionBtn2.png"},
     {"social_layer/topPositionBtn3.png", "social_layer/topPositionBtn4.png"}},
    {{"social_layer/dating_agency_1.png", "social_layer/dating_agency_2.png"},
     {"social_layer/dating_agency_3.png", "social_layer/dating_agency_4.png"}},
};
}  // namespace

// Throws the old panel away and builds a new one, so it can be called again when the marriage
// changes. The buttons come with their plain pictures; in onEnter updateImages then marks the
// current page.
void SocialMenuLayer::refresh() {
  if (m_panel) m_panel->removeFromParentAndCleanup(true);
  m_panel = nullptr;
  for (auto*& b : m_buttons) b = nullptr;
  const bool married = isMarried();
  // Married players get 0, 1, 2, 3 and single ones 4, 1, 2, 3; the button left out stays null in
  // m_buttons.
  const int order[4] = {married ? 0 : 4, 1, 2, 3};
  engine::Array* items = engine::Array::create();
  for (int index : order) {
    engine::MenuItemSprite* item = imageItem(kMenuPictures[index].plain[0], kMenuPictures[index].plain[1]);
    item->setTag(index);
    item->setCallback([this, index](engine::Object*) { onTap(index); });
    m_buttons[index] = item;
    items->addObject(item);
  }
  MenuPanelConfig config;
  config.resetPannelConfig();
  engine::Sprite* panel = buildMenuPanel(config, items, false, false);
  if (!panel) return;
  Layout(panel, kAnchorTopRight, this, kAnchorTopRight, engine::Point(0, 0), true);
  addChild(panel);
  m_panel = panel;
  if (married && m_buttons[0]) gameCues().RefreshCueUI(m_buttons[0], kLoveTreeCue, 1, -1, 0.85f);
}

// Null for an index out of range and for the button left out at the last refresh, so callers have
// to test the result.
engine::MenuItemSprite* SocialMenuLayer::button(int index) const {
  return index >= 0 && index < 5 ? m_buttons[index] : nullptr;
}

// Without a social screen as parent shown is -1, and all buttons get their plain pictures.
void SocialMenuLayer::updateImages() {
  auto* screen = dynamic_cast<SocialLayer*>(getParent());
  const int shown = screen ? screen->getListId() : -1;
  for (int i = 0; i < 5; ++i) {
    // The blacklist has no button: the nearby players' shows as current.
    const bool current = i == shown || (i == 3 && shown == SocialLayer::LIST_BLACKLIST);
    const MenuPictures& p = kMenuPictures[i];
    setImages(m_buttons[i], current ? p.current[0] : p.plain[0], current ? p.current[1] : p.plain[1]);
  }
}

// refresh comes first, since the pictures and the cue need its buttons. The cue is pushed with the
// size of the static list, so requests left from an earlier visit count before a new reply.
void SocialMenuLayer::onEnter() {
  engine::Layer::onEnter();
  refresh();
  updateImages();
  gameCues().PushCue(false, kRequestCue, SocialLayer::s_obInvitationList.info_size(), -1, true);
  if (m_buttons[2]) gameCues().RefreshCueUI(m_buttons[2], kRequestCue, 1, -1, 0.85f);
  // The social screen's guide shows its dialog over the menu and ends with
  // the next touch; it counts as done once the menu has been seen.
  GuideService* guide = areaLinks().guide ? areaLinks().guide() : nullptr;
  if (!guide) return;
  if (guide->getCurGuideId() == kSocialGuide) {
    GuideDate date = guide->getCurGuideDate();
    date.showKind = kGuideShowDialog;
    date.dialogIndex = 0;
    date.dialogTrigger = kGuideDialogTriggerFeature;
    guide->GuideReset(this, nullptr, date, true);
    guide->setStepAction([guide] { guide->GuideEnd(); });
  }
  guide->SetGuideFinish(kSocialGuide);
}

// Index 3 replaces the scene, so the method returns without touching this screen again. For the
// others the pictures change after setListId, because updateImages reads the current list from the
// screen.
void SocialMenuLayer::onTap(int index) {
  auto* screen = dynamic_cast<SocialLayer*>(getParent());
  if (!screen) return;
  if (index == 3) {
    navigator().replaceScene(ScreenId::NearbyPlayers);
    return;
  }
  screen->setListId(static_cast<SocialLayer::LIST_ID>(index));
  updateImages();
}
