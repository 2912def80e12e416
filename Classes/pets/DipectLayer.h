// The lineup's scrolled detail panel under a creature: a column of sections
// (basic info and attributes for the hero; attributes, skills, bonds,
// talents and the introduction with the restore button for a pet), or the
// bond overview of a whole team for the companion page. The lineup builds a
// new panel each time the shown creature or page changes.
//
// The rules (the rank text, the restore conditions, the introduction's
// padding, which talents and bonds are listed) are free functions of
// namespace dipect; the layer draws them. Tables from GameTables::current()
// and Global's skill and buff tables. Game thread only; the panel is an
// engine node owned by the lineup's scroll view.
#pragma once

#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "PetTables.h"
#include "node/Layer.h"
#include "text/Label.h"

namespace engine {
class Menu;
}

namespace dipect {

// Rankings from this one on show as "5000+".
constexpr int kRankShownUpTo = 5000;
// The PvP rank: Ranking + 1, or "5000+" from 5000 on.
std::string pvpRankText(uint32_t ranking);

// True when the pet may be restored: it evolved (PetTable PrevId not -1),
// has experience, is at level 2 or more, or was fostered.
bool petMayRestore(const DataContract::CreatureBaseInfo& pet, int prevId);
// The restore button exists for a pet of quality above 1 whose row is
// Restorable; the introduction's background is that much taller.
bool hasRestoreButton(int quality, int restorable);
inline float introductionPadding(bool restoreButton) { return restoreButton ? 68.0f : 10.0f; }
// The button is hidden in another player's team and the encyclopedia preview.
inline bool restoreButtonHidden(int mode) { return mode == 1 || mode == 3; }

// One talent line of the talents section.
struct Talent {
  int buff;      // SimpleBuffTable id
  bool enabled;  // Enable not 0; a disabled one shows its unlock level
};
// Talent configurations 9 down to 0; TalentBuff -1 and Enable 2 are skipped.
std::vector<Talent> listedTalents(const tables::TalentEntry (&config)[10]);

// Whether `creature`'s fitted equipment carries equipment talent `talentId`.
bool equipTalentActive(const DataContract::CreatureBaseInfo& creature, int talentId);

}  // namespace dipect

class DipectLayer : public engine::Layer {
public:
  enum Dipect_Type { kHero = 0, kTeam = 1, kPet = 2, kNone = 3 };
  enum TitleIco_Type {
    kTitleInfoBase = 0,
    kTitleTalent = 1,
    kTitleSkill = 2,
    kTitleBond = 3,
    kTitleIntroduction = 4,
    kTitleBondTeam = 9,
    kTitleBasicInfo = 10,
  };

  static DipectLayer* create(const DataContract::CreatureBaseInfo& creature, float width, int kind, int mode);
  static DipectLayer* createPartner(const DataContract::UserInfo& user, float width, int kind, int mode);
  ~DipectLayer() override;

  // The menus of the panel (the restore button's) take touches at
  // `priority` (the lineup lifted over another screen).
  void setMenuPriority(int priority);
  // The restore button's handler: the open lineup restores the pet when it
  // may be restored, otherwise a hint says it needs none.
  void OnRenascenceBtn(engine::Object* sender);

  int kind() const { return m_nKind; }
  engine::Menu* restoreMenu() const { return m_pRestoreMenu; }
  // The stacked sections, bottom first, and their headings (for tests).
  const std::vector<engine::Node*>& sections() const { return m_sections; }
  const std::vector<int>& headings() const { return m_headings; }

private:
  bool init(float width, int kind, int mode);
  engine::Node* InfoLayerNode();
  engine::Node* BasicInfoNode();
  engine::Node* PropertyBase();
  engine::Node* SkillNode();
  engine::Node* PartnerNode();
  engine::Node* TalentNode();
  engine::Node* IntroductionNode();
  engine::Node* PartnerTeam();
  engine::Node* PartnerTeamText(const DataContract::CreatureBaseInfo& creature);
  engine::Node* PartnerEquipText(const DataContract::CreatureBaseInfo& creature);
  engine::Node* SkillText(int index);
  // Puts `content` under heading `picture` into a new section node.
  engine::Node* TitleIco(engine::Node* content, int picture);
  engine::Node* BackgroundXMLBase(const engine::Size& size);
  engine::LabelTTF* label(const std::string& text, const engine::FontDefinition& style);

  float m_fWidth = 0;
  int m_nKind = kNone;
  int m_nMode = -1;
  engine::FontDefinition m_styleA, m_styleB, m_styleC, m_styleName, m_styleMember;
  DataContract::CreatureBaseInfo m_creature;
  DataContract::UserInfo m_user;
  engine::Menu* m_pRestoreMenu = nullptr;  // in a section
  std::vector<engine::Node*> m_sections;   // not retained: children
  std::vector<int> m_headings;
};
