/*
 * Builds the two nodes of a lineup slot: a base whose frame changes with the placed creature, and
 * an overlay of marks, role icon, level and evolution count. The create methods make the fixed
 * parts once and leave the overlay's marks hidden; refresh then picks what to show from the unit
 * type, the GameTables rows and the team skill set in GameState. Role icon and level are built on
 * first use and dropped by clear, so the code checks them for null before touching them. A picture
 * that fails to load is skipped and does not fail the node.
 */
#include "PrepareFightUnit.h"

#include <cstdio>

#include "ConfigTexts.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "StringUtil.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

// Gap in points between the overlay's edges and the marks in its corners; the level label takes
// its place from config instead.
constexpr float kInset = 10;
constexpr int kLevelOffsetConfig = 1028;

// Indexed by the Profession value of a playerExp or pets row, so the order here must follow those
// tables.
const char* const kRoleIcons[6] = {"CommonRes/phy_dps.png",    "CommonRes/phy_tank.png",
                                   "CommonRes/magic_dps.png",  "CommonRes/magic_control.png",
                                   "CommonRes/fairy_heal.png", "CommonRes/fairy_dps.png"};

// Values outside 0 to 5 fall back to the first icon: 6 or -1 gives phy_dps.png, and the array is
// not read past its ends.
const char* roleIconFile(int profession) {
  return profession >= 0 && profession < 6 ? kRoleIcons[profession] : kRoleIcons[0];
}

}  // namespace

PrepareFightUnit* PrepareFightUnit::create(const engine::Size& size) {
  return engine::createAutoreleasedWith<PrepareFightUnit>([&](PrepareFightUnit* unit) {
    if (!unit->engine::Node::init()) return false;
    unit->setContentSize(size);
    unit->setAnchorPoint(engine::Point(0, 0));
    engine::Sprite* bg = engine::Sprite::create("PrepareFightLayer/UnitBg.png");
    if (bg) {
      const engine::Size own = bg->getContentSize();
      // The picture is stretched by scale to cover the slot: 100 by 50 in a slot of 150 by 100
      // gets scales 1.5 and 2. An empty picture stays unscaled, as it would divide by zero.
      if (own.width > 0 && own.height > 0) {
        bg->setScaleX(size.width / own.width);
        bg->setScaleY(size.height / own.height);
      }
      bg->setAnchorPoint(engine::Point(0, 0));
      unit->addChild(bg, -1);
    }
    // The frame is resized through its content size, not its scale, so its corners keep their
    // shape. It stays in place when UpdateUnit swaps frame 2.
    engine::Scale9Sprite* frame1 = engine::Scale9Sprite::create("petlayer/quality/mm.png");
    if (frame1) {
      frame1->setAnchorPoint(engine::Point(0, 0));
      frame1->setContentSize(size);
      unit->addChild(frame1, -1, 1);
    }
    return true;
  });
}

void PrepareFightUnit::UpdateUnit(int unitType, int typeId) {
  if (m_frame2) m_frame2->removeFromParentAndCleanup(true);
  m_frame2 = nullptr;
  std::string image = "petlayer/quality/mm.png";
  // Stuntmen take their quality from the pets table just as pets do. An id without a row counts as
  // quality 0 and asks for m0.png.
  if (unitType == DataContract::UT_PET || unitType == DataContract::UT_STUNTMAN) {
    const auto* pet = findRow(GameTables::current().pets, typeId);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "petlayer/quality/m%d.png", pet ? pet->Quality : 0);
    image = buffer;
  }
  // Recorded before the sprite is made, so it names the chosen file even when that file fails to
  // load.
  m_frameImage = image;
  m_frame2 = engine::Scale9Sprite::create(image.c_str());
  if (!m_frame2) return;
  m_frame2->setAnchorPoint(engine::Point(0, 0));
  m_frame2->setContentSize(getContentSize());
  addChild(m_frame2, -1, 2);
}

