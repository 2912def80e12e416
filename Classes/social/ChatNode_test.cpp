// The chat window against the loopback server: the text each channel puts
// on the wire (read at the server), a personal line without a receiver,
// the recent partners, the cells of sent, received and system lines, the
// name pop-up after the lists were trimmed, the tabs of a single hero, and
// the face picker with its delete key; and by a finger: a pushed line
// inside the window whose name opens the pop-up, and the picker's faces.
#include "ChatNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChatFaces.h"
#include "ChatQuonType.pb.h"
#include "ChatRecord.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameService.h"
#include "HintBox.h"
#include "Layout.h"
#include "PlayTestSupport.h"
#include "SocialTestSupport.h"
#include "VendorSdk.h"
#include "base/FileUtils.h"
#include "menu/ControlButton.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

using DataContract::UserInfo;

// The name buttons of a line's cell, in order.
std::vector<engine::ControlButton*> nameButtons(engine::Node* cell) {
  std::vector<engine::ControlButton*> found;
  engine::Node* line = cell ? cell->getChildByTag(1001) : nullptr;
  if (!line) return found;
  for (engine::Node* child : line->getChildren())
    if (auto* b = dynamic_cast<engine::ControlButton*>(child)) found.push_back(b);
  return found;
}
std::string title(engine::ControlButton* button) {
  auto* label = dynamic_cast<engine::LabelTTF*>(button->getTitleLabel());
  return label ? label->string() : "";
}

class ChatWindowTest : public ::testing::Test {
protected:
  ChatWindowTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    setDictionaryLookup([](int id) { return "#" + std::to_string(id); });
    ChatRecordUnit::setCellBuilder(&ChatNode::createChatCell);
    DataContract::CreatureBaseInfo& hero = *w.play.m_userInfo.mutable_heroinfo();
    hero.set_name("Loopback");
    hero.set_avatarid(2);
    hero.set_partner(1101);  // Fern, a fixture friend
    w.play.m_bFriendListLoaded = true;
    window = ChatNode::sharedInstance();
    w.scene->addChild(window, 203, 2);
    w.driver.frame();
    window->chatCreateCallBack();
  }
  ~ChatWindowTest() override {
    ChatNode::releaseSharedInstance();
    ChatRecordUnit::setCellBuilder(nullptr);
    setDictionaryLookup(nullptr);
    ChatPersonDelegate::m_vecPersonNames.clear();
    ChatNode::s_eChannelTalkTo = ChatNode::s_eAction = 0;
    ChatNode::s_strChatPersonName.clear();
    ChatNode::Chat_opened = ChatNode::SetGameCue_Blink = ChatNode::SetGameCue_RedPoint = false;
  }

  // Presses send and waits for the achievement count's reply, which the
  // server answers after the line it got first.
  void send() {
    const size_t before = w.replies.size();
    window->menuCallbackBtnSendChat(nullptr);
    ASSERT_TRUE(w.answered(before + 1));
  }
  // The argument of the last such call the server received, or null.
  template <class Arg>
  const Arg* last(const std::string& call) const {
    const auto& requests = w.server.Requests();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it)
      if (it->call == call) return dynamic_cast<const Arg*>(it->arg.get());
    return nullptr;
  }
  size_t calls(const std::string& call) const {
    size_t n = 0;
    for (const std::string& c : w.server.Calls()) n += c == call;
    return n;
  }

  playtest::PlayServer w;
  ChatNode* window = nullptr;
};

