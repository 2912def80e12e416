/*
 * Shows a scrolling list of VIP level descriptions, one row for each level that
 * `vip::couponLevels` gives for the hero's level at creation. The table calls back for a row's
 * height and for its cell, and both answers come from `buildRow`, which lays out the text and
 * reports the height it took. Heights are kept by level in a static map shared by all these
 * layers.
 */
#include "ShopCouponLayer.h"

#include <string>

#include "CGamePlay.h"
#include "GameTables.h"
#include "ShopTables.h"
#include "StringUtil.h"
#include "VipRules.h"
#include "VisualHelpers.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr float kLineGap = 10;
constexpr float kRowPadding = 6;
constexpr int kBackgroundTag = 1;

}  // namespace

// Keyed by level, not by row index, so an entry still fits when another hero level gives another
// list.
std::map<int, float> ShopCouponLayer::s_mCellHeight;

ShopCouponLayer* ShopCouponLayer::createWithSize(const engine::Size& size) {
  return engine::createAutoreleasedWith<ShopCouponLayer>([&](ShopCouponLayer* l) { return l->initWithSize(size); });
}

bool ShopCouponLayer::initWithSize(const engine::Size& size) {
  if (!engine::Layer::init()) return false;
  setContentSize(size);
  // Filled before the table is made, since the table asks this layer for its row count and sizes.
  m_levels = vip::couponLevels(static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().vip()));
  m_pTable = engine::TableView::create(this, size);
  if (!m_pTable) return false;
  m_pTable->setDirection(engine::kScrollViewDirectionVertical);
  m_pTable->setVerticalFillOrder(engine::kTableViewFillTopDown);
  m_pTable->setDelegate(this);
  addChild(m_pTable);
  m_pTable->reloadData();
  return true;
}

unsigned int ShopCouponLayer::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned int>(m_levels.size());
}

engine::Size ShopCouponLayer::tableCellSizeForIndex(engine::TableView*, unsigned int idx) {
  const float width = getContentSize().width;
  if (idx >= m_levels.size()) return engine::Size(width, 0);
  const int level = m_levels[idx];
  auto it = s_mCellHeight.find(level);
  if (it != s_mCellHeight.end()) return engine::Size(width, it->second);
  float height = 0;
  // The height is known only once the text is wrapped, so a whole row is built just to be
  // measured.
  buildRow(level, height);
  s_mCellHeight[level] = height;
  return engine::Size(width, height);
}

engine::TableViewCell* ShopCouponLayer::tableCellAtIndex(engine::TableView*, unsigned int idx) {
  float height = 0;
  engine::TableViewCell* cell = buildRow(idx < m_levels.size() ? m_levels[idx] : 0, height);
  if (idx < m_levels.size()) s_mCellHeight[m_levels[idx]] = height;
  return cell;
}

// A level without a row in the table counts as an empty description. Two parts 24 high give 10 +
// 24 + 10 + 24 + 6, a height of 74.
engine::TableViewCell* ShopCouponLayer::buildRow(int level, float& height) {
  engine::TableViewCell* cell = engine::TableViewCell::create();
  const float width = getContentSize().width;
  const auto* row = findRow(GameTables::current().vip, level);
  const std::vector<std::string> parts = split(row ? row->Description : std::string(), '|');
  // Bottom up, from the last part to the first.
  float y = kLineGap;
  // The test comes before the decrement, so the unsigned index ends at 0 without wrapping.
  for (size_t k = parts.size(); k-- > 0;) {
    engine::LabelTTF* label =
        engine::LabelTTF::create(parts[k].c_str(), getDefaultFont(), 20, engine::Size(width - 2 * kGlobalMargin.x, 0),
                                 engine::kTextAlignmentLeft);
    label->setAnchorPoint(engine::Point(0, 0));
    label->setPosition(engine::Point(kLineGap, y));
    cell->addChild(label);
    y += label->getContentSize().height;
    // A cut line goes only between two parts, in the middle of the gap.
    if (k > 0) {
      if (engine::Scale9Sprite* cut = engine::Scale9Sprite::create("GameMainLayer/chat_cut_line.png")) {
        cut->setContentSize(engine::Size(0.9f * width, 2));
        cut->setAnchorPoint(engine::Point(0.5f, 0));
        cut->setPosition(engine::Point(width / 2, y + kLineGap / 2));
        cell->addChild(cut);
      }
      y += kLineGap;
    }
  }
  height = y + kRowPadding;
  cell->setContentSize(engine::Size(width, height));
  if (engine::Scale9Sprite* bg = engine::Scale9Sprite::create("gameShop_layer/couponCellBg.png")) {
    bg->setContentSize(engine::Size(width, height));
    bg->setPosition(engine::Point(width / 2, height / 2));
    // Added last because it needs the final height; the order -2 puts it behind the text.
    cell->addChild(bg, -2, kBackgroundTag);
  }
  return cell;
}
