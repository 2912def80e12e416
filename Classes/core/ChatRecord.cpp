/*
 * Builds chat lines as reference-counted nodes and files them into lists that each hold their own
 * reference. A private line passes the blacklist test, plays its sound and enters the personal and
 * world lists. It is then parked if the friend list is still unknown, filed as a spouse line if
 * the spouse sent or receives it, or marked unread as a private one. Filing a spouse line also
 * refreshes the label in its cell, and the unread flags decide whether the hub shows its mark.
 */
#include "ChatRecord.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "CGamePlay.h"
#include "DictionaryText.h"
#include "LinearLayout.h"
#include "HubService.h"
#include "Sound.h"
#include "base/Clock.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "text/Label.h"

namespace {

// One builder serves every record. As a function-local static it is constructed on first use, so
// it can be installed at any point of start-up.
ChatRecordUnit::CellBuilder& cellBuilder() {
  static ChatRecordUnit::CellBuilder builder;
  return builder;
}

// An array rather than a pointer, so that sizeof minus the terminator gives the mark's length of
// 5.
const char kGMMark[] = "{#GM}";
constexpr int kMaxVipLevel = 12;
constexpr int kNewPrivateLineSound = 8;

}  // namespace

ChatRecordUnit* ChatRecordUnit::create(const long long& time, const std::string& from, const std::string& to,
                                       const std::string& content, bool world) {
  return engine::createAutoreleasedWith<ChatRecordUnit>(
      [&](ChatRecordUnit* r) { return r->init(time, from, to, content, world); });
}

ChatRecordUnit::~ChatRecordUnit() {
  if (m_pCell) m_pCell->release();
}

void ChatRecordUnit::setCellBuilder(CellBuilder builder) { cellBuilder() = std::move(builder); }

bool ChatRecordUnit::init(const long long& time, const std::string& from, const std::string& to,
                          const std::string& content, bool world) {
  if (!engine::Node::init()) return false;
  m_llTime = time;
  std::time_t t = static_cast<std::time_t>(time);
  std::tm local = engine::Clock::localTime(t);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  m_strTime = text;
  m_strFrom = from;
  m_strTo = to;
  m_strContent = content;  // never used as a format
  m_bWorld = world;
  // Runs last so that the builder sees a fully filled record. A record created before a builder is
  // installed keeps a null cell.
  if (cellBuilder()) {
    m_pCell = cellBuilder()(this);
    if (m_pCell) m_pCell->retain();
  }
  return true;
}

void ChatRecordUnit::parseGMContent(bool& isGM, std::string& content) {
  if (content.empty()) return;
  // compare() clips to the text's length, so a text shorter than the mark is simply unequal.
  isGM = content.compare(0, sizeof kGMMark - 1, kGMMark) == 0;
  if (isGM) content.erase(0, sizeof kGMMark - 1);
}

void ChatRecordUnit::parseVIPGMandContent(int& vip, std::string& content, bool& isGM) const {
  if (m_strContent.empty()) return;
  for (int level = 0; level <= kMaxVipLevel; ++level) {
    // The closing brace is part of the mark, so level 1 does not match "{#VIP12}hi"; level 12 does
    // and leaves "hi".
    std::string mark = "{#VIP" + std::to_string(level) + "}";
    if (m_strContent.compare(0, mark.size(), mark) == 0) {
      vip = level;
      content = m_strContent.substr(mark.size());
      // When nothing follows the VIP mark, isGM keeps the value it came in with, so it needs one
      // beforehand.
      parseGMContent(isGM, content);
      return;
    }
  }
  vip = 0;
  content = m_strContent;
  parseGMContent(isGM, content);
}

void ChatRecordUnit::updateChannelType() {
  if (!m_pCell) return;
  auto* layout = dynamic_cast<LinearLayout*>(m_pCell->getChildByTag(kLineTag));
  if (!layout) return;
  auto* label = dynamic_cast<engine::LabelTTF*>(layout->getChildByTag(kChannelLabelTag));
  if (!label) return;
  unsigned avatar = CGamePlay::getInstance()->m_userInfo.heroinfo().avatarid();
  label->setString(dictionaryText(avatar % 2 == 1 ? 7185 : 7186).c_str());
}