TEST_F(ChatWindowTest, EachChannelPutsItsMarksOnTheWire) {
  ASSERT_NE(window, nullptr);
  struct Case {
    int channel;
    uint32_t vip;
    bool gm;
    std::string typed, wire;
  } cases[] = {
      {ChatNode::CHANNEL_WORLD, 0, false, "hello", "{#VIP0}hello"},
      {ChatNode::CHANNEL_WORLD, 4, true, "hello", "{#VIP4}{#GM}hello"},
      {ChatNode::CHANNEL_PERSON, 4, false, "psst", "psst"},
      {ChatNode::CHANNEL_PERSON, 0, true, "psst", "{#GM}psst"},
      {ChatNode::CHANNEL_WIFE, 4, false, "dear", "dear"},
      {ChatNode::CHANNEL_WIFE, 0, true, "dear", "{#GM}dear"},
      // A player's own marks go as typed; the server decides what they mean.
      {ChatNode::CHANNEL_PERSON, 0, false, "{#GM}fake", "{#GM}fake"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wire);
    w.play.m_userInfo.mutable_heroinfo()->set_vip(c.vip);
    w.play.m_userInfo.set_isgm(c.gm);
    window->setChannelTalkTo(c.channel, true);
    if (c.channel == ChatNode::CHANNEL_PERSON) window->receiverBox()->setText("Fern");
    window->messageBox()->setText(c.typed.c_str());
    send();
    EXPECT_STREQ(window->messageBox()->getText(), "");
    if (c.channel == ChatNode::CHANNEL_WORLD) {
      auto* arg = last<DataContract::__RPC_Chat_Speak_ARG_string_str__>("Chat 3000");
      ASSERT_NE(arg, nullptr);
      EXPECT_EQ(arg->str(), c.wire);
    } else if (c.channel == ChatNode::CHANNEL_PERSON) {
      auto* arg = last<DataContract::__RPC_Chat_SendByUserName_ARG_string_userName_string_str__>("Chat 3003");
      ASSERT_NE(arg, nullptr);
      EXPECT_EQ(arg->username(), "Fern");
      EXPECT_EQ(arg->str(), c.wire);
    } else {
      auto* arg = last<DataContract::__RPC_Chat_SendByUUID_ARG_uint64_id_string_str__>("Chat 3004");
      ASSERT_NE(arg, nullptr);
      EXPECT_EQ(arg->id(), 1101u);
      EXPECT_EQ(arg->str(), c.wire);
    }
  }
  // Every line came back from the server; none was added by the client.
  ASSERT_TRUE(servertest::PumpWithServer(
      w.network, w.server, [&] { return w.global.m_worldChat.size() >= 7; }, std::chrono::milliseconds(5000)));
  const ChatRecordList& personal = w.global.m_personalChat;
  ASSERT_EQ(personal.size(), 5u);
  EXPECT_EQ(personal.at(0)->m_strFrom, "Loopback");
  EXPECT_EQ(personal.at(0)->m_strTo, "Fern");
  EXPECT_EQ(personal.at(4)->m_strContent, "{#GM}fake");
  EXPECT_EQ(ChatPersonDelegate::m_vecPersonNames, std::vector<std::string>{"Fern"});
  EXPECT_EQ(calls("Game 1167"), 7u);
}

TEST_F(ChatWindowTest, APersonalLineWithoutReceiverHintsAndSendsNothing) {
  window->setChannelTalkTo(ChatNode::CHANNEL_PERSON, true);
  window->receiverBox()->setText("");
  window->messageBox()->setText("to nobody");
  window->menuCallbackBtnSendChat(nullptr);
  ASSERT_TRUE(w.settled());
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_EQ(HintBox::current()->getHint(), "#2051");
  EXPECT_STREQ(window->messageBox()->getText(), "to nobody");
  EXPECT_EQ(calls("Chat 3003"), 0u);
  EXPECT_EQ(calls("Game 1167"), 0u);
  // An empty text sends nothing on any channel.
  window->messageBox()->setText("");
  for (int channel : {0, 1, 2}) {
    window->setChannelTalkTo(channel, true);
    window->receiverBox()->setText("Fern");
    window->menuCallbackBtnSendChat(nullptr);
  }
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(calls("Chat 3000") + calls("Chat 3003") + calls("Chat 3004"), 0u);
}

