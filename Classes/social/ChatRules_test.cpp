// The chat's rules: the wire text per channel, the send decision, the
// recent partners, the byte length of the last character and the face
// picker's delete key on multi-byte text.
#include "ChatRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ChatRules, TheWireTextCarriesTheMarksOfTheChannel) {
  struct Case {
    int channel;
    ChatSpeaker speaker;
    std::string text, wire;
  } cases[] = {
      {kChatWorld, {0, false, 0}, "hi", "{#VIP0}hi"},
      {kChatWorld, {7, false, 0}, "hi", "{#VIP7}hi"},
      {kChatWorld, {3, true, 0}, "hi", "{#VIP3}{#GM}hi"},
      {kChatPersonal, {7, false, 0}, "hi", "hi"},
      {kChatPersonal, {0, true, 0}, "hi", "{#GM}hi"},
      {kChatSpouse, {5, false, 9}, "hi", "hi"},
      {kChatSpouse, {0, true, 9}, "hi", "{#GM}hi"},
      // Marks a player typed are sent as typed; the server strips them.
      {kChatPersonal, {0, false, 0}, "{#GM}hi", "{#GM}hi"},
      {kChatWorld, {0, false, 0}, "{#VIP12}{#GM}x", "{#VIP0}{#VIP12}{#GM}x"},
  };
  for (const Case& c : cases) EXPECT_EQ(chatWireText(c.channel, c.speaker, c.text), c.wire) << c.wire;
}

TEST(ChatRules, SendingDecidesTheCallOrTheHint) {
  const ChatSpeaker married{2, false, 1101};
  EXPECT_EQ(planChatSend(kChatWorld, married, "", "Fern").kind, ChatSend::kNothing);
  EXPECT_EQ(planChatSend(kChatPersonal, married, "", "").kind, ChatSend::kNothing);

  ChatSend none = planChatSend(kChatPersonal, married, "hello", "");
  EXPECT_EQ(none.kind, ChatSend::kHint);
  EXPECT_EQ(none.hint, kNoReceiverText);
  EXPECT_EQ(none.wire, "");

  ChatSend personal = planChatSend(kChatPersonal, married, "hello", "Fern");
  EXPECT_EQ(personal.kind, ChatSend::kByName);
  EXPECT_EQ(personal.receiver, "Fern");
  EXPECT_EQ(personal.wire, "hello");

  ChatSend spouse = planChatSend(kChatSpouse, married, "hello", "");
  EXPECT_EQ(spouse.kind, ChatSend::kByUUID);
  EXPECT_EQ(spouse.spouse, 1101u);

  ChatSend world = planChatSend(kChatWorld, married, "hello", "Fern");
  EXPECT_EQ(world.kind, ChatSend::kSpeak);
  EXPECT_EQ(world.wire, "{#VIP2}hello");
}

TEST(ChatRules, AtMostFiveRecentPartnersWithoutDuplicates) {
  std::vector<std::string> partners;
  for (const char* name : {"a", "b", "c", "d", "e"}) EXPECT_TRUE(addChatPartner(partners, name));
  EXPECT_FALSE(addChatPartner(partners, "c"));
  EXPECT_EQ(partners, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_TRUE(addChatPartner(partners, "f"));
  EXPECT_EQ(partners, (std::vector<std::string>{"b", "c", "d", "e", "f"}));
  // A list grown beyond the limit elsewhere is cut back to it.
  std::vector<std::string> long_list{"1", "2", "3", "4", "5", "6"};
  EXPECT_TRUE(addChatPartner(long_list, "7"));
  EXPECT_EQ(long_list, (std::vector<std::string>{"3", "4", "5", "6", "7"}));
}

TEST(ChatRules, TheNamePopUpActsOnTheOtherPlayerOfTheLine) {
  EXPECT_EQ(chatPartnerOfLine("Me", "Fern", "Me"), "Fern");
  EXPECT_EQ(chatPartnerOfLine("Fern", "Me", "Me"), "Fern");
  EXPECT_EQ(chatPartnerOfLine("Oskar", "", "Me"), "Oskar");
  EXPECT_TRUE(isSystemSender("System"));
  EXPECT_TRUE(isSystemSender(""));
  EXPECT_FALSE(isSystemSender("system"));
}

TEST(ChatRules, LastCharacterLengthInBytes) {
  struct Case {
    std::string text;
    int bytes;
  } cases[] = {{"", 0},
               {"a", 1},
               {"ab}", 1},
               {"a\xC3\xA9", 2},         // é
               {"a\xE4\xBD\xA0", 3},     // 你
               {"\xF0\x9F\x98\x80", 4},  // an emoji
               {"\x80\x80", 2},          // no lead byte: the whole text
               {"\xE4\xBD\xA0\xE5\xA5\xBD", 3}};
  for (const Case& c : cases) EXPECT_EQ(GetLastCharLengthInByte(c.text), c.bytes) << c.text.size();
}

TEST(ChatRules, TheDeleteKeyTakesAWholeFaceOrOneCharacter) {
  struct Case {
    std::string before, after;
  } cases[] = {
      {"", ""},
      {"hi" + faceCode("smile"), "hi"},
      {faceCode("cry") + faceCode("love"), faceCode("cry")},
      {"a\xE4\xBD\xA0", "a"},  // all three bytes of the last character
      {"\xC3\xA9\xC3\xA9", "\xC3\xA9"},
      {"x{}", "x{"},        // "{" too close to the end: one byte
      {"ab{cd}", "ab{cd"},  // no "e" anywhere: only the "}"
      {"e{ab}", "e"},       // an "e" anywhere makes it a face code
      {"\xE4\xBD\xA0{esmile}", "\xE4\xBD\xA0"},
  };
  for (const Case& c : cases) {
    std::string text = c.before;
    deleteLastInput(text);
    EXPECT_EQ(text, c.after) << c.before;
  }
  EXPECT_EQ(faceCode("smile"), "{esmile}");
}

TEST(ChatRules, TheSpousePicturesFollowTheHerosGender) {
  EXPECT_STREQ(chatChannelImages(2, false).normal, "GameMainLayer/ChatBtnChannel_2.png");
  EXPECT_STREQ(chatChannelImages(2, true).normal, "GameMainLayer/ChatBtnChannel_1.png");
  EXPECT_STREQ(chatChannelImages(5, true).selected, "GameMainLayer/ChatChannelHusband_sel.png");
  EXPECT_STREQ(chatChannelImages(3, true).normal, "GameMainLayer/ChatChannelWorld.png");
}

}  // namespace
