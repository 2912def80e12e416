/*
 * Answers the mail screen's questions from plain values and protocol records. receiveMails splits
 * a received list into kept mails and delete operations but sends nothing itself, so the caller
 * has to pass the batch on. mailIcon and mailButtons both ask hasAttachments, which keeps the
 * picture and the Take button in agreement. The other functions turn a number or a text into a
 * choice.
 */
#include "MailRules.h"

namespace {

constexpr int64_t kDay = 86400, kHour = 3600, kMinute = 60;  // seconds
constexpr int64_t kUrgentDays = 3;
constexpr int kDaysText = 3000, kHoursText = 3001, kMinutesText = 3002;
// Object id ranges: items below, equipment, then pets.
constexpr int64_t kFirstEquipment = 20000, kFirstPet = 50000;
// Items of this type are whole bag entries: the bag is fetched again.
constexpr int kBagRefreshItemType = 32;

}  // namespace

const char* const kSystemSender = "system";

MailEntry receiveMails(const DataContract::MailBox& received,
                       const std::function<bool(const std::string& sender)>& blacklisted) {
  MailEntry entry;
  entry.box.set_lastsysmailid(received.lastsysmailid());
  for (const DataContract::Email& mail : received.mails()) {
    // An empty function counts as no blacklist. The skip comes before the tag checks, so a
    // blacklisted sender's mail sets neither flag.
    if (blacklisted && blacklisted(mail.sendername())) {
      DataContract::MailOperationItem* op = entry.deletes.add_ops();
      op->set_op(DataContract::Delete);
      op->set_id(mail.id());
      continue;
    }
    if (mail.tag() == DataContract::MT_PROPOSE_ACCEPTED) entry.proposalAccepted = true;
    if (mail.tag() == DataContract::MT_DIVORCE) entry.divorced = true;
    *entry.box.add_mails() = mail;
  }
  return entry;
}

int unreadMails(const DataContract::MailBox& box) {
  int n = 0;
  for (const DataContract::Email& mail : box.mails()) n += mail.readed() == 0;
  return n;
}

ExpiryText mailExpiry(int64_t remaining) {
  ExpiryText t;
  // Division drops the remainder, so urgency lasts until a fourth full day: 4 days less one second
  // gives 3 and is urgent.
  const int64_t days = remaining / kDay;
  t.urgent = days <= kUrgentDays;
  if (days >= 1) {
    t.value = days;
    t.unitText = kDaysText;
  } else if (remaining / kHour >= 1) {
    t.value = remaining / kHour;
    t.unitText = kHoursText;
  } else {
    t.value = remaining / kMinute;
    t.unitText = kMinutesText;
  }
  return t;
}

bool hasAttachments(const DataContract::Email& mail) { return mail.attachments().objects_size() > 0; }

std::string mailIcon(const DataContract::Email& mail) {
  // The proposal picture wins over the attachment one, so a proposal with a ring attached still
  // shows mailicon3.
  const char* icon = mail.tag() == DataContract::MT_PROPOSE ? "mailicon3"
                     : hasAttachments(mail)                 ? "mailicon2"
                                                            : "mailicon1";
  return std::string("Mail/") + icon + (mail.readed() ? "_d" : "") + ".png";
}

MailButtons mailButtons(const DataContract::Email& mail) {
  MailButtons b;
  const bool attached = hasAttachments(mail);
  switch (mail.tag()) {
    case DataContract::MT_PROPOSE:
      // Only a proposal with attachments can be answered here, and it returns early to keep Accept
      // from being replaced by Take or Delete below.
      if (attached) {
        b.first = MailButton::Refuse;
        b.second = MailButton::Accept;
        return b;
      }
      b.first = MailButton::Reply;
      b.firstEnabled = mail.sendername() != kSystemSender;
      break;
    case DataContract::MT_NORMAL:
    case DataContract::MT_DIVORCE:
      b.first = MailButton::Reply;
      b.firstEnabled = mail.sendername() != kSystemSender && mail.tag() != DataContract::MT_DIVORCE;
      break;
    case DataContract::MT_PROPOSE_ACCEPTED:
    // Answers to a proposal leave Reply enabled even when the system sent them.
    case DataContract::MT_PROPOSE_REFUSED: b.first = MailButton::Reply; break;
    default: b.known = false; return b;
  }
  b.second = attached ? MailButton::Take : MailButton::Delete;
  return b;
}

int autoOpenIndex(int shown, int count) {
  if (count <= 0) return -1;
  if (shown < 0) return count - 1;
  if (shown == 0) return 0;
  return shown - 1;
}

AttachmentEffect attachmentEffect(int64_t objectId, int itemType) {
  // The ranges are tested from the top down, and the item type matters only below 20000: id 20000
  // with type 32 is still equipment.
  if (objectId >= kFirstPet) return AttachmentEffect::Pets;
  if (objectId >= kFirstEquipment) return AttachmentEffect::Equipment;
  return itemType == kBagRefreshItemType ? AttachmentEffect::Bag : AttachmentEffect::CountItem;
}

std::string replyTitle(const std::string& title, const std::string& prefix) {
  // A title shorter than the prefix doesn't match: "Re" with "Re:" becomes "Re:Re". An empty title
  // becomes the prefix alone.
  if (title.compare(0, prefix.size(), prefix) == 0) return title;
  return prefix + title;
}

MailDraftProblem draftProblem(const std::string& recipient, const std::string& title, const std::string& content) {
  if (recipient.empty()) return MailDraftProblem::NoRecipient;
  if (title.empty()) return MailDraftProblem::NoTitle;
  if (content.empty()) return MailDraftProblem::NoContent;
  return MailDraftProblem::None;
}