void ChatRecordList::add(ChatRecordUnit* record) {
  // At 101 records this clears 101 - 100 = 1 from the front, and the append brings the list back
  // to 101.
  if (m_records.size() >= kMaxRecords) clear(0, static_cast<int>(m_records.size() - (kMaxRecords - 1)));
  record->retain();
  m_records.push_back(record);
}

void ChatRecordList::clear(int start, int count) {
  if (start < 0 || count <= 0 || static_cast<size_t>(start) >= m_records.size()) return;
  // The sum is made in size_t, so a large count cannot overflow int. With 3 records, clear(2, 10)
  // ends at min(3, 12) = 3 and removes one.
  size_t end = std::min(m_records.size(), static_cast<size_t>(start) + static_cast<size_t>(count));
  for (size_t i = static_cast<size_t>(start); i < end; ++i) m_records[i]->release();
  m_records.erase(m_records.begin() + start, m_records.begin() + static_cast<long>(end));
}

void ChatRecordList::clear() { clear(0, static_cast<int>(m_records.size())); }

void ChatRecordList::sortByTime() {
  // Stability keeps lines of the same second in the order they arrived.
  std::stable_sort(m_records.begin(), m_records.end(),
                   [](const ChatRecordUnit* a, const ChatRecordUnit* b) { return a->m_llTime < b->m_llTime; });
}

ChatRecords::ChatRecords() : playSound([](int number) { playSoundEffect(number); }) {}

int ChatRecords::addToChatRecordWorld(ChatRecordUnit* record) {
  if (int r = blacklisted(record->m_strFrom)) return r;
  m_worldChat.add(record);
  m_worldChat.sortByTime();
  return 0;
}

int ChatRecords::addToChatRecordPersonal(ChatRecordUnit* record, const long long& time) {
  (void)time;  // the record carries its own time
  if (int r = blacklisted(record->m_strFrom)) return r;
  // Sounds for the player's own lines too, but not for a blacklisted sender.
  if (playSound) playSound(kNewPrivateLineSound);
  CGamePlay* play = CGamePlay::getInstance();
  const auto& hero = play->m_userInfo.heroinfo();
  bool mine = record->m_strFrom == hero.name();
  m_personalChat.add(record);
  addToChatRecordWorld(record);
  // Without the friend list the spouse's name cannot be looked up, so the line is parked and no
  // unread flag changes.
  if (!play->m_bFriendListLoaded) {
    waitChatRecordConsort(record);
    return 0;
  }
  uint64_t spouseId = hero.partner();
  if (spouseId == 0) return 0;
  const DataContract::UserInfo* spouse = play->getFriendInfoByUUID(static_cast<int64_t>(spouseId));
  if (spouse && (spouse->heroinfo().name() == record->m_strFrom || spouse->heroinfo().name() == record->m_strTo))
    addToChatRecordConsort(record);
  else
    ReceiveNewRecord(1, mine);
  return 0;
}

void ChatRecords::addToChatRecordConsort(ChatRecordUnit* record) {
  record->updateChannelType();
  m_consortChat.add(record);
  ReceiveNewRecord(2, record->m_strFrom == CGamePlay::getInstance()->m_userInfo.heroinfo().name());
}

void ChatRecords::waitChatRecordConsort(ChatRecordUnit* record) { m_pendingChat.add(record); }

void ChatRecords::clearChatRecord() {
  m_worldChat.clear();
  m_personalChat.clear();
  m_consortChat.clear();
}

void ChatRecords::ReceiveNewRecord(int type, bool mine) {
  // The player's own line clears the flag of its type. The other flag stays, so the mark can be
  // shown again for an earlier unread line.
  if (type == 1) m_bUnreadPrivate = !mine;
  if (type == 2) m_bUnreadConsort = !mine;
  if (!m_bUnreadPrivate && !m_bUnreadConsort) return;
  hubService().showUnreadChatMark();
}
