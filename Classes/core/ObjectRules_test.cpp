/*
 * Exercises the object rules through tables of inputs and expected results, mostly one row per
 * edge case. The functions under test take no world argument, so a test that touches player state,
 * game state or tables first makes a CoreWorld and fills it, then reads the effects back from it.
 * Tests of pure helpers need none. Rows that would disturb each other get a CoreWorld of their own
 * inside the loop, and a trace or streamed value names the row that failed.
 */
#include "ObjectRules.h"

#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace {

using coretest::CoreWorld;
using coretest::LoadRows;
using DataContract::BindedDiamond;
using DataContract::Diamond;

// The null list sends each change to the hero's attributes. Exact comparison of floats works
// because the expected balances are whole numbers.
TEST(ObjectRules, SpendingBoundDiamondsTakesBoundFirst) {
  struct Case {
    float bound, diamonds, delta, boundAfter, diamondsAfter;
  };
  const Case cases[] = {
      {10, 100, -30, 0, 80},                                                    // the rest from the diamonds
      {10, 100, -5, 5, 100},                                                    // bound alone
      {20, 100, -30, 0, 90},  {20, 100, -10, 10, 100}, {20, 100, -20, 0, 100},  // exactly the bound balance
      {10, 100, 15, 25, 100},                                                   // a gain adds to the bound balance only
      {2.5f, 10, -3, 0, 9},  // truncated toward zero: x = -0.5, 10 - 0.5 -> 9
  };
  for (const auto& c : cases) {
    // A new world per row, so that no balance carries over from the row before.
    CoreWorld w;
    w.heroAttr(BindedDiamond, c.bound);
    w.heroAttr(Diamond, c.diamonds);
    changeAttribute(BindedDiamond, c.delta, nullptr);
    EXPECT_EQ(w.heroValue(BindedDiamond), c.boundAfter) << c.bound << " " << c.delta;
    EXPECT_EQ(w.heroValue(Diamond), c.diamondsAfter) << c.bound << " " << c.delta;
  }
}

TEST(ObjectRules, AttributeListsReadAndWriteOnlyHeldCodes) {
  CoreWorld w;
  AttribList list;
  EXPECT_EQ(getAttribute(list, DataContract::Gold), -1.0f);
  setAttribute(DataContract::Gold, 5, &list);
  changeAttribute(DataContract::Gold, 5, &list);
  EXPECT_TRUE(list.empty());  // nothing is ever added
  // Two items with one code show that reading and changing both stop at the first. 1 + 2.5 = 3.5
  // is exact in a float, so it can be compared directly.
  auto* a = list.Add();
  a->set_key(DataContract::Gold);
  a->set_value(1);
  auto* b = list.Add();
  b->set_key(DataContract::Gold);
  b->set_value(7);
  changeAttribute(DataContract::Gold, 2.5f, &list);
  EXPECT_EQ(getAttribute(list, DataContract::Gold), 3.5f);  // only the first counts
  EXPECT_EQ(list.Get(1).value(), 7);
}

TEST(ObjectRules, ItemCountsByObjectId) {
  CoreWorld w;
  w.heroAttr(BindedDiamond, 20);
  w.heroAttr(Diamond, 100);
  w.heroAttr(DataContract::Gold, 1234.9f);
  w.bagItem(9, 3);
  w.bagItem(10, 4);
  w.bagItem(9, 50);  // a later entry of the same type does not count
  // An id from the equipment range: getItemCount doesn't look at ranges, so a bag entry with this
  // id is counted like any other.
  w.bagItem(30001, 2);
  // A bag count is the server's unsigned 32-bit counter, beyond the int range too.
  w.bagItem(13, 2147483647u);
  // One past the int maximum; a count passed through a signed 32-bit value would come back
  // negative.
  w.bagItem(14, 2147483648u);
  w.bagItem(15, 4294967295u);
  // Ids 5 and 11 both give 20 + 100 = 120, while id 2 gives the diamonds alone. Gold loses its
  // fraction, and 777, which the bag lacks, gives 0 where a missing currency gives -1.
  const std::pair<int, int64_t> cases[] = {
      {5, 120}, {11, 120}, {2, 100}, {1, 1234},  {4, -1},  // a currency the hero lacks reads -1
      {9, 3},   {10, 4},   {777, 0}, {30001, 2}, {13, 2147483647u}, {14, 2147483648u}, {15, 4294967295u},
  };
  for (const auto& [id, count] : cases) EXPECT_EQ(getItemCount(id), count) << id;
}

