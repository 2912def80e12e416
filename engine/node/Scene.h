// Scene: the root of a screen, as large as the window, anchored in its
// centre. A scene keeps one slot for a temporary touch-blocking layer; the
// slot retains the layer and empties itself when that layer leaves the scene.
// Game thread only.
#pragma once

#include "node/Node.h"

namespace engine {

class Layer;

class Scene : public Node {
public:
  static Scene* create();
  Scene();
  ~Scene() override;
  bool init() override;

  Layer* getTemporaryBlockingLayer() const { return m_temporaryBlocker; }
  // Only records the layer; adding it to the scene is the caller's job.
  void setTemporaryBlockingLayer(Layer* layer);

  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

private:
  Layer* m_temporaryBlocker = nullptr;
};

}  // namespace engine
