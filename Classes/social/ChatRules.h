// The chat's rules, free of the window: the text a line goes out with on
// each channel, the recent-partner list, face codes and the delete key of
// the face picker, and which name a line's name pop-up acts on. Plain
// functions over values; any thread, nothing kept between calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The send channels, also the list tabs' tags.
enum ChatChannel : int { kChatWorld = 0, kChatPersonal = 1, kChatSpouse = 2 };

// What the hero's card says about the speaker.
struct ChatSpeaker {
  uint32_t vip = 0;
  bool isGM = false;
  uint64_t partner = 0;  // the spouse's id, 0 when not married
};

// The prefix marks the client puts in front of a line.
extern const char* const kChatVipMark;  // "{#VIP%d}"
extern const char* const kChatGmMark;   // "{#GM}"

// The line as it goes on the wire: a world line starts with "{#VIP<n>}"
// (0 without VIP), followed by "{#GM}" for a game master; a personal or
// spouse line starts with "{#GM}" for a game master only. The typed text
// follows as it is, marks it may hold included: only the server knows who
// may carry them.
std::string chatWireText(int channel, const ChatSpeaker& speaker, const std::string& text);

// One press of the send button, decided.
struct ChatSend {
  enum Kind { kNothing, kHint, kSpeak, kByName, kByUUID };
  Kind kind = kNothing;
  std::string wire;      // the line to send
  std::string receiver;  // kByName: the receiver's name
  uint64_t spouse = 0;   // kByUUID: the spouse's id
  int hint = 0;          // kHint: the dictionary text shown
};
// An empty text sends nothing; a personal line without a receiver gives
// hint 2051 and sends nothing; a spouse line goes to the hero's partner.
// `text` is already filtered.
ChatSend planChatSend(int channel, const ChatSpeaker& speaker, const std::string& text, const std::string& receiver);
constexpr int kNoReceiverText = 2051;

// The recent personal partners, oldest first. Adding a listed name changes
// nothing (false); else the oldest goes when five are listed, and the name
// is appended (true).
constexpr size_t kMaxChatPartners = 5;
bool addChatPartner(std::vector<std::string>& partners, const std::string& name);

// A line from "System" or from nobody: red, no name button.
bool isSystemSender(const std::string& from);
// The name a line's name pop-up acts on: the receiver when the hero sent
// the line, else the sender. Taken from the line itself when its cell is
// built, so trimming the lists later never changes it.
std::string chatPartnerOfLine(const std::string& from, const std::string& to, const std::string& heroName);

// Face codes in a text: "{", "e", the face name, "}".
extern const char* const kFacePrefix;  // "e"
std::string faceCode(const std::string& faceName);
// The face picker's delete key: nothing on an empty text; a text that ends
// with "}", whose last "{" lies more than two bytes before the end and that
// holds an "e" loses everything from that "{" on (a whole face code); any
// other text loses its last UTF-8 character.
void deleteLastInput(std::string& text);

// The byte length of the text's last UTF-8 character: 0 for an empty text,
// 1 for a last byte below 0x80, else the bytes from the end back to and
// including the first one with bit 0x40 set (a lead byte); the whole length
// when there is none.
int GetLastCharLengthInByte(const std::string& text);

// The channel button and tab pictures, index 0-5 (selector 0-2, tabs 3-5);
// a hero with an odd avatar sees the husband pictures at 2 and 5.
struct ChatImagePair {
  const char* normal;
  const char* selected;
};
ChatImagePair chatChannelImages(int index, bool husband);
