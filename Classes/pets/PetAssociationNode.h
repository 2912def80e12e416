// One pet association (a team skill) drawn as a node: its name, its
// description and a row of portraits of the pet groups it joins, each lit
// when a given creature list holds the creature the node is built for and
// a pet of that group. No screen places it yet; the lineup's bonds use the
// same table rows.
//
// The node is an engine node owned by whoever adds it. Tables from
// GameTables::current(), the groups' first pet types from GameState. Game
// thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <google/protobuf/repeated_field.h>

#include "DataContract1.pb.h"
#include "node/Node.h"

namespace association {

// The horizontal offsets of n portraits, centred on the title, 120 apart.
std::vector<float> portraitOffsets(int n);
// A group's portrait is lit when the list is given, holds the creature
// `creatureId` and holds a pet whose PetTable TeamSkillId is `group`.
bool portraitLit(const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>* list, uint64_t creatureId,
                 int group);

}  // namespace association

class PetAssociationNode : public engine::Node {
public:
  static constexpr int kLitFlags = 192;   // a plain frame, no evolution count
  static constexpr int kGreyFlags = 448;  // the same, greyed
  static constexpr float kPortraitSize = 112;

  static PetAssociationNode* create(float width, int petTypeId, int touchPriority,
                                    const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>* list,
                                    uint64_t creatureId);
  ~PetAssociationNode() override;

  virtual bool init(float width, int petTypeId, int touchPriority,
                    const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>* list,
                    uint64_t creatureId);
  void onMenuEffigy(engine::Object*) {}
  // The portraits' hold tips: the pet type's name while held.
  void OnMenuEffigyEnabledTips(engine::Object* sender);
  void OnMenuEffigyCloseTips(engine::Object* sender);

  uint64_t creatureId() const { return m_uCreatureId; }
  // The portraits, in order, and which are lit (for tests).
  const std::vector<engine::Node*>& portraits() const { return m_portraits; }
  const std::vector<bool>& lit() const { return m_lit; }

private:
  uint64_t m_uCreatureId = static_cast<uint64_t>(-1);
  std::vector<engine::Node*> m_portraits;  // in the menu
  std::vector<bool> m_lit;
};
