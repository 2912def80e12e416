// The bars the battle hangs over every fighter: the hit-point bar (tag 100
// on the figure's skeletal animation) with its delta bar (tag 101 on the
// bar), the role icon left of it and the rage gauge under it. The images
// tell the teams apart: the enemy's bars, the player's own hero, pets and
// monsters, and other players and stuntmen fighting on the player's side.
//
// Ownership: the bars are children of the figure's animation; the figure
// keeps a plain pointer to its rage gauge. Game thread only.
#pragma once

class CCProgerssBar;
class Character;

namespace fightbars {

constexpr int kHpBarTag = 100;
constexpr int kHpDeltaTag = 101;
constexpr int kOwnTeam = 1;
constexpr int kEnemyTeam = 2;

// Builds the bars of `figure` (its record, rage and height set) for `team`.
// In a world-boss battle the enemy's bar starts at the boss's share of hit
// points left and the figure takes those hit points. Null (nothing added)
// for a figure without an animation or a bar whose images are missing.
CCProgerssBar* createHpBarForCharacter(int team, Character* figure, bool worldBossBattle);
// The figure's hit-point bar, or null.
CCProgerssBar* hpBarOf(Character* figure);
// hp / maxHp held within 0..1; 0 for a figure without maximum hit points.
float hpShare(long long hp, long long maxHp);

}  // namespace fightbars