// Were the -1 of a missing attribute added in, the sums would be 99, 6 and -2 instead of 100, 7
// and 0.
TEST(ObjectRules, BoundDiamondSumCountsAMissingBalanceAsZero) {
  {
    CoreWorld w;
    w.heroAttr(Diamond, 100);
    EXPECT_EQ(getItemCount(5), 100);
    EXPECT_EQ(getItemCount(11), 100);
  }
  {
    CoreWorld w;
    w.heroAttr(BindedDiamond, 7);
    EXPECT_EQ(getItemCount(5), 7);
  }
  {
    CoreWorld w;
    EXPECT_EQ(getItemCount(11), 0);
  }
}

TEST(ObjectRules, SetAndChangeItemCounts) {
  CoreWorld w;
  w.heroAttr(DataContract::Gold, 100);
  w.bagItem(301, 3);

  setItemCount(1, 50);
  EXPECT_EQ(w.heroValue(DataContract::Gold), 50);
  setItemCount(4, 9);  // no Heart attribute: nothing is added
  EXPECT_EQ(w.heroValue(DataContract::Heart), -1);
  setItemCount(302, 6);
  EXPECT_EQ(getItemCount(302), 6);

  EXPECT_EQ(changeItemCount(301, -5), 0);  // never below 0, the entry stays
  ASSERT_NE(findItemInList(301), nullptr);
  // A change to a held entry is settled locally, so the bag is not marked stale. The stale checks
  // depend on the order of the steps: 304 below is the first one to mark it.
  EXPECT_FALSE(w.state.isStale(DataContract::MASK_BAG_INFO));

  EXPECT_EQ(changeItemCount(303, 4), 4);  // a new entry
  EXPECT_EQ(getItemCount(303), 4);
  EXPECT_FALSE(w.state.isStale(DataContract::MASK_BAG_INFO));

  // Kept to show that the failed removal appends no entry.
  const int entries = w.play.m_bag.items_size();
  EXPECT_EQ(changeItemCount(304, -1), 0);  // not held: nothing added, bag stale
  EXPECT_EQ(w.play.m_bag.items_size(), entries);
  EXPECT_TRUE(w.state.isStale(DataContract::MASK_BAG_INFO));

  w.state.netMask = 0;
  // The 0 returned is not the balance: Gold was set to 50 above and is 75 after this.
  EXPECT_EQ(changeItemCount(1, 25), 0);  // a currency
  EXPECT_EQ(w.heroValue(DataContract::Gold), 75);
  EXPECT_TRUE(w.state.isStale(DataContract::MASK_BAG_INFO));
}

// A held count changes within the server's unsigned width: it neither
// wraps nor stops at the int range, and stays between 0 and 2^32 - 1.
TEST(ObjectRules, BagCountsChangeWithinTheirUnsignedWidth) {
  // The first two rows cross the int limit in both directions. 4294967294 + 5 stops at the top,
  // and 5 - 6 stops at 0. The smallest int as delta shows that the sum is 64 bits wide: 3000000000
  // - 2147483648 = 852516352.
  const struct {
    uint32_t held;
    int delta;
    int64_t after;
  } cases[] = {{2147483647u, 1, 2147483648},
               {2147483648u, -1, 2147483647},
               {4294967295u, -1, 4294967294},
               {4294967294u, 5, 4294967295},
               {4294967295u, 2147483647, 4294967295},
               {3000000000u, -2147483647 - 1, 852516352},
               {5, -6, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.held << " " << c.delta);
    CoreWorld w;
    w.bagItem(301, c.held);
    EXPECT_EQ(changeItemCount(301, c.delta), c.after);
    EXPECT_EQ(getItemCount(301), c.after);
  }
}

// Pets 1 to 4 each carry one different reason not to be free: locked, stuntman, lineup and
// companion. Pet 5 has none, and pet 6 is of another type.
TEST(ObjectRules, PetCountsAndFlags) {
  CoreWorld w;
  w.addPet(1, 50001).set_locked(1);
  w.addPet(2, 50001);
  w.addPet(3, 50001);
  w.addPet(4, 50001);
  w.addPet(5, 50001);
  w.addPet(6, 50002);
  w.play.m_userInfo.set_stuntman(2);
  w.play.m_userInfo.add_petinfo()->set_id(3);
  w.play.m_userInfo.add_companion(4);

  EXPECT_EQ(getPetCount(50001, nullptr, {}), 5);
  // Ids to leave out need no order, and without flags the stuntman, lineup and companion pets
  // still count.
  EXPECT_EQ(getPetCount(50001, nullptr, {5, 1}), 3);
  int flags = 0;
  EXPECT_EQ(getPetCount(50001, &flags, {}), 1);  // only pet 5 is free
  EXPECT_EQ(flags, kPetLocked | kPetStuntman | kPetInLineup | kPetCompanion);
  // getPetCount only adds bits, so the flags of the call before must be cleared.
  flags = 0;
  // Pets 4 and 5 remain: the companion supplies the flag and pet 5 the count.
  EXPECT_EQ(getPetCount(50001, &flags, {1, 2, 3}), 1);
  EXPECT_EQ(flags, kPetCompanion);
  EXPECT_EQ(getPetCount(50003, nullptr, {}), 0);
}

