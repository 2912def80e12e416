// The rules of the decomposition screen, apart from its views: which pets
// and pieces are offered, what a selection is expected to return (the
// estimate the left panel lists; the server decides the real result), how
// a gain's amount reads, the "select all purple" visit, where the burst
// animation places its icons and how the decomposed pieces leave the
// cached list.
//
// Free functions on the game thread over GameTables::current() and the
// records they are given; they keep nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "GameFormulas.h"

namespace decompose {

// The screen's kinds: pets inside the stand-alone layer, pets on the pet
// screen's tab, equipment on the equipment screen's tab.
enum Kind { kStandAlone = 0, kPets = 1, kEquipment = 2 };

// Guide types that teach decomposition, and the GuideTable parameters that
// name the type they decompose (entries of GuideParam).
constexpr int kPetGuide = 1017;
constexpr int kEquipGuide = 1014;
constexpr int kPetGuideParam = 1;
constexpr int kEquipGuideParam = 5;

constexpr int kPurpleQuality = 2;
// A pet type that can never be decomposed; for equipment it is 0.
constexpr int kPetNotDismemberable = -1;
constexpr int kEquipNotDismemberable = 0;
constexpr int kGoldObject = 1;
// Handed out once per experience point, up to the pet's experience.
constexpr int kExpObject = 69901;
// Gains up to this id are bag objects, whose counts the client mirrors.
constexpr int kLastBagObject = 19999;
constexpr int kFirstEquipObject = 20000;
constexpr int kFirstPetObject = 50000;

// The burst animation shows at most this many icons, at most kMaxSpacing
// apart, spread over kRowWidth points.
constexpr int kMaxAnimIcons = 10;
constexpr float kRowWidth = 600;
constexpr float kMaxSpacing = 130;
// Gain banners start this many seconds after each other.
constexpr float kBannerDelay = 0.5f;

// A pet is offered when its type may be decomposed and it is neither in the
// team (`all`'s CurrentPets) nor a companion of `user`. While the pet
// decomposition guide runs (`guideType` >= 0), only pets of that type are
// offered. Locked pets are offered (they cannot be selected).
bool offersPet(const DataContract::CreatureBaseInfo& pet, const DataContract::PetList& all,
               const DataContract::UserInfo& user, int guideType);
// A piece is offered when its type may be decomposed and neither the hero
// nor a team card of `user` wears it.
bool offersEquipment(const DataContract::EquipmentInfo& piece, const DataContract::UserInfo& user);

// What decomposing `pet` is expected to return, merged into `gains`: gold
// and kExpObject for its experience, what evolving its earlier forms took
// (objects and the eaten pets' own yields), and its type's yield.
void addPetYield(std::vector<GainItem>& gains, const DataContract::CreatureBaseInfo& pet);

// The amount a gain shows: the first amount, and for objects below pets a
// range "first<word>second" when the second is above 0 and differs.
std::string gainCountText(const GainItem& gain, const std::string& rangeWord);

// The row of the burst animation for `selected` entries around `centreX`.
struct AnimRow {
  int shown = 0;
  float spacing = 0;
  float firstX = 0;
};
AnimRow animRow(int selected, float centreX);

// "Select all purple" over `list` in order: on, every unselected purple pet
// joins `selection` except locked ones, which are passed over; off, every
// selected purple pet leaves it. Answers how many locked purple pets were
// passed over.
int selectAllPurple(const std::vector<int>& list, std::vector<int>& selection, bool on,
                    const std::function<int(int index)>& qualityOf, const std::function<bool(int index)>& lockedOf);

// Pieces whose Id is in `ids` leave `pieces`; the others keep their order.
void removeById(google::protobuf::RepeatedPtrField<DataContract::EquipmentInfo>* pieces,
                const std::vector<uint64_t>& ids);

}  // namespace decompose