// Deselecting only hides the frame; the next UpdateUnit removes it. Selecting with the default
// arguments passes type -1, which gives the plain frame.
void PrepareFightUnit::setCharSel(bool selected, int unitType, int typeId) {
  if (!selected) {
    if (m_frame2) m_frame2->setVisible(false);
    return;
  }
  UpdateUnit(unitType, typeId);
  if (m_frame2) m_frame2->setVisible(true);
}

// A marker of -1 means no friend fighter here, and the saved position is then left as it was.
void PrepareFightUnit::saveFightPos(int position) {
  if (m_friendMarker != -1) Global::sharedGlobal()->m_nSavedFightPos = position;
}

bool PrepareFightUnit::containsWorldPoint(const engine::Point& world) const {
  const engine::Point local = convertToNodeSpace(world);
  const engine::Size size = getContentSize();
  const float w = size.width * getScaleX();
  const float h = size.height * getScaleY();
  return local.x >= 0 && local.y >= 0 && local.x <= w && local.y <= h;
}

PrepareFightUnitInfo* PrepareFightUnitInfo::create(const engine::Size& size) {
  return engine::createAutoreleasedWith<PrepareFightUnitInfo>([&](PrepareFightUnitInfo* info) {
    if (!info->engine::Node::init()) return false;
    info->setContentSize(size);
    info->setAnchorPoint(engine::Point(0.5f, 0.5f));
    info->m_friendMark = engine::Sprite::create("PrepareFightLayer/friend.png");
    if (info->m_friendMark) {
      info->m_friendMark->setScale(0.85f);
      info->m_friendMark->setAnchorPoint(engine::Point(0, 1));
      info->m_friendMark->setPosition(engine::Point(kInset, size.height - kInset));
      info->m_friendMark->setVisible(false);
      info->addChild(info->m_friendMark);
    }
    // Sits in the same top left corner as the friend mark, so refresh lowers the mark when both
    // are shown.
    info->m_skillTip = engine::Sprite::create("petlayer/petTeamSkillTip.png");
    if (info->m_skillTip) {
      info->m_skillTip->setAnchorPoint(engine::Point(0, 1));
      info->m_skillTip->setPosition(engine::Point(kInset, size.height - kInset));
      info->m_skillTip->setVisible(false);
      info->addChild(info->m_skillTip);
    }
    // Starts empty; refresh writes the count. The top right anchor makes longer text grow
    // leftwards, into the overlay.
    info->m_evolution = engine::LabelTTF::create("", getDefaultFont(), 24);
    if (info->m_evolution) {
      info->m_evolution->setAnchorPoint(engine::Point(1, 1));
      info->m_evolution->setPosition(engine::Point(size.width - kInset, size.height - kInset));
      info->m_evolution->setVisible(false);
      info->addChild(info->m_evolution);
    }
    return true;
  });
}

void PrepareFightUnitInfo::setUnitType(int profession) {
  if (!m_roleIcon) {
    m_roleIcon = engine::Sprite::create(roleIconFile(profession));
    if (!m_roleIcon) return;
    m_roleIcon->setAnchorPoint(engine::Point(1, 0));
    m_roleIcon->setPosition(engine::Point(getContentSize().width - kInset, kInset));
    addChild(m_roleIcon);
    return;
  }
  // Later calls keep the placed icon and take only the texture from a temporary sprite. If that
  // one fails to load, the old icon stays.
  engine::Sprite* swap = engine::Sprite::create(roleIconFile(profession));
  if (swap) m_roleIcon->setTexture(swap->getTexture());
}

void PrepareFightUnitInfo::setLv(int level) {
  char text[32];
  std::snprintf(text, sizeof text, "Lv.%d", level);
  // The offset is read from config only when the label is made; later calls change the text alone.
  // After clear, the next call builds the label and reads the offset again.
  if (!m_level) {
    m_level = engine::LabelTTF::create(text, getDefaultFont(), 26);
    if (!m_level) return;
    const std::string offsetText = GameTables::current().configText(kLevelOffsetConfig);
    const engine::Point offset = parsePosition(offsetText.c_str());
    m_level->setAnchorPoint(engine::Point(0, 0));
    m_level->setPosition(offset);
    addChild(m_level);
    return;
  }
  m_level->setString(text);
}

