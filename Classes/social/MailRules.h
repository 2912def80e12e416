// The mail screen's rules, free of the screen: what the mail box keeps of a
// received list (blacklisted senders dropped and deleted in one batch, the
// marriage news a mail carries), the list's icons and expiry text, which
// buttons a mail offers, which mail opens by itself, what an attachment
// does to the local state, the reply title and the checks of the writing
// panel. Plain functions over protocol records; any thread, nothing kept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"

// The sender name of the mail from the game.
extern const char* const kSystemSender;

// What one received list does: the mails kept (in order), the deletions
// of the blacklisted senders' mails for one batch call, and the marriage
// news among the kept ones.
struct MailEntry {
  DataContract::MailBox box;
  DataContract::MailOperations deletes;
  bool proposalAccepted = false;  // the user info is stale
  bool divorced = false;          // the hero's partner and ring are gone
};
MailEntry receiveMails(const DataContract::MailBox& received,
                       const std::function<bool(const std::string& sender)>& blacklisted);

// The mails not read yet.
int unreadMails(const DataContract::MailBox& box);

// The remaining time of a mail in whole days (from one day), hours (from
// one hour) or minutes, with its unit text id (3000, 3001, 3002); urgent
// (shown in red) at three days or less.
struct ExpiryText {
  int64_t value = 0;
  int unitText = 0;
  bool urgent = false;
};
ExpiryText mailExpiry(int64_t remainingSeconds);

// The list icon of a mail: the proposal's, with or without attachments;
// read mails take the "_d" pictures.
std::string mailIcon(const DataContract::Email& mail);
bool hasAttachments(const DataContract::Email& mail);

// The two buttons under a mail.
enum class MailButton { None, Reply, Refuse, Accept, Delete, Take };
struct MailButtons {
  MailButton first = MailButton::None;
  bool firstEnabled = true;
  MailButton second = MailButton::None;
  bool known = true;  // false for a mail kind the screen has no buttons for
};
MailButtons mailButtons(const DataContract::Email& mail);

// The mail opened by itself: none (-1) for an empty box; else the first
// stays, a later one steps back by one, none shown yet opens the last.
int autoOpenIndex(int shown, int count);

// What taking one attachment does locally.
enum class AttachmentEffect { Equipment, Pets, Bag, CountItem };
AttachmentEffect attachmentEffect(int64_t objectId, int itemType);

// The reply's title: the mail's, after the reply prefix unless it starts
// with it already.
std::string replyTitle(const std::string& title, const std::string& prefix);

// The writing panel's send check, in order: the recipient, the title, the
// content.
enum class MailDraftProblem { None, NoRecipient, NoTitle, NoContent };
MailDraftProblem draftProblem(const std::string& recipient, const std::string& title, const std::string& content);
// The boxes' limits, in characters.
constexpr int kRecipientMaxChars = 10;
constexpr int kTitleMaxChars = 15;
