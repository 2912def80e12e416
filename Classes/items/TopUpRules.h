// The rules of the diamond top-up: which products the channel hides, the
// bonus badge of a product, the amount handed to the channel's payment, the
// VIP progress, the order serial the server pushes and the completion
// message it sends once the channel has confirmed a payment.
//
// Free functions without state; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace tables {
struct DefrayalTableRecord;
}

namespace topup {

// The channel code of this build: the products the configuration's code
// list names for it are hidden.
constexpr const char* kChannelCode = "sorvi";
// Bits of the first-charge set (one per product id).
constexpr int kFirstChargeBits = 32;
// The longest order serial passed on to the channel.
constexpr std::size_t kMaxSerialLength = 64;

// True when `codes` (channel codes separated by ';') holds this build's.
bool hidesLastProducts(const std::string& codes);

// True while the first-charge bonus of product `id` is unused: its bit `id`
// of `usedSet` is clear. An id without a bit in the set (below 0 or from 32)
// never offers the first-charge bonus.
bool firstChargeOpen(std::uint32_t usedSet, int id);

enum class Badge { kNone, kFirstCharge, kExtra };
struct BadgeLook {
  Badge badge = Badge::kNone;
  int amount = 0;
};
// The bonus badge of a product: the first-charge bonus (diamonds times the
// ratio) while it is open and the product sells diamonds, else the extra
// diamonds when there are any.
BadgeLook badgeFor(const tables::DefrayalTableRecord& row, std::uint32_t usedSet);

// The price charged for a product (paymentAmount) in currency units, with
// its two decimals when it has hundredths: "6.50" for 6.5, "30" for 30, so
// the price shown and the amount paid never disagree.
std::string priceFigure(float price);
// The price text of a product: `format` (the dictionary's price text, one
// integer conversion) with the figure where that conversion stands (its
// flags and width dropped). A text without exactly one conversion, or with
// one that is not an integer's, shows as it stands followed by the figure.
std::string shownPrice(const std::string& format, float price);
// The amount of the payment in hundredths of the currency unit, rounded to
// the nearest (6.5 pays 650); 0 for a price that is not a positive amount
// an int can carry.
int paymentAmount(float price);

// The VIP bar: the percent filled and whether the player is at the top
// level (then the bar is full and shows no figures).
struct VipProgress {
  float percent = 0;
  bool top = false;
};
VipProgress vipProgress(int vip, std::uint32_t bought, int topLevel, int nextMinDiamond);

// True for a serial fit to cross to the channel: not empty, at most
// kMaxSerialLength bytes, printable ASCII only.
bool validSerial(const std::string& serial);

// The two numbers of a completion message "<a>,<b>"; nothing without a
// comma or with the comma first.
std::optional<std::pair<int, int>> parseCompletion(const std::string& message);

}  // namespace topup
