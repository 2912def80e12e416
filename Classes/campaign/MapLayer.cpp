/*
 * Builds the world map on one large sprite and lets the player drag it, glide it and zoom into a
 * dungeon. Entering the scene fills the sprite with flags, routes and stars for the current
 * difficulty, while names and decorations are built once and survive later rebuilds. A tapped flag
 * finds its map and calls zoomIn, whose actions end in switchToDungeon, which opens the dungeon or
 * a prize panel; zoomOut goes back to the position saved before the zoom. The map's place is also
 * kept in dezi::lastMapPosition, so a later rebuild can return to it.
 */
#include "MapLayer.h"

#include <algorithm>
#include <cmath>

#include "AreaLinks.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "RecordHelpers.h"
#include "ScrollMenu.h"
#include "SpineAnimation.h"
#include "StageDropList.h"
#include "StageEssencePrizeLayer.h"
#include "StageLayer.h"
#include "StageRecords.h"
#include "TextFormat.h"
#include "WorldMapScene.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "node/NodeHandle.h"
#include "sprite/Sprite.h"
#include "touch/Touch.h"
#include "views/TableView.h"

namespace {

constexpr int kNewMarkTag = 7001;
constexpr int kCueMarkTag = 1000;
constexpr int kLevelNeededText = 1012;
// Drawing order on the map sprite: routes, then names, stars and flags. The decorations' own
// values fall among these: 1000 is under the routes, 6000 over the flags.
constexpr int kRouteZ = 2000;
constexpr int kNameZ = 4000;
constexpr int kStarZ = 4500;
constexpr int kFlagMenuZ = 5000;
// The new-player guide that ends when its flag is tapped, and how far the
// map's guide arrow stands out from its flag's arrow point.
constexpr int kMapGuideEndsOnFlag = 6;
constexpr float kFlagArrowScale = 1.1f;

engine::Size window() { return engine::Director::sharedDirector()->getWinSize(); }

// The position is in the map sprite's coordinates. Entries with `created` false stay in the table
// but are skipped by addDecorations.
struct Decoration {
  const char* file;
  bool created;
  float x, y;
  int z;
};
const Decoration kDecorations[] = {
    {"Map/Decoration/bird.json", true, 418, 790, 6000},     {"Map/Decoration/boat.json", true, 1352, 204, 1000},
    {"Map/Decoration/bubble.json", true, 1430, 398, 3000},  {"Map/Decoration/cloud01.json", true, 971, 440, 6000},
    {"Map/Decoration/cloud02.json", true, 543, 169, 6000},  {"Map/Decoration/floats.json", true, 201, 138, 3000},
    {"Map/Decoration/owl.json", true, 475, 543, 3000},      {"Map/Decoration/smoke.json", true, 1262, 768, 6000},
    {"Map/Decoration/spider.json", false, 1494, 786, 1000}, {"Map/Decoration/water-vapor.json", false, 632, 468, 3000},
};

// A looping skeletal animation "animation", or null when its files are not
// in the package.
SpineAnimation* loopingAnimation(const std::string& skeleton, const std::string& atlas) {
  // Checked before loading, so a missing skeleton costs only the ornament; callers have to handle
  // the null.
  if (skeleton.empty() || !engine::FileUtils::sharedFileUtils()->isFileExist(skeleton)) return nullptr;
  SpineAnimation* animation = SpineAnimation::create(skeleton.c_str(), atlas.c_str(), nullptr);
  if (animation) animation->setAnimation(0, "animation", true);
  return animation;
}

// Climbs from the node itself to the nearest world map scene; null while the node is not under
// one, and callers then fall back to other values.
WorldMapScene* worldMap(engine::Node* node) {
  for (engine::Node* n = node; n; n = n->getParent())
    if (auto* scene = dynamic_cast<WorldMapScene*>(n)) return scene;
  return nullptr;
}

// The dungeon's stars: how many columns (the most groups any stage has) and
// how many are lit (star l when every stage has a record with StarCnt >= l).
void starColumn(const tables::DungeonTableRecord& row, const DataContract::DungeonInfo& entry, int& stars, int& lit) {
  const auto& stages = GameTables::current().stages;
  stars = 0;
  std::vector<int> ids;
  for (int id : row.Stages) {
    // -1 ends the stage list before the array does.
    if (id == -1) break;
    // Kept before the row is looked up, so a stage without a table row still needs a record before
    // a star can be lit.
    ids.push_back(id);
    const auto* stage = findRow(stages, id);
    if (!stage) continue;
    int groups = 0;
    for (const auto& g : stage->StageGroup)
      if (g.Enable > 0) ++groups;
    // The longest stage sets the column: stages with 2 and 3 enabled groups give three stars.
    stars = std::max(stars, groups);
  }
  lit = 0;
  // Goes up one star at a time and stops at the first level some stage misses. Records of 3 and 1
  // stars light one star, because the second stage fails at level 2; an empty stage list lights
  // none.
  for (int level = 1; level <= 3; ++level) {
    bool all = !ids.empty();
    for (int id : ids) {
      const DataContract::StageInfo* record = nullptr;
      for (const auto& s : entry.info())
        if (static_cast<int>(s.id()) == id) record = &s;
      if (!record || static_cast<int>(record->starcnt()) < level) all = false;
    }
    if (!all) break;
    lit = level;
  }
}

}  // namespace

