// Received chat lines and the four lists the chat screens show: world,
// private, spouse, and private lines parked until the friend list is known.
//
// A ChatRecordUnit is an engine node (reference-counted) that carries its
// line and the table cell built for it once, at init. A ChatRecordList holds
// one reference on each of its records and never more than 101 of them.
// ChatRecords owns the four lists and files new lines into them; Global
// holds the one the game uses. Game thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "node/Node.h"

class ChatRecordUnit : public engine::Node {
public:
  static ChatRecordUnit* create(const long long& time, const std::string& from, const std::string& to,
                                const std::string& content, bool world);
  ~ChatRecordUnit() override;

  virtual bool init(const long long& time, const std::string& from, const std::string& to, const std::string& content,
                    bool world);

  // Splits the content into the VIP level of a leading "{#VIP<n>}" mark
  // (0 to 12; 0 when there is none), a following "{#GM}" mark and the text
  // shown. An empty content changes nothing.
  void parseVIPGMandContent(int& vip, std::string& content, bool& isGM) const;
  // Removes a leading "{#GM}" from `content` and says whether it was there;
  // an empty content changes nothing.
  static void parseGMContent(bool& isGM, std::string& content);
  // The cell's line layout and, in it, its channel label.
  static constexpr int kLineTag = 1001;
  static constexpr int kChannelLabelTag = 1002;
  // Sets the cell's channel label by the hero's avatar: dictionary 7185 for
  // an odd one, else 7186.
  void updateChannelType();

  // Builds the cell the chat screens show for a record (the chat screen
  // installs it). Unset or returning null: the record has no cell.
  using CellBuilder = std::function<engine::Node*(ChatRecordUnit* record)>;
  static void setCellBuilder(CellBuilder builder);

  engine::Node* m_pCell = nullptr;  // retained
  std::string m_strTime;            // local "hh:mm:ss"
  std::string m_strFrom;
  std::string m_strTo;     // empty for world lines
  long long m_llTime = 0;  // seconds since 1970, as sent
  bool m_bWorld = false;
  std::string m_strContent;  // as received, prefixes included
};

// Records in insertion order, one reference held on each.
class ChatRecordList {
public:
  static constexpr size_t kMaxRecords = 101;

  ChatRecordList() = default;
  ~ChatRecordList() { clear(); }
  ChatRecordList(const ChatRecordList&) = delete;
  ChatRecordList& operator=(const ChatRecordList&) = delete;

  // Drops the oldest records down to 100, then appends `record` (retained).
  void add(ChatRecordUnit* record);
  // Releases and removes the records at start .. start + count - 1 (clipped
  // to the list); the rest keep their order.
  void clear(int start, int count);
  void clear();
  // Stable sort by m_llTime, oldest first.
  void sortByTime();

  size_t size() const { return m_records.size(); }
  bool empty() const { return m_records.empty(); }
  ChatRecordUnit* at(size_t i) const { return m_records.at(i); }
  std::vector<ChatRecordUnit*>::const_iterator begin() const { return m_records.begin(); }
  std::vector<ChatRecordUnit*>::const_iterator end() const { return m_records.end(); }

private:
  std::vector<ChatRecordUnit*> m_records;
};

class ChatRecords {
public:
  ChatRecords();

  // 0 when filed; else the blacklist test's result and the record is filed
  // nowhere.
  int addToChatRecordWorld(ChatRecordUnit* record);
  int addToChatRecordPersonal(ChatRecordUnit* record, const long long& time);
  void addToChatRecordConsort(ChatRecordUnit* record);
  void waitChatRecordConsort(ChatRecordUnit* record);
  // Empties the world, private and spouse lists; the parked list stays.
  void clearChatRecord();
  // Notes an unread line (type 1 private, 2 spouse) unless the player sent
  // it, and shows the hub's chat mark while either is unread.
  void ReceiveNewRecord(int type, bool mine);

  // Non-zero when the sender's name is blacklisted (the record helpers
  // install the test); unset: nobody is.
  std::function<int(const std::string& name)> blacklist;
  // The sound of a new private line; playSoundEffect by default.
  std::function<void(int number)> playSound;

  ChatRecordList m_worldChat;
  ChatRecordList m_personalChat;
  ChatRecordList m_consortChat;  // spouse
  ChatRecordList m_pendingChat;  // private lines before the friend list
  bool m_bUnreadPrivate = false;
  bool m_bUnreadConsort = false;

private:
  int blacklisted(const std::string& name) const { return blacklist ? blacklist(name) : 0; }
};