// Removal follows list order, so pets 1 and 3 go while 2 and 4 keep their places.
TEST(ObjectRules, ChangePetCountRemovesTheFirstOfTheType) {
  CoreWorld w;
  w.addPet(1, 50001);
  w.addPet(2, 50002);
  w.addPet(3, 50001);
  w.addPet(4, 50001);
  // Pet 3 is in the lineup and is removed all the same. Its id stays in currentpets, which the
  // isPetLocked check further down relies on.
  w.state.allPets.add_currentpets(3);
  changePetCount(50001, -2);
  ASSERT_EQ(w.state.allPets.pets_size(), 2);
  EXPECT_EQ(w.state.allPets.pets(0).id(), 2u);
  EXPECT_EQ(w.state.allPets.pets(1).id(), 4u);
  EXPECT_EQ(w.state.allPets.currentpets_size(), 1);
  EXPECT_TRUE(w.state.isStale(DataContract::MASK_ALL_PETS_INFO));
  changePetCount(50001, -5);  // fewer than asked
  EXPECT_EQ(w.state.allPets.pets_size(), 1);
  w.state.netMask = 0;
  changePetCount(50002, 3);  // new pets come with the next fetch
  EXPECT_EQ(w.state.allPets.pets_size(), 1);
  EXPECT_TRUE(w.state.isStale(DataContract::MASK_ALL_PETS_INFO));

  DataContract::CreatureBaseInfo pet;
  // Only the id is set, since isPetLocked looks it up in currentpets and doesn't need the pet to
  // be in the list.
  pet.set_id(3);
  EXPECT_TRUE(isPetLocked(pet));  // in the lineup
  pet.set_id(9);
  EXPECT_FALSE(isPetLocked(pet));
  // Any lock value other than 0 counts as locked.
  pet.set_locked(2);
  EXPECT_TRUE(isPetLocked(pet));
}

class ErrorStringTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Error texts are keyed by 6000 plus the code. 6018, 6019 and 6060 appear a second time as
    // sums with the same text, so it doesn't matter which of the two is kept.
    w.dictionary = {
        {6018, "not enough gold"},       {6019, "not enough diamonds"},
        {6060, "too many pets"},         {1002, "no action points"},
        {6149, "unknown error"},         {1000000, "You lack %s."},
        {6000 + 18, "not enough gold"},  {6000 + 19, "not enough diamonds"},
        {6000 + 60, "too many pets"},    {6000 + 37, "played enough today"},
        {6000 + 40, "not enough gold"},  // another code with the gold text
        {6000 + 41, "no action points"}, {6000 + 5, "plain"},
    };
    // The rows sit on the edges of the id bands, 19999, 49999 and 50000, so a limit moved by one
    // would look in the wrong table and show digits instead of a name.
    w.tables.items = LoadRows<tables::ItemTable>({{{0, "2"}, {1, "Diamond"}}, {{0, "19999"}, {1, "Scroll"}}});
    w.tables.equips = LoadRows<tables::EquipTable>({{{0, "49999"}, {1, "Sword"}}});
    w.tables.pets = LoadRows<tables::PetTable>({{{0, "50000"}, {1, "Wolf"}}});
  }
  // GoogleTest builds a new fixture for each test, so dictionary edits in one test don't reach
  // another.
  CoreWorld w;
};

