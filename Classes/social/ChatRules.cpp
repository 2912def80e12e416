/*
 * Decides how a typed chat line is sent and edits the strings and lists around it. planChatSend
 * picks the route first and takes the marked text from chatWireText only for lines that pass its
 * checks. deleteLastInput removes in one step what faceCode builds, and otherwise asks
 * GetLastCharLengthInByte how much to cut. The partner list belongs to the caller and is changed
 * in place.
 */
#include "ChatRules.h"

#include <algorithm>
#include <cstdio>

const char* const kChatVipMark = "{#VIP%d}";
const char* const kChatGmMark = "{#GM}";
const char* const kFacePrefix = "e";

std::string chatWireText(int channel, const ChatSpeaker& speaker, const std::string& text) {
  std::string prefix;
  if (channel == kChatWorld) {
    char vip[32];
    // The cast matches the %d in the mark; even the longest int gives 17 characters, so 32 bytes
    // hold it with the NUL.
    std::snprintf(vip, sizeof vip, kChatVipMark, static_cast<int>(speaker.vip));
    prefix = vip;
  }
  if (speaker.isGM) prefix += kChatGmMark;
  return prefix + text;
}

ChatSend planChatSend(int channel, const ChatSpeaker& speaker, const std::string& text, const std::string& receiver) {
  ChatSend send;
  // Tested before the receiver, so an empty personal line stays kNothing and raises no hint.
  if (text.empty()) return send;
  if (channel == kChatPersonal && receiver.empty()) {
    send.kind = ChatSend::kHint;
    send.hint = kNoReceiverText;
    return send;
  }
  send.wire = chatWireText(channel, speaker, text);
  if (channel == kChatPersonal) {
    send.kind = ChatSend::kByName;
    send.receiver = receiver;
  } else if (channel == kChatSpouse) {
    send.kind = ChatSend::kByUUID;
    send.spouse = speaker.partner;
  } else {
    send.kind = ChatSend::kSpeak;
  }
  return send;
}

bool addChatPartner(std::vector<std::string>& partners, const std::string& name) {
  if (std::find(partners.begin(), partners.end(), name) != partners.end()) return false;
  // Keeps the newest four to leave room for the append: six names lose two, then the new one makes
  // five.
  if (partners.size() >= kMaxChatPartners) partners.erase(partners.begin(), partners.end() - (kMaxChatPartners - 1));
  partners.push_back(name);
  return true;
}

bool isSystemSender(const std::string& from) { return from.empty() || from == "System"; }

std::string chatPartnerOfLine(const std::string& from, const std::string& to, const std::string& heroName) {
  return from == heroName ? to : from;
}

std::string faceCode(const std::string& faceName) { return std::string("{") + kFacePrefix + faceName + "}"; }

int GetLastCharLengthInByte(const std::string& text) {
  if (text.empty()) return 0;
  // Where char is signed, a byte such as 0xA0 would be negative and pass the ASCII test below
  // without this cast.
  const auto last = static_cast<unsigned char>(text.back());
  if (last < 0x80) return 1;
  for (size_t i = text.size(); i-- > 0;) {
    // Continuation bytes are 10xxxxxx, with 0x40 clear, so E4 BD A0 is walked back to E4 and gives
    // 3.
    if (static_cast<unsigned char>(text[i]) & 0x40) return static_cast<int>(text.size() - i);
  }
  return static_cast<int>(text.size());
}

void deleteLastInput(std::string& text) {
  if (text.empty()) return;
  const size_t open = text.rfind('{');
  if (text.back() == '}' && open != std::string::npos && open + 2 < text.size() &&
      text.find(kFacePrefix) != std::string::npos) {
    text.erase(open);
    return;
  }
  text.erase(text.size() - static_cast<size_t>(GetLastCharLengthInByte(text)));
}

ChatImagePair chatChannelImages(int index, bool husband) {
  static const ChatImagePair kImages[6] = {
      {"GameMainLayer/ChatBtnChannel_0.png", "GameMainLayer/ChatBtnChannel_0_sel.png"},
      {"GameMainLayer/ChatBtnPerson_0.png", "GameMainLayer/ChatBtnPerson_0_sel.png"},
      {"GameMainLayer/ChatBtnChannel_2.png", "GameMainLayer/ChatBtnChannel_2_sel.png"},
      {"GameMainLayer/ChatChannelWorld.png", "GameMainLayer/ChatChannelWorld_sel.png"},
      {"GameMainLayer/ChatChannelPerson.png", "GameMainLayer/ChatChannelPerson_sel.png"},
      {"GameMainLayer/ChatChannelWife.png", "GameMainLayer/ChatChannelWife_sel.png"},
  };
  if (husband && index == 2) return {"GameMainLayer/ChatBtnChannel_1.png", "GameMainLayer/ChatBtnChannel_1_sel.png"};
  if (husband && index == 5)
    return {"GameMainLayer/ChatChannelHusband.png", "GameMainLayer/ChatChannelHusband_sel.png"};
  // An index outside the table takes the nearest end: -1 reads entry 0.
  return kImages[std::clamp(index, 0, 5)];
}