// ---- DungeonFlag ------------------------------------------------------------

DungeonFlag* DungeonFlag::create(int dungeonId, int difficulty) {
  // Null when the id is -1, the player has no entry for the dungeon or an image is missing;
  // updateFlags then goes on without that flag.
  if (dungeonId == -1) return nullptr;
  const DataContract::DungeonInfo* entry = findDungeonInfo(dungeonId);
  if (!entry) return nullptr;

  // The look picks the image: 1 when the newest stage has no star yet, 2 when every possible star
  // is earned, else 0. Look 1 comes first, and 2 is tried only without it.
  int look = 0;
  const int newest = stageIdAt(dungeonId, static_cast<int>(entry->laststage()));
  for (const auto& s : entry->info())
    if (newest != -1 && static_cast<int>(s.id()) == newest && s.starcnt() == 0) look = 1;
  if (look == 0) {
    int stages = 0, threeStar = 0, sum = 0, max = 0;
    bool taken = false;
    getAllStarInfoEx(dungeonId, stages, threeStar, sum, max, taken);
    // The test for max > 0 keeps a dungeon with no stars to earn from counting as complete, since
    // 0 == 0.
    if (max > 0 && sum == max) look = 2;
  }
  // The two digits are difficulty and look: difficulty 0 with look 1 loads Map/Flag01.png and
  // Map/Flag01-P.png.
  const std::string base = "Map/Flag" + std::to_string(difficulty) + std::to_string(look);
  engine::Sprite* normal = engine::Sprite::create((base + ".png").c_str());
  engine::Sprite* pressed = engine::Sprite::create((base + "-P.png").c_str());
  if (!normal || !pressed) return nullptr;
  auto* flag = new DungeonFlag;
  if (!flag->initWithNormalSprite(normal, pressed, nullptr, nullptr, nullptr)) {
    delete flag;
    return nullptr;
  }
  flag->autorelease();
  // Not setTarget: an item retains its target, and a flag holding itself
  // would never be freed.
  flag->setCallback([flag](engine::Object* sender) { flag->onTouched(sender); });
  flag->m_dungeonId = dungeonId;
  flag->m_difficulty = difficulty;
  flag->m_look = look;
  if (look == 1) {
    // The new mark is optional: without the table, its row or the skeleton the flag works as
    // before, just unmarked.
    const auto* effect = Global::sharedGlobal()->m_pEffectTable
                             ? tables::FindRecord(*Global::sharedGlobal()->m_pEffectTable, 5000)
                             : nullptr;
    if (effect) {
      if (SpineAnimation* mark = loopingAnimation(effect->EffectName, effect->EffectExName)) {
        const engine::Size size = flag->getContentSize();
        // The offsets count from the flag's top middle, with y downwards. The scale is a
        // percentage, so 80 means 0.8.
        mark->setPosition(engine::Point(size.width / 2 + static_cast<float>(effect->PosX),
                                        size.height - static_cast<float>(effect->PosY)));
        mark->setScale(static_cast<float>(effect->Scale) / 100.0f);
        flag->addChild(mark, 0, kNewMarkTag);
        flag->m_newMark = mark;
        // The mark follows the scene's state by asking for it over and over, so opening or closing
        // a dungeon need not tell the flags.
        flag->schedule(schedule_selector(DungeonFlag::hideNewMarkWhileOpen), 0.01f);
      }
    }
  }
  return flag;
}