TEST_F(ErrorStringTest, MessagesAndRedirects) {
  using S = LackResourceRequest::Screen;
  struct Case {
    int code;
    bool redirect;
    std::string message;
    int screens;  // how many screens open
    S screen;
    int kind;
  };
  // Where no screen opens, the last two values are not compared. Codes 40 and 41 borrow the texts
  // of other errors and must redirect as those do, while 1000002 opens its screen even with
  // redirect off.
  const Case cases[] = {
      {18, true, "not enough gold", 1, S::kLayer, 2},
      {18, false, "not enough gold", 0, S::kLayer, 0},
      {19, true, "not enough diamonds", 1, S::kLayer, 0},
      {60, true, "too many pets", 1, S::kDialog, 100000},
      {41, true, "no action points", 1, S::kLayer, 3},
      {40, true, "not enough gold", 1, S::kLayer, 2},  // compared by text
      {37, true, "played enough today", 1, S::kLayer, 9},
      {37, false, "played enough today", 0, S::kLayer, 0},
      {5, true, "plain", 0, S::kLayer, 0},
      {99, true, "unknown error", 0, S::kLayer, 0},       // fallback text never redirects
      {1000000, true, "unknown error", 0, S::kLayer, 0},  // no lack code
      {1000002, false, "You lack Diamond.", 1, S::kLayer, 1},
      {1050000, true, "You lack Wolf.", 0, S::kLayer, 0},
      {1049999, true, "You lack Sword.", 0, S::kLayer, 0},
      {1019999, true, "You lack Scroll.", 0, S::kLayer, 0},
      {1000777, true, "You lack 777.", 0, S::kLayer, 0},  // no row: the id
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // All rows share the fixture's world, so the calls recorded for the row before have to go.
    w.lackCalls.clear();
    EXPECT_EQ(errorString(c.code, c.redirect), c.message);
    // An ASSERT, because the lines below index the first call and must not run when there is none.
    ASSERT_EQ(static_cast<int>(w.lackCalls.size()), c.screens);
    if (c.screens) {
      EXPECT_EQ(w.lackCalls[0].screen, c.screen);
      EXPECT_EQ(w.lackCalls[0].kind, c.kind);
    }
  }
}

// Each step damages the dictionary further, down to the last fallback.
TEST_F(ErrorStringTest, LackTextIsCheckedAndBounded) {
  // A replaced text with a wrong placeholder shows raw, with the name.
  w.dictionary[1000000] = "Lack %d %n";
  EXPECT_EQ(errorString(1050000, true), "Lack %d %n Wolf");
  // The 300 letters already exceed the limit, so the name never shows. They are one byte each, so
  // the cut falls at exactly 255.
  w.dictionary[1000000] = std::string(300, 'x') + "%s";
  EXPECT_EQ(errorString(1050000, true).size(), 255u);
  w.dictionary.erase(1000000);
  // With no format left, the bare name is the message.
  EXPECT_EQ(errorString(1050000, true), "Wolf");
  w.dictionary.erase(6149);
  // Code 99 has no text and the unknown-error text is now gone too, which leaves the digits of the
  // code.
  EXPECT_EQ(errorString(99, true), "99");
}

TEST(ObjectRules, QualityColoursAndRankBrackets) {
  // 0 and 5 lie just outside the known qualities and get white.
  const std::pair<int, std::array<int, 3>> colours[] = {
      {1, {32, 255, 1}},   {2, {56, 157, 255}},  {3, {176, 90, 255}},
      {4, {255, 184, 11}}, {0, {255, 255, 255}}, {5, {255, 255, 255}},
  };
  for (const auto& [q, rgb] : colours) {
    QualityColor c = getQualityColor(q);
    EXPECT_EQ((std::array<int, 3>{c.r, c.g, c.b}), rgb) << q;
  }
  // Below 10 the rank is its own index, negative ones included. 69 and 70 show that a bracket's
  // upper bound belongs to the next one, and 5000 is the first rank past the last bracket.
  const std::pair<int, int> ranks[] = {
      {-5, -5},  {0, 0},    {9, 9},    {10, 10},   {19, 10},   {20, 11},   {69, 12},   {70, 13},   {179, 14},
      {299, 15}, {499, 16}, {799, 17}, {1249, 18}, {1999, 19}, {3199, 20}, {4999, 21}, {5000, 22}, {1000000, 22},
  };
  for (const auto& [rank, index] : ranks) EXPECT_EQ(getIndexByRank(rank), index) << rank;
  EXPECT_EQ(getRelationTextId(1), 2000);
  EXPECT_EQ(getRelationTextId(2), 2072);
  EXPECT_EQ(getRelationTextId(0), 2073);
}