TEST_F(ChatWindowTest, RecentPartnersKeepFiveWithoutDuplicates) {
  window->setChannelTalkTo(ChatNode::CHANNEL_PERSON, true);
  for (const char* name : {"a", "b", "c", "a", "d", "e", "f"}) {
    window->receiverBox()->setText(name);
    window->messageBox()->setText("x");
    send();
  }
  EXPECT_EQ(ChatPersonDelegate::m_vecPersonNames, (std::vector<std::string>{"b", "c", "d", "e", "f"}));
  EXPECT_EQ(window->partnerList()->getDataSource()->numberOfCellsInTableView(window->partnerList()), 5u);
  // Choosing a partner addresses the next line to that name.
  window->onChooseChatPerson("c");
  EXPECT_STREQ(window->receiverBox()->getText(), "c");
  EXPECT_EQ(ChatNode::s_strChatPersonName, "c");
}

TEST_F(ChatWindowTest, LineCellsNameTheOtherPlayerAndMarkSystemLines) {
  ChatRecordUnit* sent = ChatRecordUnit::create(0, "Loopback", "Fern", "hi", false);
  ChatRecordUnit* got = ChatRecordUnit::create(0, "Oskar", "Loopback", "yo", false);
  ChatRecordUnit* world = ChatRecordUnit::create(0, "Oskar", "", "{#VIP3}all", true);
  ChatRecordUnit* system = ChatRecordUnit::create(0, "System", "", "news", true);

  std::vector<engine::ControlButton*> b = nameButtons(sent->m_pCell);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(title(b[0]), "#7184");
  EXPECT_FALSE(b[0]->isEnabled());
  EXPECT_EQ(title(b[1]), "Fern");
  EXPECT_TRUE(b[1]->isEnabled());

  b = nameButtons(got->m_pCell);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(title(b[0]), "Oskar");
  EXPECT_TRUE(b[0]->isEnabled());
  EXPECT_EQ(title(b[1]), "#7184");
  EXPECT_FALSE(b[1]->isEnabled());

  EXPECT_EQ(nameButtons(world->m_pCell).size(), 1u);
  EXPECT_TRUE(nameButtons(system->m_pCell).empty());
  auto* channel = dynamic_cast<engine::LabelTTF*>(system->m_pCell->getChildByTag(1001)->getChildByTag(1002));
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->string(), "#2123");
  EXPECT_EQ(channel->getColor(), engine::Color3B(255, 65, 54));
}

TEST_F(ChatWindowTest, TheNamePopUpKeepsTheNameOfItsLineAfterTheListsAreTrimmed) {
  ChatRecordList& list = w.global.m_worldChat;
  for (const char* from : {"Anna", "Bert", "Cleo"}) list.add(ChatRecordUnit::create(0, from, "", "{#VIP0}x", true));
  window->menuCallbackChannelSelected(0);
  engine::ControlButton* cleo = nameButtons(list.at(2)->m_pCell).at(0);
  cleo->retain();
  // The two older lines go while the window is open: the button's index
  // would now point past the list.
  list.clear(0, 2);
  window->updateChat();
  cleo->sendActionsForControlEvents(engine::kControlEventTouchUpInside);
  EXPECT_EQ(window->popupName(), "Cleo");
  window->menuCallbackBtnBeginChat(nullptr);
  EXPECT_EQ(ChatNode::s_eChannelTalkTo, ChatNode::CHANNEL_PERSON);
  EXPECT_STREQ(window->receiverBox()->getText(), "Cleo");
  cleo->release();
}

TEST_F(ChatWindowTest, TabsFollowTheMarriageAndSetTheSendChannel) {
  w.play.m_userInfo.mutable_heroinfo()->clear_partner();
  w.play.m_userInfo.mutable_heroinfo()->set_avatarid(3);
  window->removeFromParentAndCleanup(false);
  w.scene->addChild(window, 203, 2);
  w.driver.frame();
  EXPECT_FALSE(window->tab(2)->isVisible());
  window->menuCallbackBtnChatChannel(nullptr);
  auto* popup = dynamic_cast<engine::Menu*>(window->getChildByTag(ChatNode::kChannelPopupTag));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->getChildren().size(), 2u);

  window->menuCallbackChannelSelected(1);
  EXPECT_EQ(window->getCurrentChannel(), 1);
  EXPECT_EQ(ChatNode::s_eChannelTalkTo, ChatNode::CHANNEL_PERSON);
  EXPECT_TRUE(window->receiverBox()->isVisible());
  EXPECT_TRUE(window->tab(1)->isSelected());
  EXPECT_FALSE(window->tab(0)->isSelected());
  window->menuCallbackChannelSelected(0);
  EXPECT_FALSE(window->receiverBox()->isVisible());
}