void DungeonFlag::hideNewMarkWhileOpen(float) {
  WorldMapScene* scene = worldMap(this);
  if (m_newMark) m_newMark->setVisible(!(scene && scene->getCurrentState() == WorldMapScene::kDungeonOpen));
}

// A dungeon without a table row counts as open, so the hint in onTouched has a row to take the
// level from whenever this is false.
bool DungeonFlag::opensAtHeroLevel() const {
  const auto* row = findRow(GameTables::current().dungeons, m_dungeonId);
  return !row || CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Level) >= row->Level;
}

void DungeonFlag::onTouched(engine::Object*) {
  if (!opensAtHeroLevel()) {
    if (const auto* row = findRow(GameTables::current().dungeons, m_dungeonId))
      showCampaignHint(kLevelNeededText, row->Level);
    return;
  }
  // Forgets the stage list's old scroll position, so setStageTableViewOffset, which runs at the
  // end of this zoom, leaves the new list where it is.
  dezi::lastStageOffset = dezi::kNoPosition;
  MapLayer* map = nullptr;
  // The flag sits in a menu on the map sprite, so the layer is several parents up.
  for (engine::Node* n = getParent(); n && !map; n = n->getParent()) map = dynamic_cast<MapLayer*>(n);
  if (map) map->zoomIn(this, 0.2f);
  GuideService* guide = areaLinks().guide();
  if (guide->getCurGuideType() == kMapGuideEndsOnFlag) guide->GuideEnd();
}

// ---- MapLayer ---------------------------------------------------------------

engine::Point MapLayer::m_OldPosition(0, 0);
// Shared by all map layers: only the first flag build of the run jumps to the last flag for this
// reason, and later layers keep the remembered place.
bool MapLayer::m_bFirstTime = true;

MapLayer* MapLayer::create() { return engine::createAutoreleased<MapLayer>(); }

bool MapLayer::init() {
  if (!engine::Layer::init()) return false;
  setTouchPriority(kTouchPriority);
  // Touches are passed on, and ccTouchBegan takes each one, so dragging the map does not use up
  // touches that others also want.
  setSwallowsTouches(false);
  setTouchMode(engine::kTouchesOneByOne);
  return true;
}

void MapLayer::onEnter() {
  engine::Layer::onEnter();
  setTouchEnabled(true);
  if (!m_map) {
    m_map = engine::Sprite::create("Map/DungeonMap.png");
    // An empty sprite stands in for a missing image, so the flags and names still have a parent.
    if (!m_map) m_map = engine::Sprite::create();
    m_map->setAnchorPoint(engine::Point(0, 0));
    m_map->setPosition(engine::Point(-kMarginX, -kMarginY));
    addChild(m_map, -1, kMapTag);
  }
  WorldMapScene* scene = worldMap(this);
  updateFlags(scene ? scene->getCurrentDifficulty() : dezi::lastDifficulty);
  updateDungeonNames();
  addDecorations();
}

void MapLayer::onExit() {
  setTouchEnabled(false);
  engine::Layer::onExit();
}

// Takes the former layer off the map first; null only removes. The pointer is also cleared by
// removaAllFlags, which removes the layer with the flags.
void MapLayer::setExplorerLayer(engine::Node* layer) {
  if (m_explorer) m_explorer->removeFromParent();
  m_explorer = layer;
  if (layer && m_map) m_map->addChild(layer);
}

void MapLayer::removaAllFlags() {
  if (!m_map) return;
  // Collected first and removed afterwards, because removing a child changes the list being
  // walked.
  std::vector<engine::Node*> doomed;
  for (engine::Node* child : m_map->getChildren()) {
    const bool kept = std::find(m_decorations.begin(), m_decorations.end(), child) != m_decorations.end() ||
                      std::find(m_names.begin(), m_names.end(), child) != m_names.end();
    if (!kept) doomed.push_back(child);
  }
  for (engine::Node* child : doomed) child->removeFromParent();
  m_explorer = nullptr;  // it was among them
  m_flags.clear();
  // These point at flags that have just been removed, so they must not outlive this call.
  // switchToDungeon tests m_zoomTarget for null.
  m_firstFlag = nullptr;
  m_zoomTarget = nullptr;
}

