// Object ids and the player's holdings of them, attribute lists of the
// creature records, pet counts, the player's message for a result code, and
// small text helpers many screens share (quality colours, UTF-8 length, the
// word filter, relation texts, arena rank brackets, hexadecimal colours),
// with the bit-set archives and first-purchase bits of the records.
//
// Object ids: 1-8, 11 and 12 are currencies kept in hero attributes; every
// other id up to 19999 is a bag item, 20000-49999 an equipment type, 50000
// and above a pet type.
//
// Free functions on the game thread. They read and write the player state
// (CGamePlay::getInstance), the game state (GameState::current) and the
// tables (GameTables::current); none talks to the server.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "google/protobuf/repeated_field.h"

using AttribList = google::protobuf::RepeatedPtrField<DataContract::AttribItem>;

// The hero attribute of a currency id; false for any other id.
bool currencyAttribute(int objectId, DataContract::AttributeCodes& code);

// Attribute lists: the first item with the code counts.
float getAttribute(const AttribList& list, DataContract::AttributeCodes code);  // -1.0: none
void setAttribute(DataContract::AttributeCodes code, float value, AttribList* list);
// Adds `delta`; a null list means the hero's. Spending bound diamonds takes
// them first and the rest from the diamonds.
void changeAttribute(DataContract::AttributeCodes code, float delta, AttribList* list);

// A bag item reads as the server's unsigned 32-bit count; a currency as its
// hero attribute, within the int range.
int64_t getItemCount(int objectId);
void setItemCount(int objectId, int count);
// A bag item's count stays within 0 .. 2^32 - 1; returns the new count.
int64_t changeItemCount(int objectId, int delta);
DataContract::ItemInfo* findItemInList(int objectId);

// Pet flags of getPetCount.
enum PetFlag { kPetLocked = 1, kPetStuntman = 2, kPetInLineup = 4, kPetCompanion = 8 };
int getPetCount(int petTypeId, int* flags, std::vector<uint64_t> leaveOut);
void changePetCount(int petTypeId, int delta);
bool isPetLocked(const DataContract::CreatureBaseInfo& pet);

// The lack-of-resource screens are screens of the items and shops area; the
// message code reaches them through this seam, which start-up sets.
// The kinds of the lack-of-resource layer (its `LackType`), by what the
// player lacks or is sent to.
enum LackType {
  kRecharge = 0,             // diamonds: to the top-up
  kRechargeForPurchase = 1,  // diamonds for a purchase: to the top-up
  kGoldMarket = 2,
  kActionPoints = 3,  // bought in place
  kGoPets = 4,
  kGoBag = 5,
  kPvPCount = 6,  // arena challenges, bought in place
  kNotice = 7,
  kRestorePet = 8,
  kStageCount = 9,  // a stage's runs of the day, bought in place
};
// The lack-of-resource dialog's object for "too many pets".
constexpr int kLackPetRoomObject = 100000;

struct LackResourceRequest {
  enum Screen { kLayer, kDialog };
  Screen screen = kLayer;
  int kind = 0;  // the layer's kind (a LackType), or the dialog's object id
};
using LackResourceOpener = std::function<void(const LackResourceRequest&)>;
void setLackResourceOpener(LackResourceOpener opener);

// The player's message for a result code or a lack code (above 1000000).
std::string errorString(int code, bool redirect);

struct QualityColor {
  uint8_t r, g, b;
};
QualityColor getQualityColor(int quality);

// `v` truncated toward zero, clamped to the int range; NaN gives 0.
int truncToInt(double v);

int calculateUtf8StringLength(const char* text, int* multiByte);
bool strFilter(const char* input, std::string& output, int usage);
int getRelationTextId(int relation);
int getIndexByRank(int ranking);
uint32_t FromHexString(const std::string& text);

// Archives (bit sets stored as extra data): bit n is bit n % 64 of word
// n / 64. A negative bit is never set.
bool testArchiveBit(const DataContract::Int64Array& archive, int bit);
void setArchiveBit(DataContract::Int64Array& archive, int bit);

// Whether diamond package `packageId` was bought (bit of
// PurchasePerPackage); ids outside 0-31 have no bit and count as not bought.
bool isPackageBought(const DataContract::CreatureBaseInfo& hero, int packageId);

// The amount handed to the channel's payment call for a price in the
// payment currency: hundredths, rounded to the nearest (6.5 gives 650).
int64_t topUpAmount(double price);