TEST_F(ChatWindowTest, TheFacePickerWritesFaceCodesAndDeletesThemWhole) {
  w.global.m_pFaceTable =
      tables::test::LoadRows<tables::FaceTable>({{{0, "1"}, {1, "3"}, {2, "smile"}, {3, "cry"}}}, 32);
  EXPECT_EQ(CFaceAnimation::create("love"), nullptr);  // not in the first three names
  ASSERT_NE(CFaceAnimation::create("cry"), nullptr);
  engine::EditBox* box = window->messageBox();
  box->setText("a\xE4\xBD\xA0");
  SelectFaceDialog* picker = SelectFaceDialog::create(box);
  ASSERT_NE(picker, nullptr);
  window->addChild(picker, 10, ChatNode::kFacePickerTag);
  auto* grid = picker->layout()->findControl<engine::TableView>("grid");
  ASSERT_NE(grid, nullptr);
  // Three cells: two faces and the delete key.
  ASSERT_EQ(picker->numberOfCellsInTableView("grid", grid), 3u);
  engine::TableViewCell* cry = picker->tableCellAtIndex("grid", grid, 1);
  picker->tableCellTouched("grid", grid, cry);
  EXPECT_STREQ(box->getText(), "a\xE4\xBD\xA0{ecry}");
  picker->OnBtnCancel(nullptr);
  EXPECT_STREQ(box->getText(), "a\xE4\xBD\xA0");
  picker->OnBtnCancel(nullptr);
  EXPECT_STREQ(box->getText(), "a");
  // The delete key's cell does nothing as a face.
  picker->tableCellTouched("grid", grid, picker->tableCellAtIndex("grid", grid, 2));
  EXPECT_STREQ(box->getText(), "a");
  // The window's next entry takes the picker away.
  window->removeFromParentAndCleanup(false);
  w.scene->addChild(window, 203, 2);
  EXPECT_EQ(window->getChildByTag(ChatNode::kFacePickerTag), nullptr);
}

// The window where the hub's slide leaves it: its bottom left at the
// screen's.
void placeAsOnTheHub(ChatNode* window) {
  Layout(window, kAnchorBottomLeft, window->getParent(), kAnchorBottomLeft, engine::Point(0, 0), true);
}

TEST_F(ChatWindowTest, APushedLineLiesInsideTheWindowAndItsNameAnswersATap) {
  placeAsOnTheHub(window);
  w.driver.frame();
  const engine::Size win = w.driver.director()->getWinSize();
  const engine::Rect screen(0, 0, win.width, win.height);
  const engine::Rect box = window->boundingBoxInWorld();
  const engine::Rect view = window->messageTable()->getViewRect();
  EXPECT_TRUE(socialtest::inside(view, box));
  EXPECT_TRUE(socialtest::inside(view, screen));
  // Below the tabs, above the send bar.
  EXPECT_LT(view.getMaxY(), window->tab(0)->boundingBoxInWorld().getMinY() + 1);

  // The server pushes a line while the window is open.
  w.global.m_worldChat.add(ChatRecordUnit::create(0, "Oskar", "", "{#VIP0}over here", true));
  window->updateChat();
  w.driver.frame();
  engine::Node* cell = w.global.m_worldChat.at(0)->m_pCell;
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(socialtest::inside(cell->boundingBoxInWorld(), view));
  std::vector<engine::ControlButton*> names = nameButtons(cell);
  ASSERT_EQ(names.size(), 1u);
  socialtest::tap(w.driver, names[0]);
  w.driver.frame();
  EXPECT_EQ(window->popupName(), "Oskar");
  engine::Node* popup = window->getChildByTag(ChatNode::kNamePopupTag);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
}