void MapLayer::updateFlags(int difficulty) {
  removaAllFlags();
  if (!m_map) return;
  engine::Size starOffset;
  {
    // Loaded only to read the size of its "starOffset" control; it is not added to the scene.
    ConfigurableNode* carrier = ConfigurableNode::create(window(), "map/map.xml");
    if (engine::Node* offset = carrier ? carrier->findControl("starOffset") : nullptr)
      starOffset = offset->getContentSize();
  }
  const auto& dungeons = GameTables::current().dungeons;
  if (dungeons && difficulty >= 0 && difficulty <= 2) {
    for (const auto& [id, rowPtr] : dungeons->records) {
      const tables::DungeonTableRecord& row = *rowPtr;
      const int index = dungeonIndexFor(row.Id, difficulty);
      // An index outside 0 to 999 means that the row does not belong to this difficulty.
      if (index < 0 || index > 999) continue;
      const DataContract::DungeonInfo* entry = findDungeonInfo(row.Id);
      if (!entry) continue;
      DungeonFlag* flag = DungeonFlag::create(row.Id, difficulty);
      if (!flag) continue;
      // Anchored at the bottom middle, so the table's position is where the flag's foot stands.
      flag->setAnchorPoint(engine::Point(0.5f, 0));
      flag->setPosition(engine::Point(static_cast<float>(row.Postion_X), static_cast<float>(row.Postion_Y)));
      flag->setTag(row.Id);
      m_flags.push_back(flag);
      if (!row.RouteImage.empty()) {
        if (engine::Sprite* route = engine::Sprite::create(row.RouteImage.c_str())) {
          route->setAnchorPoint(engine::Point(0, 0));
          route->setPosition(engine::Point(static_cast<float>(row.RouteImageX), static_cast<float>(row.RouteImageY)));
          m_map->addChild(route, kRouteZ);
        }
      }
      if (difficulty != 0) continue;
      int stars = 0, lit = 0;
      starColumn(row, *entry, stars, lit);
      // A 20 x 20 reference box by its top-left at the flag's top-right
      // corner plus the offset; each star hangs from the one above.
      const engine::Rect box = flag->boundingBox();
      // With the flag's right edge at 300, its top at 400 and no offset, the column's middle is at
      // 310 and the first star's top at 380.
      float x = box.getMaxX() + starOffset.width + 10;   // the box's middle
      float y = box.getMaxY() + starOffset.height - 20;  // its bottom
      for (int l = 1; l <= stars; ++l) {
        engine::Sprite* star =
            engine::Sprite::create(l <= lit ? "iphone/GameStage/star-x.png" : "iphone/GameStage/star-x1.png");
        if (!star) continue;
        star->setAnchorPoint(engine::Point(0.5f, 1));
        star->setPosition(engine::Point(x, y));
        m_map->addChild(star, kStarZ);
        // Stars hang by their top edge, so moving down by one star's height places the next
        // directly below. A star without an image is skipped and leaves no gap.
        y -= star->getContentSize().height;
      }
    }
  }
  engine::Array* items = engine::Array::create();
  for (DungeonFlag* flag : m_flags) items->addObject(flag);
  ScrollMenu* menu = ScrollMenu::createWithArray(items);
  // The menu covers the map exactly from the same corner, so the flags' map coordinates hold
  // inside it unchanged.
  menu->setContentSize(m_map->getContentSize());
  menu->setAnchorPoint(engine::Point(0, 0));
  menu->setPosition(engine::Point(0, 0));
  menu->setTouchPriority(kFlagMenuPriority);
  m_map->addChild(menu, kFlagMenuZ, kFlagMenuTag);
  if (!m_flags.empty()) m_firstFlag = m_flags.front();

  WorldMapScene* scene = worldMap(this);
  // Chooses where the map stands: the last flag on the first build, again when m_PrevScene is 2
  // and there are more flags than before, else the remembered position. When none applies the map
  // stays where it is.
  if (m_bFirstTime) {
    if (!m_flags.empty()) focusOn(m_flags.back());
    m_bFirstTime = false;
  } else if (WorldMapScene::m_PrevScene == 2 && static_cast<int>(m_flags.size()) > dezi::lastDungeonCount) {
    if (!m_flags.empty()) focusOn(m_flags.back());
  } else if (!dezi::isNoPosition(dezi::lastMapPosition)) {
    m_map->setPosition(dezi::lastMapPosition);
  }
  (void)scene;
  updateAllStarAwardNotice();
  // The guide may take the first flag without looking, so it is called only when there is one.
  if (!m_flags.empty()) mapGuideHook();
}