void PrepareFightUnitInfo::refresh(const DataContract::CreatureBaseInfo& creature, int unitType, bool own,
                                   int heroLevel) {
  // Hidden first because the code below turns them on only where they apply: the hero branch never
  // touches the tip, and an evolution of 0 leaves the label alone. Without this a reused overlay
  // would keep the previous creature's marks.
  if (m_skillTip) m_skillTip->setVisible(false);
  if (m_evolution) m_evolution->setVisible(false);
  const GameTables& t = GameTables::current();
  const std::set<uint64_t>& active = GameState::current().teamSkillPets;
  int evolution = 0;
  if (unitType == DataContract::UT_PLAYER) {
    const auto* row = findRow(t.playerExp, static_cast<int>(creature.typeid_()));
    setUnitType(row ? row->Profession : 0);
    evolution = row ? row->EvolutionTimes : 0;
    if (m_friendMark) m_friendMark->setVisible(!own);
    // The player's own hero shows the level handed in by the caller; a friend's hero shows the one
    // in its creature data.
    setLv(own ? heroLevel : static_cast<int>(creature.level()));
  } else {
    const auto* row = findRow(t.pets, static_cast<int>(creature.typeid_()));
    setUnitType(row ? row->Profession : 0);
    evolution = row ? row->EvolutionTimes : 0;
    setLv(static_cast<int>(creature.level()));
    const bool inSkill = active.count(creature.id()) != 0;
    if (unitType == DataContract::UT_STUNTMAN) {
      calculateActiveComposition();
      // Looked up again after calculateActiveComposition, so the stuntman's tip does not rest on
      // the inSkill value read before that call.
      const bool tip = GameState::current().teamSkillPets.count(creature.id()) != 0;
      if (m_friendMark) {
        m_friendMark->setVisible(true);
        if (tip && m_skillTip) {
          // The friend mark hangs under the tip, 5 points apart.
          const engine::Point at = m_skillTip->getPosition();
          m_friendMark->setPosition(engine::Point(at.x, at.y - m_skillTip->getContentSize().height - 5));
        }
      }
      if (m_skillTip) m_skillTip->setVisible(tip);
    } else {
      if (m_friendMark) m_friendMark->setVisible(false);
      if (m_skillTip) m_skillTip->setVisible(inSkill);
    }
  }
  // A count of 3 shows "+3"; 0, or a missing table row, leaves the label hidden.
  if (evolution >= 1 && m_evolution) {
    char text[16];
    std::snprintf(text, sizeof text, "+%d", evolution);
    m_evolution->setString(text);
    m_evolution->setVisible(true);
  }
}

// Updates the tip alone, without rebuilding the overlay, from the set as it stands; it does not
// call calculateActiveComposition itself. Unit types other than pet turn the tip off.
void PrepareFightUnitInfo::refreshTeamSkill(const DataContract::CreatureBaseInfo& creature, int unitType) {
  if (!m_skillTip) return;
  m_skillTip->setVisible(unitType == DataContract::UT_PET &&
                         GameState::current().teamSkillPets.count(creature.id()) != 0);
}

void PrepareFightUnitInfo::clear() {
  if (m_friendMark) m_friendMark->setVisible(false);
  if (m_skillTip) m_skillTip->setVisible(false);
  if (m_evolution) m_evolution->setVisible(false);
  if (m_level) m_level->removeFromParentAndCleanup(true);
  if (m_roleIcon) m_roleIcon->removeFromParentAndCleanup(true);
  // The removed nodes must not be reached again, and null is also what makes the next setLv and
  // setUnitType build new ones. The other three marks are only hidden, since create is the one
  // place that makes them.
  m_level = nullptr;
  m_roleIcon = nullptr;
}
