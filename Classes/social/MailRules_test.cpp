// The mail screen's rules: what the box keeps of a received list, the
// expiry text, the icons and buttons per kind, the mail that opens by
// itself, the attachments' effects and the writing panel's checks.
#include "MailRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds one mail for the cases below, unread and without attachments unless told otherwise.
DataContract::Email mail(uint64_t id, const char* sender, DataContract::MailType tag, bool attached = false,
                         uint32_t readed = 0) {
  DataContract::Email m;
  m.set_id(id);
  m.set_sendername(sender);
  m.set_tag(tag);
  m.set_readed(readed);
  // The attachments record is created even when it stays empty, so these mails show that the rules
  // count the objects inside and not the record's presence.
  m.mutable_attachments();
  if (attached) {
    DataContract::KeyCountPair* o = m.mutable_attachments()->add_objects();
    // An id below 20000, in the plain item range.
    o->set_objectid(8102);
    o->set_count(2);
  }
  return m;
}

TEST(MailRules, TheEntryDropsBlacklistedSendersInOneBatchAndReadsTheMarriageNews) {
  DataContract::MailBox received;
  *received.add_mails() = mail(1, "Fern", DataContract::MT_NORMAL);
  *received.add_mails() = mail(2, "Grumble", DataContract::MT_NORMAL);
  *received.add_mails() = mail(3, "Oskar", DataContract::MT_PROPOSE_ACCEPTED);
  *received.add_mails() = mail(4, "Grumble", DataContract::MT_PROPOSE);
  *received.add_mails() = mail(5, "Ivy", DataContract::MT_DIVORCE);
  // Mails 2 and 4 match. Mail 4 is a proposal, which shows that the sender decides and not the
  // kind.
  const MailEntry entry = receiveMails(received, [](const std::string& s) { return s == "Grumble"; });
  std::vector<uint64_t> kept, deleted;
  for (const auto& m : entry.box.mails()) kept.push_back(m.id());
  for (const auto& op : entry.deletes.ops()) {
    EXPECT_EQ(op.op(), DataContract::Delete);
    deleted.push_back(op.id());
  }
  // Both lists are compared in order, so a reordering fails as well as a loss.
  EXPECT_EQ(kept, (std::vector<uint64_t>{1, 3, 5}));
  EXPECT_EQ(deleted, (std::vector<uint64_t>{2, 4}));
  EXPECT_TRUE(entry.proposalAccepted);
  EXPECT_TRUE(entry.divorced);
  // All five mails start unread; the two dropped ones no longer count.
  EXPECT_EQ(unreadMails(entry.box), 3);

  // A blacklisted accepted-proposal mail brings no news.
  DataContract::MailBox only;
  *only.add_mails() = mail(6, "Grumble", DataContract::MT_PROPOSE_ACCEPTED);
  // With every sender blacklisted the kept box is empty and the accepted proposal must leave its
  // flag down.
  const MailEntry none = receiveMails(only, [](const std::string&) { return true; });
  EXPECT_EQ(none.box.mails_size(), 0);
  EXPECT_FALSE(none.proposalAccepted);
}

// The cases sit on both sides of each unit change: 86400 seconds is 1 day while 86399 is 23 hours,
// and 3600 is 1 hour while 3599 is 59 minutes. Under a minute the value is 0, still in minutes.
TEST(MailRules, TheExpiryTextTakesTheLargestWholeUnitAndTurnsRedAtThreeDays) {
  struct Case {
    int64_t seconds;
    int64_t value;
    int unit;
    bool urgent;
  } cases[] = {
      {10 * 86400, 10, 3000, false}, {4 * 86400, 4, 3000, false}, {4 * 86400 - 1, 3, 3000, true},
      {86400, 1, 3000, true},        {86400 - 1, 23, 3001, true}, {3600, 1, 3001, true},
      {3599, 59, 3002, true},        {59, 0, 3002, true},
  };
  // The seconds are streamed into each check because the loop would otherwise not tell which case
  // failed.
  for (const Case& c : cases) {
    const ExpiryText t = mailExpiry(c.seconds);
    EXPECT_EQ(t.value, c.value) << c.seconds;
    EXPECT_EQ(t.unitText, c.unit) << c.seconds;
    EXPECT_EQ(t.urgent, c.urgent) << c.seconds;
  }
}