void MapLayer::mapGuideHook() {
  GuideService* guide = areaLinks().guide();
  GuideDate date = guide->getCurGuideDate();
  DungeonFlag* flag = nullptr;
  switch (date.guideType) {
    case 4:
    case 6:
    case 8:
    case 11:
    case 1015: {
      // The newest flag the hero's level opens: a locked one only shows a
      // hint when touched, and the overlay would hold the player on it.
      auto open =
          std::find_if(m_flags.rbegin(), m_flags.rend(), [](const DungeonFlag* f) { return f->opensAtHeroLevel(); });
      if (open == m_flags.rend()) return;
      flag = *open;
      break;
    }
    case kStarPrizeGuide:
      flag = m_flags.front();
      // `date` is a local copy, so this step goes to the overlay without changing the guide
      // service's own data.
      date.step = kStarPrizeGuideSteps[0];
      break;
    default: return;
  }
  // The flag is brought into view before the overlay is set up around it.
  focusOn(flag);
  const engine::Point dir(1, 1);
  guide->GuideReset(engine::Director::sharedDirector()->getRunningScene(), flag,
                    guideArrowStep(date, flag, dir, kFlagArrowScale), true);
}

void MapLayer::updateDungeonNames() {
  // Runs once: names do not depend on the difficulty, and removaAllFlags spares them. Only rows 1
  // to 1000 with an image get one.
  if (!m_map || !m_names.empty()) return;
  const auto& dungeons = GameTables::current().dungeons;
  if (!dungeons) return;
  for (const auto& [id, rowPtr] : dungeons->records) {
    const tables::DungeonTableRecord& row = *rowPtr;
    if (row.Id < 1 || row.Id > 1000 || row.NameImage.empty()) continue;
    engine::Sprite* name = engine::Sprite::create(row.NameImage.c_str());
    if (!name) continue;
    name->setAnchorPoint(engine::Point(0, 0));
    name->setPosition(engine::Point(static_cast<float>(row.NamePostion_X), static_cast<float>(row.NamePostion_Y)));
    m_map->addChild(name, kNameZ);
    m_names.push_back(name);
  }
}

void MapLayer::addDecorations() {
  if (!m_map || !m_decorations.empty()) return;
  for (const Decoration& d : kDecorations) {
    if (!d.created) continue;
    // All the decorations share the bird's atlas; only the skeleton differs.
    SpineAnimation* animation = loopingAnimation(d.file, "Map/Decoration/bird.atlas");
    if (!animation) continue;
    animation->setScale(0.618f);
    animation->setPosition(engine::Point(d.x, d.y));
    m_map->addChild(animation, d.z);
    m_decorations.push_back(animation);
  }
}

// Keeps a resting map at least the margin past each window edge. With a window 1000 wide, a map of
// 2000 and a margin of 50, x lies between 1000 - (2000 - 50) = -950 and -50; at scale 1.5 the
// lower limit is -1950. The margin itself is not scaled.
engine::Point MapLayer::clampSettled(engine::Point p, float scale) const {
  const engine::Size win = window();
  const engine::Size size = m_map->getContentSize();
  const float minX = win.width - (size.width * scale - kMarginX);
  const float minY = win.height - (size.height * scale - kMarginY);
  p.x = std::max(minX, std::min(-kMarginX, p.x));
  p.y = std::max(minY, std::min(-kMarginY, p.y));
  return p;
}

bool MapLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void MapLayer::ccTouchMoved(engine::Touch* touch, engine::Event*) {
  if (!m_map) return;
  const engine::Point step = touch->getLocation() - touch->getPreviousLocation();
  m_lastStep = step;
  const engine::Size win = window();
  const engine::Size size = m_map->getContentSize();
  engine::Point p = m_map->getPosition() + step;
  // While the finger is down the limits are the map's bare edges, wider than the resting ones by
  // the margin. Letting go pulls the map back inside them.
  p.x = std::max(win.width - size.width, std::min(0.0f, std::trunc(p.x)));
  p.y = std::max(win.height - size.height, std::min(0.0f, std::trunc(p.y)));
  dezi::lastMapPosition = p;
  m_map->setPosition(p);
}