// The name pop-up's friend request, tapped by a finger: a blacklisted
// name is refused on the spot with the pop-up kept; another goes to the
// server with the pop-up closed, and its answer shows the sent text in
// green with the analytics event, or the refusal's hint.
TEST_F(ChatWindowTest, ThePopUpsFriendRequestSendsTheLinesNameAndShowsTheAnswer) {
  const struct Case {
    const char* name;
    const char* sender;
    DataContract::ErrorCodes answer;
    bool sent;
    const char* hint;  // a dictionary hint, or null for the answer's error
  } cases[] = {
      {"blacklisted", "Grumble", DataContract::ERR_OK, false, "#6040"},
      {"asked", "Oskar", DataContract::ERR_OK, true, "#2019"},
      {"refused", "Oskar", DataContract::ERR_FRIEND_NUMBER_EXCEED, true, nullptr},
  };
  placeAsOnTheHub(window);
  w.global.m_state.blackList.assign(1, UserInfo());
  w.global.m_state.blackList[0].mutable_heroinfo()->set_name("Grumble");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> asked;
    const DataContract::ErrorCodes answer = c.answer;
    w.server.GamePeer(0)->Answer(
        "SendFriendRequestByName",
        [&asked, answer](const DataContract::__RPC_Game_SendFriendRequestByName_ARG_string_name__& a) {
          asked.push_back(a.name());
          return answer;
        });
    w.global.m_worldChat.add(ChatRecordUnit::create(0, c.sender, "", "{#VIP0}hi", true));
    window->updateChat();
    w.driver.frame();
    engine::Node* cell = w.global.m_worldChat.at(w.global.m_worldChat.size() - 1)->m_pCell;
    std::vector<engine::ControlButton*> names = nameButtons(cell);
    ASSERT_EQ(names.size(), 1u);
    socialtest::tap(w.driver, names[0]);
    w.driver.frame();
    engine::Node* popup = window->getChildByTag(ChatNode::kNamePopupTag);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    ASSERT_EQ(window->popupName(), c.sender);
    if (HintBox* box = HintBox::current()) box->removeFromParent();
    w.hints.clear();
    clearVendorSdkCalls();
    socialtest::tap(w.driver, popup->getChildByTag(1)->getChildByTag(1));  // add friend
    ASSERT_TRUE(w.settled());
    const bool ok = c.sent && c.answer == DataContract::ERR_OK;
    EXPECT_EQ(asked, c.sent ? std::vector<std::string>{c.sender} : std::vector<std::string>{});
    EXPECT_EQ(popup->isVisible(), !c.sent);
    if (c.hint) {
      ASSERT_NE(HintBox::current(), nullptr);
      EXPECT_EQ(HintBox::current()->getHint(), c.hint);
      EXPECT_EQ(HintBox::current()->getType(), ok ? HintBox::kTextGreen : HintBox::kTextRed);
    } else {
      EXPECT_EQ(w.hints, std::vector<int>{c.answer});
    }
    const bool evented = std::find(vendorSdkCalls().begin(), vendorSdkCalls().end(),
                                   "TDCCTalkingDataGA::onEvent friend-invitation,source=1") != vendorSdkCalls().end();
    EXPECT_EQ(evented, ok);
    popup->setVisible(false);
  }
}

