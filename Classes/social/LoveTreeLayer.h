// The love tree of a married couple, list 0 of the social screen: the tree
// (layout "socialLayer/lovetree.xml") with the gifts on its slots, the
// watering kettle, the intimacy bar and the couple's buff line, the divorce
// and the help text. The server keeps the tree; the panel mirrors its last
// reply and a pick changes the gifts locally. The rules are in
// MarriageRules.h. Owned by the social screen (a child while shown); game
// thread only; replies after the panel is gone change only the item counts.
#pragma once

#include <vector>

#include "ConfigurableDataSource.h"
#include "DataContract1.pb.h"
#include "DataContract2.pb.h"

class CCProgerssBar;
class ConfigurableNode;

class LoveTreeLayer : public DefaultConfigurableDataSource {
public:
  static constexpr int kGiftAnimationTag = 12541;
  static constexpr int kWateringAnimationTag = 7635222;
  static constexpr int kTreeTag = 1;

  static LoveTreeLayer* create();
  bool init() override;
  void onEnter() override;

  // Asks the server for the tree and refreshes from the reply.
  void refreshLoveTreeByServerData(bool flag);
  void onWater(engine::Object* sender);
  void PickLoveTreeGift(engine::Object* sender);
  void onDivorce(engine::Object* sender);
  void onDoDivorce(engine::Object* sender);
  void onInstruction(engine::Object* sender);

  ConfigurableNode* tree() const { return m_tree; }
  int intimacy() const { return m_intimacy; }
  float shownFraction() const { return m_lastFraction; }
  const std::vector<DataContract::KeyValue>& gifts() const { return m_gifts; }

private:
  void takeReply(const DataContract::LoveTreeData& data);
  void refreshIntimacy();
  void ResetIntimacyBuffInstruction(int intimacy);
  void refreshLeftCount();
  void refreshGift();
  void refreshLoveTreeCue();
  void playWatering();
  int slots() const;

  ConfigurableNode* m_tree = nullptr;
  CCProgerssBar* m_bar = nullptr;
  float m_lastFraction = 0;
  int m_intimacy = 0, m_husbandIntimacy = 0, m_wifeIntimacy = 0;
  int m_waterProgress = 0;
  std::vector<DataContract::KeyValue> m_gifts, m_previousGifts;
};