void MapLayer::ccTouchEnded(engine::Touch*, engine::Event*) {
  if (!m_map) return;
  engine::Point p = m_map->getPosition();
  p = clampSettled(engine::Point(std::trunc(p.x), std::trunc(p.y)), 1);
  dezi::lastMapPosition = p;
  m_map->setPosition(p);
  // Only a last step of more than 5 in either direction glides; a slower release just settles.
  if (std::fabs(m_lastStep.x) > 5 || std::fabs(m_lastStep.y) > 5) {
    // An earlier glide that is still running would add its movement to the new one.
    m_map->stopActionByTag(kGlideTag);
    const engine::Size win = window();
    const engine::Size size = m_map->getContentSize();
    const float lower[] = {win.width - (size.width - kMarginX), win.height - (size.height - kMarginY)};
    const float upper[] = {-kMarginX, -kMarginY};
    const float step[] = {m_lastStep.x, m_lastStep.y};
    const float at[] = {p.x, p.y};
    float glide[2];
    for (int k = 0; k < 2; ++k) {
      // The glide is twelve times the last step, cut off at the resting limit. A step of -10 asks
      // for -120, but with only 80 left on that side it becomes -80.
      const float wanted = step[k] * 12;
      if (step[k] < 0)
        glide[k] = std::max(wanted, lower[k] - at[k]);
      else if (step[k] > 0)
        glide[k] = std::min(wanted, upper[k] - at[k]);
      else
        glide[k] = 0;
    }
    auto* move = engine::EaseOut::create(engine::MoveBy::create(0.8f, engine::Point(glide[0], glide[1])), 3);
    move->setTag(kGlideTag);
    m_map->runAction(move);
    // Stores where the glide will end, not where the map is now, so a rebuild in the middle of it
    // goes to the final place.
    dezi::lastMapPosition = p + engine::Point(glide[0], glide[1]);
  }
  // Cleared so that a later touch without movement does not glide on this one's step.
  m_lastStep = engine::Point(0, 0);
}

void MapLayer::focusOn(engine::Node* flag) {
  if (!m_map || !flag) return;
  // Moves the map by the gap between the area's centre and the flag: a flag at x 700 with the
  // centre at 500 shifts it by -200, unless the limits stop it earlier. It happens at once and at
  // scale 1.
  const engine::Point world = flag->getParent()->convertToWorldSpace(flag->getPosition());
  const engine::Point centre = WorldMapScene::mapAreaCentre();
  const engine::Point target =
      clampSettled(m_map->getPosition() + engine::Point(centre.x - world.x, centre.y - world.y), 1);
  dezi::lastMapPosition = target;
  m_map->setPosition(target);
}

void MapLayer::zoomIn(DungeonFlag* flag, float duration) {
  if (!m_map || !flag) return;
  // A zoom without duration comes from zoomInDungeon and leaves the saved position alone, so
  // zoomOut still returns to where the last animated zoom began.
  if (duration > 0.000001f) m_OldPosition = m_map->getPosition();
  // Holds back touches during the zoom; switchToDungeon takes the blocker off again.
  BlockingLayerHelper::addTemporaryBlockingLayer(temporaryBlockerPriority());
  m_zoomTarget = flag;
  const float scale = m_map->getScale();
  // Puts the map at its final scale for a moment, only to measure where the flag would land, and
  // restores it before anything is drawn.
  m_map->setScale(1.5f);
  const engine::Point measured = flag->getParent()->convertToWorldSpace(flag->getPosition());
  m_map->setScale(scale);
  const engine::Point centre = WorldMapScene::mapAreaCentre();
  const engine::Point target =
      clampSettled(m_map->getPosition() + engine::Point(centre.x - measured.x, centre.y - measured.y), 1.5f);
  // Moving and scaling run side by side for the same time. After the scaling the dungeon is
  // opened, and then the list's offset is set, since the list is looked up in the scene.
  m_map->runAction(engine::MoveTo::create(duration, target));
  m_map->runAction(engine::Sequence::create({
      engine::ScaleTo::create(duration, 1.5f),
      engine::CallFuncN::create(this, callfuncN_selector(MapLayer::switchToDungeon)),
      engine::CallFunc::create([handle = engine::NodeHandle<MapLayer>(this)] {
        // The handle gives null if the layer has gone by then, for instance because opening the
        // dungeon replaced it.
        if (MapLayer* self = handle.get()) self->setStageTableViewOffset();
      }),
  }));
}