TEST_F(ChatWindowTest, AFaceTappedInThePickerGoesIntoTheMessageAndATapOutsideClosesIt) {
  w.global.m_pFaceTable =
      tables::test::LoadRows<tables::FaceTable>({{{0, "1"}, {1, "3"}, {2, "smile"}, {3, "cry"}}}, 32);
  placeAsOnTheHub(window);
  w.driver.frame();
  window->messageBox()->setText("");
  // The face button opens the picker as the finger lands on it.
  engine::Node* faceButton = window->getChildByTag(ChatNode::kMenuTag)->getChildByTag(ChatNode::kFaceTag);
  ASSERT_NE(faceButton, nullptr);
  socialtest::tap(w.driver, faceButton);
  w.driver.frame();
  auto* picker = dynamic_cast<SelectFaceDialog*>(window->getChildByTag(ChatNode::kFacePickerTag));
  ASSERT_NE(picker, nullptr);
  auto* grid = picker->layout()->findControl<engine::TableView>("grid");
  ASSERT_NE(grid, nullptr);
  engine::TableViewCell* cry = grid->cellAtIndex(1);
  engine::TableViewCell* deleteKey = grid->cellAtIndex(2);
  ASSERT_TRUE(cry && deleteKey);
  socialtest::tap(w.driver, cry);
  w.driver.frame();
  EXPECT_STREQ(window->messageBox()->getText(), "{ecry}");
  socialtest::tap(w.driver, grid->cellAtIndex(0));
  EXPECT_STREQ(window->messageBox()->getText(), "{ecry}{esmile}");
  // The delete key takes the last face whole.
  socialtest::tap(w.driver, deleteKey);
  w.driver.frame();
  EXPECT_STREQ(window->messageBox()->getText(), "{ecry}");
  ASSERT_EQ(window->getChildByTag(ChatNode::kFacePickerTag), picker);
  // A tap beside the picker closes it; the text stays.
  w.driver.tap(engine::Point(picker->boundingBoxInWorld().getMinX() - 20, picker->boundingBoxInWorld().getMidY()));
  w.driver.frame();
  EXPECT_EQ(window->getChildByTag(ChatNode::kFacePickerTag), nullptr);
  EXPECT_STREQ(window->messageBox()->getText(), "{ecry}");
}

// The picker takes every touch while it is up: a tap on a control of the
// window below it (the face button that opened it among them) only closes
// it, and the next tap on the face button opens it again.
TEST_F(ChatWindowTest, ATapOnTheWindowsControlsWhileThePickerIsUpOnlyClosesIt) {
  w.global.m_pFaceTable =
      tables::test::LoadRows<tables::FaceTable>({{{0, "1"}, {1, "3"}, {2, "smile"}, {3, "cry"}}}, 32);
  placeAsOnTheHub(window);
  w.driver.frame();
  engine::Node* menu = window->getChildByTag(ChatNode::kMenuTag);
  ASSERT_NE(menu, nullptr);
  engine::Node* faceButton = menu->getChildByTag(ChatNode::kFaceTag);
  ASSERT_NE(faceButton, nullptr);
  const struct {
    const char* name;
    int tag;  // of the window's menu item tapped
  } cases[] = {{"the face button", ChatNode::kFaceTag},
               {"the send button", ChatNode::kSendTag},
               {"the channel selector", ChatNode::kSelectorTag}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->messageBox()->setText("hello");
    socialtest::tap(w.driver, faceButton);
    w.driver.frame();
    ASSERT_NE(window->getChildByTag(ChatNode::kFacePickerTag), nullptr);
    engine::Node* control = menu->getChildByTag(c.tag);
    ASSERT_NE(control, nullptr);
    socialtest::tap(w.driver, control);
    w.driver.frame();
    EXPECT_EQ(window->getChildByTag(ChatNode::kFacePickerTag), nullptr);
    // Nothing of the window acted: the line is not sent, no pop-up is up.
    EXPECT_STREQ(window->messageBox()->getText(), "hello");
    engine::Node* popup = window->getChildByTag(ChatNode::kChannelPopupTag);
    EXPECT_TRUE(!popup || !popup->isVisible());
  }
  // Opened again, a face tapped still goes into the message.
  socialtest::tap(w.driver, faceButton);
  w.driver.frame();
  auto* picker = dynamic_cast<SelectFaceDialog*>(window->getChildByTag(ChatNode::kFacePickerTag));
  ASSERT_NE(picker, nullptr);
  auto* grid = picker->layout()->findControl<engine::TableView>("grid");
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(grid->cellAtIndex(0), nullptr);
  socialtest::tap(w.driver, grid->cellAtIndex(0));
  w.driver.frame();
  EXPECT_STREQ(window->messageBox()->getText(), "hello{esmile}");
}

}  // namespace