TEST(ObjectRules, Utf8Length) {
  struct Case {
    const char* text;
    int count, multi;
  };
  // The mixed text is 1 + 3 + 1 + 3 = 8 bytes but 4 characters, 2 of them multi-byte. The last row
  // starts a six-byte sequence that ends after two bytes and still counts as one character.
  const Case cases[] = {
      {"", 0, 0},
      {"abc", 3, 0},
      {"a金b币", 4, 2},
      {"\xF0\x9F\x98\x80", 1, 1},
      {"\x80\xFE\xFF", 3, 0},  // bytes that lead nothing count as one each
      {"a\xE4\xB8", 2, 1},     // cut short by the terminator
      {"\xFC\x80", 1, 1},
  };
  for (const auto& c : cases) {
    // Starts at a value no count can have, so a result of 0 proves that it was written.
    int multi = -7;
    EXPECT_EQ(calculateUtf8StringLength(c.text, &multi), c.count) << c.text;
    EXPECT_EQ(multi, c.multi) << c.text;
  }
  // A null text returns before the counter is written.
  int untouched = 42;
  EXPECT_EQ(calculateUtf8StringLength(nullptr, &untouched), 0);
  EXPECT_EQ(untouched, 42);
  EXPECT_EQ(calculateUtf8StringLength("ab", nullptr), 2);
}

TEST(ObjectRules, WordFilterUsesTheFilterTable) {
  CoreWorld w;
  std::string out;
  EXPECT_FALSE(strFilter("anything", out, 1));  // no table yet
  EXPECT_EQ(out, "anything");
  w.tables.strFilter = LoadRows<tables::StrFilterTable>({
      {{0, "1"}, {1, "坏"}, {2, "1"}, {3, "1"}},
      {{0, "2"}, {1, "admin"}, {2, "3"}, {3, "2"}},
  });
  // The mask has one star per character, not per byte: the masked character takes three bytes in
  // UTF-8.
  EXPECT_TRUE(strFilter("坏a坏", out, 1));
  EXPECT_EQ(out, "*a*");
  // For this usage the word inside a longer text passes, while the word alone is masked letter by
  // letter.
  EXPECT_FALSE(strFilter("my admin", out, 2));
  EXPECT_TRUE(strFilter("admin", out, 2));
  EXPECT_EQ(out, "*****");
  // The same word passes under a usage its row doesn't cover.
  EXPECT_FALSE(strFilter("坏", out, 8));
}

TEST(ObjectRules, HexStrings) {
  // Covers the dropped x, lower-case digits, a stop at the first other character, and text with no
  // digit at all.
  const std::pair<const char*, uint32_t> cases[] = {
      {"", 0}, {"FF8800", 0xFF8800}, {"xFF8800", 0xFF8800}, {"ff", 0xFF}, {"12zz", 0x12}, {"zz", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(FromHexString(text), value) << text;
}

TEST(ObjectRules, ArchiveBits) {
  DataContract::Int64Array archive;
  // 130 = 2 * 64 + 2, so three words are made and the last holds 1 << 2 = 4.
  setArchiveBit(archive, 130);
  ASSERT_EQ(archive.items_size(), 3);
  EXPECT_EQ(archive.items(0), 0);
  EXPECT_EQ(archive.items(1), 0);
  EXPECT_EQ(archive.items(2), 4);
  EXPECT_TRUE(testArchiveBit(archive, 130));
  EXPECT_FALSE(testArchiveBit(archive, 129));
  // Bit 500 would be in word 7, past the end; testing it reads as clear and must not grow the
  // archive.
  EXPECT_FALSE(testArchiveBit(archive, 500));
  setArchiveBit(archive, 63);
  // Bit 63 is the sign bit of the stored signed word, so the word turns negative while the bit
  // still reads back.
  EXPECT_LT(archive.items(0), 0);  // the top bit of a word
  EXPECT_TRUE(testArchiveBit(archive, 63));
  setArchiveBit(archive, -1);
  EXPECT_FALSE(testArchiveBit(archive, -1));
  EXPECT_EQ(archive.items_size(), 3);
}

TEST(ObjectRules, FirstPurchaseBitsAndTopUpAmounts) {
  DataContract::CreatureBaseInfo hero;
  // The mask has bits 0 and 31 set. 32 and 64 would come out as bit 0 on processors that take the
  // shift count modulo 32, so they show that the range check works.
  hero.set_purchaseperpackage(0x80000001u);
  const std::pair<int, bool> bought[] = {{0, true}, {1, false}, {31, true}, {32, false}, {-1, false}, {64, false}};
  for (const auto& [id, is] : bought) EXPECT_EQ(isPackageBought(hero, id), is) << id;

  // The prices are floats on purpose: 0.29f lies slightly below 0.29, so times 100 it is about
  // 28.999999, which rounds to 29 where truncation would give 28.
  const std::pair<float, int64_t> amounts[] = {
      {6.5f, 650}, {6.0f, 600}, {0.1f, 10}, {0.29f, 29}, {30.0f, 3000}, {648.0f, 64800}, {0, 0}, {-3, 0},
  };
  for (const auto& [price, amount] : amounts) EXPECT_EQ(topUpAmount(price), amount) << price;
}

}  // namespace
