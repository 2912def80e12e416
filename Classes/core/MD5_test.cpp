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

// Lengths on both sides of the block edges and of the padding boundary
// (56 bytes mod 64: the length no longer fits the last block), as an update
// file of that size is checked. The digests are md5sum's.
TEST(MD5Test, KnownDigestsAtTheBlockEdges) {
  const struct {
    std::size_t length;
    const char* digest;
  } cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"},  {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"},  {64, "014842d480b571495a4a0363793f7367"},
      {119, "8a7bd0732ed6a28ce75f6dabc90e1613"}, {120, "5f61c0ccad4cac44c75ff505e1f1e537"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text(c.length, 'a');
    EXPECT_EQ(MD5(text.c_str()).ToString(), c.digest);
    MD5 generated;
    generated.GenerateMD5(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    EXPECT_EQ(generated.ToString(), c.digest);
  }
}

// Input fed in pieces that straddle the 64-byte blocks and the 56-byte
// padding boundary digests as md5sum digests the whole (bytes i * 7 + 3).
TEST(MD5Test, PiecewiseUpdatesAcrossBlockAndPaddingBoundaries) {
  std::string data;
  for (int i = 0; i < 300; ++i) data.push_back(char(i * 7 + 3));
  const struct {
    std::size_t length;
    const char* digest;
  } cases[] = {
      {55, "52c0e574e1198de5fe3f8f11440dcb1b"},  {56, "46c9907fc908ee68b1e7b8e71286a518"},
      {57, "1c805dd236c35cab25fcb1bc73802c51"},  {63, "a62f6d59e837867693f042f5b8f5a236"},
      {64, "7160b8fb5e9e4023d549c3971fbaeead"},  {65, "70bd662e7aefbda85a0f7244167b7897"},
      {119, "e84905d4214f4d1ca56c2cdcc152b143"}, {120, "e3eb5a6c8669ea01a8c185b8abc8a5dc"},
      {128, "10b2da1a82f16d99a81a7203fe9f02cb"}, {300, "3ea74b65673e1390b90da3e462c02f9f"},
  };
  for (const auto& c : cases) {
    MD5 whole;
    whole.GenerateMD5(reinterpret_cast<const unsigned char*>(data.data()), c.length);
    EXPECT_EQ(whole.ToString(), c.digest) << "length " << c.length;
    for (std::size_t piece : {1u, 5u, 63u, 64u}) {
      MD5::md5_context ctx;
      MD5::md5_starts(ctx);
      for (std::size_t at = 0; at < c.length; at += piece) {
        MD5::md5_update(ctx, reinterpret_cast<const std::uint8_t*>(data.data()) + at, std::min(piece, c.length - at));
      }
      std::uint8_t digest[16];
      MD5::md5_finish(ctx, digest);
      EXPECT_EQ(0, std::memcmp(digest, whole.bytes(), 16)) << "length " << c.length << " piece " << piece;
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
