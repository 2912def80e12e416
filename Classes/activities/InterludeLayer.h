// Story interludes: a dialogue laid over the current screen, chosen from
// InterludeTable by trigger type and condition: a text box with up to ten
// sentences that appear line by line and advance on a tap, the speaker's
// portrait or animated figure with a name plate, and barrage lines that
// drift across the screen. An interlude played to its end sets its row's
// bit in the server-stored "interludeArchive".
//
// The rules (which row starts, the speaker of a sentence, the barrage lines
// and their paths, the line reveal, what a tap does) are free functions in
// namespace interlude; InterludeLayer is the view over them. The layer is an
// engine node owned by its parent from startInterlude until the tap after
// its last sentence removes it (or its parent goes). Game thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GuideTables.h"
#include "base/Geometry.h"
#include "node/Layer.h"

class LinearLayout;

namespace engine {
class LabelTTF;
class LayerColor;
class Scale9Sprite;
class ScrollView;
class Sprite;
}  // namespace engine

namespace interlude {

constexpr int kSentenceCount = 10;
constexpr int kMaxBarrageLines = 5;
constexpr int kVisibleLines = 3;
// The trigger whose interludes start only on a stage's first play.
constexpr int kTriggerAfterStoryFight = 1;

// The first row (ascending Id) of `trigger` and `condition`; with
// `skipSeen`, rows that `seen` reports are passed over; trigger 1 starts
// nothing unless `stagePlayedOnce`. -1 for none.
int chooseInterlude(const tables::InterludeTable* table, int trigger, int condition, bool skipSeen,
                    const std::function<bool(int id)>& seen, bool stagePlayedOnce);

// The speaker of a spoken sentence, from its EffigyFileName: empty (none),
// or the speaker and an optional "1"/"0" that puts it on the right.
struct Speaker {
  bool shown = false;
  bool portrait = false;  // the speaker names a portrait picture ("guanyin")
  std::string picture;    // the portrait's name
  int petId = 0;          // a figure: 0 the hero, else a PetTable row
  bool right = false;
};
Speaker parseSpeaker(const std::string& effigy);

// The barrage lines of a sentence: its Content cut at '|', at most five.
std::vector<std::string> barrageLines(const std::string& content);

// Where barrage line `line` (0-4) of `lineSize` drifts in a layer of
// `layer` size, as bottom-left corners: it starts beyond the right edge,
// moves at `speed` points per second until it has left the left edge (end),
// then goes round from the right edge (restart) for ever.
struct BarragePath {
  engine::Point start;
  engine::Point end;
  engine::Point restart;
  float firstDuration = 0;  // start to end, seconds
  float loopDuration = 0;   // restart to end
};
// Null speed (or below): the line stays where it starts.
BarragePath barragePath(int line, const engine::Size& layer, const engine::Size& lineSize, float speed);

// The line reveal of a spoken sentence: at most three lines visible from
// `first`; `revealed` of them shown.
struct Reveal {
  int lines = 0;
  int first = 0;
  int revealed = 0;
  // One more line; true while later reveal steps have something to do.
  bool revealStep();
  // The next line below the visible three; true while more follow.
  bool scrollStep();
  bool fullyShown() const;
  void showAll();
};

// What a tap does: complete the text of a sentence with a speaker, go to
// the next sentence, or end the interlude.
enum class Tap { kComplete, kAdvance, kEnd };
Tap tapAction(bool hasSpeaker, const Reveal& reveal, int sentence, const tables::InterludeTableRecord& row);

}  // namespace interlude

class InterludeLayer : public engine::Layer {
public:
  static constexpr int kZOrder = 10003;
  static constexpr int kTouchPriority = -130;
  // Runs on the parent's behalf when the interlude ends by its last tap.
  using Callback = std::function<void()>;

  // Starts the first matching interlude (chooseInterlude over Global's
  // table and "interludeArchive"; trigger 1 asks the current stage's
  // progress). Null when none matches; the caller then carries on.
  static InterludeLayer* checkToStartInterlude(int trigger, engine::Node* parent, Callback callback, int condition,
                                               bool skipSeen, int alignment);
  // Starts row `rowId` on `parent` (z 10003, at the negated position of the
  // parent) with time scale 1. Null (logged once per row) when the row is
  // missing.
  static InterludeLayer* startInterlude(int trigger, int rowId, engine::Node* parent, Callback callback, int alignment);
  static InterludeLayer* createWithParams(int rowId, int alignment);
  bool initWithParams(int rowId, int alignment);

  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
  // Shows the sentence at the current index.
  void showNextSentence();
  // The tap: completes, advances or ends.
  void onTap();

  // Shown behind the box; the guide hides it.
  engine::LayerColor* dimLayer = nullptr;

  int rowId() const { return m_nRowId; }
  int sentence() const { return m_nSentence; }
  const interlude::Reveal& reveal() const { return m_reveal; }
  LinearLayout* textLines() const { return m_text; }
  engine::Sprite* portrait() const { return m_portrait; }
  engine::LabelTTF* nameLabel() const { return m_name; }
  engine::Node* figure() const { return m_figure; }
  const std::vector<engine::Node*>& barrage() const { return m_barrage; }

private:
  const tables::InterludeTableRecord* row() const;
  void clearSentence();
  void showSpoken(const tables::InterludeTableRecord::SentenceEntry& sentence);
  void showBarrage(const std::string& content);
  void placeSpeaker(bool right);
  void revealTick(float);
  void scrollTick(float);
  // Shows the visible lines as the reveal says; `fade` fades the revealed
  // ones in.
  void applyReveal(bool fade);
  bool textOverflows() const;
  void finish();

  int m_nRowId = -1;
  int m_nAlignment = 0;
  int m_nTrigger = 0;
  int m_nSentence = 0;
  interlude::Reveal m_reveal;
  Callback m_callback;
  engine::Node* m_box = nullptr;  // the text box (scale-9 or its rendered copy)
  engine::ScrollView* m_scroll = nullptr;
  LinearLayout* m_text = nullptr;  // in m_scroll
  engine::Sprite* m_portrait = nullptr;
  engine::LabelTTF* m_name = nullptr;  // in m_plate
  engine::Scale9Sprite* m_plate = nullptr;
  engine::Node* m_figure = nullptr;      // the speaker figure (a character's skeleton), or null
  std::vector<engine::Node*> m_barrage;  // children
  bool m_bShowName = false;
};
