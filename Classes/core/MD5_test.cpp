#include "MD5.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Vector {
  const char* input;
  const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const Vector kRfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(MD5Test, RfcSuiteThroughEveryEntry) {
  for (const Vector& v : kRfcSuite) {
    SCOPED_TRACE(v.input);
    EXPECT_EQ(MD5(v.input).ToString(), v.digest);
    MD5 generated;
    const std::string text = v.input;
    generated.GenerateMD5(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    EXPECT_EQ(generated.ToString(), v.digest);
    EXPECT_TRUE(generated == MD5(v.input));
  }
}

// Input fed in pieces that straddle the 64-byte blocks and the 56-byte
// padding boundary must digest as the whole does.
TEST(MD5Test, PiecewiseUpdatesMatchOneShotAcrossBlockAndPaddingBoundaries) {
  std::string data;
  for (int i = 0; i < 300; ++i) data.push_back(char(i * 7 + 3));
  for (std::size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 300u}) {
    MD5 whole;
    whole.GenerateMD5(reinterpret_cast<const unsigned char*>(data.data()), length);
    for (std::size_t piece : {1u, 5u, 63u, 64u}) {
      MD5::md5_context ctx;
      MD5::md5_starts(ctx);
      for (std::size_t at = 0; at < length; at += piece) {
        MD5::md5_update(ctx, reinterpret_cast<const std::uint8_t*>(data.data()) + at, std::min(piece, length - at));
      }
      std::uint8_t digest[16];
      MD5::md5_finish(ctx, digest);
      EXPECT_EQ(0, std::memcmp(digest, whole.bytes(), 16)) << "length " << length << " piece " << piece;
    }
  }
}

TEST(MD5Test, ZeroDigestWordsAndExclusiveOr) {
  EXPECT_EQ(MD5().ToString(), std::string(32, '0'));
  // Words are laid out in memory order (this machine is little-endian).
  const MD5 words(0x04030201u, 0x08070605u, 0x0c0b0a09u, 0x100f0e0du);
  EXPECT_EQ(words.ToString(), "0102030405060708090a0b0c0d0e0f10");
  const MD5 abc("abc");
  EXPECT_EQ((abc + abc).ToString(), std::string(32, '0'));
  EXPECT_TRUE(abc + MD5() == abc);
  EXPECT_FALSE(abc == MD5("abd"));
}

}  // namespace