// Each row pairs a mail with its icon and both buttons. The rows with the "system" sender show
// that Reply is disabled for a normal mail but stays enabled for the answer to a proposal, and the
// divorce row that it is disabled whoever sent it.
TEST(MailRules, IconsAndButtonsFollowTheMailKind) {
  using B = MailButton;
  struct Case {
    DataContract::Email mail;
    const char* icon;
    B first;
    bool firstEnabled;
    B second;
  } cases[] = {
      {mail(1, "Fern", DataContract::MT_NORMAL), "Mail/mailicon1.png", B::Reply, true, B::Delete},
      {mail(1, "system", DataContract::MT_NORMAL, true), "Mail/mailicon2.png", B::Reply, false, B::Take},
      {mail(1, "Fern", DataContract::MT_NORMAL, true, 1), "Mail/mailicon2_d.png", B::Reply, true, B::Take},
      {mail(1, "Fern", DataContract::MT_PROPOSE, true), "Mail/mailicon3.png", B::Refuse, true, B::Accept},
      {mail(1, "Fern", DataContract::MT_PROPOSE, false, 1), "Mail/mailicon3_d.png", B::Reply, true, B::Delete},
      {mail(1, "system", DataContract::MT_PROPOSE_ACCEPTED, true), "Mail/mailicon2.png", B::Reply, true, B::Take},
      {mail(1, "system", DataContract::MT_PROPOSE_REFUSED), "Mail/mailicon1.png", B::Reply, true, B::Delete},
      {mail(1, "Fern", DataContract::MT_DIVORCE), "Mail/mailicon1.png", B::Reply, false, B::Delete},
  };
  for (const Case& c : cases) {
    // The mails share id 1, so the whole record is printed to tell a failing row from the others.
    SCOPED_TRACE(c.mail.ShortDebugString());
    EXPECT_EQ(mailIcon(c.mail), c.icon);
    const MailButtons b = mailButtons(c.mail);
    EXPECT_TRUE(b.known);
    EXPECT_EQ(b.first, c.first);
    EXPECT_EQ(b.firstEnabled, c.firstEnabled);
    EXPECT_EQ(b.second, c.second);
  }
}

TEST(MailRules, TheMailOpenedByItselfStepsBackOneOrStartsAtTheLast) {
  EXPECT_EQ(autoOpenIndex(-1, 0), -1);
  // An empty box wins over any index shown before.
  EXPECT_EQ(autoOpenIndex(2, 0), -1);
  // Nothing shown yet opens the last of four, index 3.
  EXPECT_EQ(autoOpenIndex(-1, 4), 3);
  EXPECT_EQ(autoOpenIndex(0, 4), 0);
  // Index 3 was shown and three mails remain, so stepping back lands on the new last one, 2.
  EXPECT_EQ(autoOpenIndex(3, 3), 2);  // the last mail deleted
}

// The ids are the last and first of neighbouring ranges: 19999 and 20000, 49999 and 50000.
TEST(MailRules, AnAttachmentRefreshesTheListOfItsKindOrCountsIntoTheBag) {
  EXPECT_EQ(attachmentEffect(8102, 1), AttachmentEffect::CountItem);
  EXPECT_EQ(attachmentEffect(19999, 32), AttachmentEffect::Bag);
  // Type 32 asks for the bag at 19999 but has no say from 20000 on.
  EXPECT_EQ(attachmentEffect(20000, 32), AttachmentEffect::Equipment);
  EXPECT_EQ(attachmentEffect(49999, 0), AttachmentEffect::Equipment);
  EXPECT_EQ(attachmentEffect(50000, 0), AttachmentEffect::Pets);
}

// A reply to a reply keeps a single prefix, and an empty title still yields a title that passes
// the draft check.
TEST(MailRules, TheReplyTitleIsPrefixedOnceAndTheDraftNeedsEveryField) {
  EXPECT_EQ(replyTitle("Hello", "Re:"), "Re:Hello");
  EXPECT_EQ(replyTitle("Re:Hello", "Re:"), "Re:Hello");
  EXPECT_EQ(replyTitle("", "Re:"), "Re:");
  // With everything empty only the first problem is reported, so the player is led through the
  // fields one at a time.
  EXPECT_EQ(draftProblem("", "", ""), MailDraftProblem::NoRecipient);
  EXPECT_EQ(draftProblem("Fern", "", "x"), MailDraftProblem::NoTitle);
  EXPECT_EQ(draftProblem("Fern", "Hi", ""), MailDraftProblem::NoContent);
  EXPECT_EQ(draftProblem("Fern", "Hi", "x"), MailDraftProblem::None);
}

}  // namespace