void MapLayer::switchToDungeon(engine::Node*) {
  DungeonFlag* flag = m_zoomTarget;
  if (!flag) return;
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  const int id = flag->getDungeonId();
  // Difficulties 1 and 2 open the prize panel for the dungeon's first stage and leave the scene's
  // state alone; difficulty 0 opens the dungeon in the scene.
  if (flag->getDifficulty() == 1 || flag->getDifficulty() == 2) {
    const auto* row = findRow(GameTables::current().dungeons, id);
    const int stage = row ? row->Stages[0] : -1;
    Global* global = Global::sharedGlobal();
    global->m_nCurDungeonId = id;
    global->m_nCurStageId = stage;
    if (engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene())
      if (StageEssencePrizeLayer* panel = StageEssencePrizeLayer::create(id, stage)) scene->addChild(panel);
    return;
  }
  if (WorldMapScene* scene = worldMap(this)) {
    // The dungeon is set before the state, so the scene already knows which one to open when its
    // state changes.
    scene->setCurrentDungeon(id);
    scene->setCurrentState(WorldMapScene::kDungeonOpen);
  }
}

// Opens a dungeon without animation; nothing happens when it has no flag at the difficulty shown.
void MapLayer::zoomInDungeon(int dungeonId) {
  for (DungeonFlag* flag : m_flags) {
    if (flag->getDungeonId() == dungeonId) {
      zoomIn(flag, 0);
      return;
    }
  }
}

void MapLayer::zoomOut() {
  if (!m_map) return;
  // While a guide is running the map jumps back at once and its flags are rebuilt, which also
  // calls mapGuideHook for the next step. Otherwise it glides back behind a blocker.
  if (areaLinks().guide()->getCurGuideType() != -1) {
    m_map->setPosition(m_OldPosition);
    m_map->setScale(1);
    WorldMapScene* scene = worldMap(this);
    updateFlags(scene ? scene->getCurrentDifficulty() : dezi::lastDifficulty);
    return;
  }
  BlockingLayerHelper::addTemporaryBlockingLayer();
  m_map->runAction(engine::MoveTo::create(0.2f, m_OldPosition));
  m_map->runAction(engine::Sequence::create({
      engine::ScaleTo::create(0.2f, 1),
      engine::CallFunc::create([] { BlockingLayerHelper().removeTemporaryBlockingLayer(); }),
  }));
}

// Repeated calls with the same value change nothing, so at most one blocker exists. It uses the
// flag menu's priority.
void MapLayer::freezeMap(bool frozen) {
  if (frozen && !m_freeze) {
    m_freeze = BlockingLayer::create(kFlagMenuPriority, nullptr);
    addChild(m_freeze, 1);
  } else if (!frozen && m_freeze) {
    m_freeze->removeFromParent();
    m_freeze = nullptr;
  }
}

void MapLayer::setStageTableViewOffset() {
  // No stored offset means that the list keeps its own position. Each lookup after this may find
  // nothing, and then the call has no effect.
  if (dezi::isNoPosition(dezi::lastStageOffset)) return;
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  engine::Node* list = scene ? scene->getChildByTag(WorldMapScene::kStageListTag) : nullptr;
  engine::Node* panel = list ? list->getChildByTag(StageLayer::kPanelTag) : nullptr;
  auto* table = panel ? dynamic_cast<engine::TableView*>(panel->getChildByTag(StageLayer::kTableTag)) : nullptr;
  if (table) table->setContentOffset(dezi::lastStageOffset, false);
}

void MapLayer::updateAllStarAwardNotice() {
  // Flags are built for one difficulty at a time, so the first speaks for all; the cues belong to
  // difficulty 0.
  if (!m_firstFlag || m_firstFlag->getDifficulty() != 0) return;
  for (DungeonFlag* flag : m_flags) {
    // The old mark is removed first, so refreshing again does not pile marks up on a flag.
    if (engine::Node* old = flag->getChildByTag(kCueMarkTag)) old->removeFromParent();
    gameCues().RefreshCueUI(flag, 1, 0, flag->getDungeonId(), 0.85f);
  }
}

int MapLayer::getDungeonCount() const {
  if (!m_map) return 0;
  // Counts the flags found in menus on the map itself, not m_flags; 0 before the map has been
  // built.
  int count = 0;
  for (engine::Node* child : m_map->getChildren())
    if (dynamic_cast<engine::Menu*>(child))
      for (engine::Node* item : child->getChildren())
        if (dynamic_cast<DungeonFlag*>(item)) ++count;
  return count;
}

int MapLayer::getStageCount() { return openStageCount(dezi::lastDungeon); }
