// What the battle playback asks of the battle HUD: the skip request, the
// round number, where a drop flies to and the drop counters. The HUD layer
// implements it; the playback holds the HUD as a child of the battle layer
// (z-order 5000) and reaches it only through this protocol, so the driver can
// be played against a bare HUD that only writes the calls down.
//
// Game thread only; the HUD is owned by the battle layer as its child.
#pragma once

#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "base/Geometry.h"
#include "node/Layer.h"

class FightHudProtocol {
public:
  virtual ~FightHudProtocol() = default;
  // The HUD's node: added to the battle layer, shown when the opening runs.
  virtual engine::Node* hudNode() = 0;
  // Set by the HUD's skip command; the driver reads it before each action.
  virtual bool isSkipRequested() const = 0;
  // Round n (1-based) begins.
  virtual void updateRound(int round) = 0;
  // The point a dropped object flies to.
  virtual engine::Point getDropTargetPos(int objectId) = 0;
  // A drop reached the HUD.
  virtual void updateDropInfo(const DataContract::OperationResult& result) = 0;
  virtual void playDropSound() = 0;
  // The icon node of the next flying drop (the HUD cycles through nine), or
  // null when the HUD has none.
  virtual engine::Node* nextDropIcon() = 0;
};

// A HUD with nothing on it: it keeps the skip flag and writes every call
// down as a line ("round 2", "drop 5001"). The playback uses it until the real
// HUD is given to it; tests read its lines.
class BareFightHud : public engine::Layer, public FightHudProtocol {
public:
  static BareFightHud* create();
  engine::Node* hudNode() override { return this; }
  bool isSkipRequested() const override { return skipRequested; }
  void updateRound(int round) override;
  engine::Point getDropTargetPos(int objectId) override;
  void updateDropInfo(const DataContract::OperationResult& result) override;
  void playDropSound() override;
  engine::Node* nextDropIcon() override;

  bool skipRequested = false;
  std::vector<std::string> calls;
  int dropIconCounter = 0;
};
