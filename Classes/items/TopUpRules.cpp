/*
 * Turns product rows, prices and server texts into values that can be shown or passed on. Prices
 * share one rounding step: paymentAmount feeds priceFigure, which feeds shownPrice. The badge
 * choice rests on a bit test in the first-charge set. Unusable input comes back as a plain result,
 * such as an empty badge, 0, false or no pair.
 */
#include "TopUpRules.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "ShopTables.h"
#include "StringUtil.h"
#include "TextFormat.h"

namespace topup {

bool hidesLastProducts(const std::string& codes) {
  for (const std::string& code : split(codes, ';'))
    if (code == kChannelCode) return true;
  return false;
}

bool firstChargeOpen(std::uint32_t usedSet, int id) {
  // This must come before the shift, since shifting a 32-bit value by a negative count or by 32
  // and more is undefined.
  if (id < 0 || id >= kFirstChargeBits) return false;
  return (usedSet & (std::uint32_t{1} << id)) == 0;
}

BadgeLook badgeFor(const tables::DefrayalTableRecord& row, std::uint32_t usedSet) {
  if (row.FirstChargeRatio != 0 && firstChargeOpen(usedSet, row.Id)) {
    // An open first charge on a product that sells nothing ends here with no badge, even if the
    // row has extra diamonds.
    if (row.DestMoney <= 0) return {};
    // Multiplied in 64 bits so that 2000000000 times 2 can be seen to exceed an int instead of
    // overflowing.
    const long long amount = static_cast<long long>(row.DestMoney) * row.FirstChargeRatio;
    if (amount > std::numeric_limits<int>::max() || amount < std::numeric_limits<int>::min()) return {};
    return {Badge::kFirstCharge, static_cast<int>(amount)};
  }
  if (row.ExDestMoney == 0) return {};
  return {Badge::kExtra, row.ExDestMoney};
}

int paymentAmount(float price) {
  // Rounding is needed because 19.99f lies just below 19.99, and cutting it off would give 1998
  // instead of 1999.
  const double hundredths = std::round(static_cast<double>(price) * 100.0);
  // Written as a negated comparison so that NaN also yields 0.
  if (!(hundredths > 0) || hundredths > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(hundredths);
}

std::string priceFigure(float price) {
  const int hundredths = paymentAmount(price);
  std::string figure = std::to_string(hundredths / 100);
  const int cents = hundredths % 100;
  // A single digit needs the leading zero: 105 hundredths become "1.05", not "1.5".
  if (cents != 0) figure += (cents < 10 ? ".0" : ".") + std::to_string(cents);
  return figure;
}

std::string shownPrice(const std::string& format, float price) {
  const std::string figure = priceFigure(price);
  // Finds the text's conversions as the formatter reads them: flags, width,
  // precision, length, then the conversion letter; "%%" is a plain '%'.
  std::size_t start = std::string::npos;
  std::size_t end = 0;
  int conversions = 0;
  bool integer = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    std::size_t j = format.find_first_not_of("-+ 0#0123456789.hl", i + 1);
    // The text ended before a conversion letter. Taking its last character keeps the index in
    // range, and that character is not an integer letter, so the text is used as it stands.
    if (j == std::string::npos) j = format.size() - 1;
    ++conversions;
    start = i;
    end = j + 1;
    integer = format[j] == 'd' || format[j] == 'i' || format[j] == 'u';
    i = j;
  }
  if (conversions != 1 || !integer) return formatText(format, {figure});
  // For "%5d!" start is 0 and end is 3, which gives "%s!".
  return formatText(format.substr(0, start) + "%s" + format.substr(end), {figure});
}

VipProgress vipProgress(int vip, std::uint32_t bought, int topLevel, int nextMinDiamond) {
  // Tested first, so the next level's threshold plays no part at the top.
  if (vip == topLevel) return {100, true};
  if (nextMinDiamond <= 0) return {100, false};
  return {static_cast<float>(bought) / static_cast<float>(nextMinDiamond) * 100.0f, false};
}

bool validSerial(const std::string& serial) {
  if (serial.empty() || serial.size() > kMaxSerialLength) return false;
  // Bytes from 0x80 up fail whether char is signed or not: they are either below 0x20 as negatives
  // or above 0x7e.
  for (char c : serial)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

namespace {

// atoi's reading (leading blanks, a sign, digits; 0 for none) without its
// undefined result out of range: such a number is clamped to int.
int readNumber(const std::string& text) {
  // strtoll itself stops at the limits of long long, so even longer digit runs still reach the
  // clamps below.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

std::optional<std::pair<int, int>> parseCompletion(const std::string& message) {
  const std::size_t comma = message.find(',');
  if (comma == std::string::npos || comma == 0) return std::nullopt;
  // The split is at the first comma, and an empty second part reads as 0.
  return std::make_pair(readNumber(message.substr(0, comma)), readNumber(message.substr(comma + 1)));
}

}  // namespace topup
