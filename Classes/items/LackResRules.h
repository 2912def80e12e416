// The rules of the lack-of-resource pop-ups: what each kind of the layer
// shows, the price of today's next purchase from a price list, the height of
// a redirect dialog's panel, the hero level a redirect source asks for, and
// the screen a source's jump opens.
//
// Free functions over the values the caller passes in; table rows come from
// GameTables::current() where a function says so. Game thread only.
#pragma once

#include <optional>
#include <string>

namespace engine {
class Scene;
}
namespace tables {
struct LackResRedirectTableRecord;
}

namespace lackres {

// The kinds of the lack-of-resource layer.
enum LackType {
  kRecharge = 0,
  kRechargeForPurchase = 1,
  kGoldMarket = 2,
  kActionPoints = 3,
  kGoPets = 4,
  kGoBag = 5,
  kPvPCount = 6,
  kNotice = 7,
  kRestorePet = 8,
  kStageCount = 9,
};

// What a kind shows: its picture, title and body texts (dictionary ids; 0
// for none) and its action button's images.
struct KindLook {
  const char* picture;
  int title;
  int body;
  const char* button;
  const char* buttonSelected;
};
// The look of `kind`; kind 7's for a value outside 0 to 9.
const KindLook& kindLook(int kind);

// Entry min(purchases, count - 1) of a ';'-separated price list, as an
// integer; none for an empty list (no price is known) or a negative count.
std::optional<int> priceOf(const std::string& priceList, int purchases);

// The height of a redirect dialog's panel: 300, 70 more for each source
// with a text, 50 less when the sources' frame is hidden.
float dialogHeight(const tables::LackResRedirectTableRecord& row);

// The MinLevel of the first source (rows in id order, sources in order)
// whose LinkSceneId is `screenId`; 0 when none links there.
int sourceMinLevel(int screenId);

// The scene a jump to `screenId` opens (through the navigator), or null
// when the jump opens none: the arena's own screen while the arena scene
// runs (it goes to its map tab instead).
engine::Scene* getScene(int screenId);

}  // namespace lackres
