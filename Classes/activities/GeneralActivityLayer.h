// The activity container: a decorated frame with a row of tab buttons near
// its top-left corner and the page of the selected tab centred on it. Each
// tab id k names four dictionary texts: k the button's normal picture, k + 1
// its selected one, k + 2 its disabled one (which marks the shown tab) and
// k + 3 the layout file of its page, so the set of pages is data.
//
// The layer comes in its own scene (tag 2 there) and owns the frame, the tab
// menu and the shown page through the node tree. Game thread only.
#pragma once

#include <vector>

#include "node/Layer.h"

class ConfigurableNode;
namespace engine {
class Menu;
class Scene;
}  // namespace engine

class GeneralActivityLayer : public engine::Layer {
public:
  static constexpr int kSceneTag = 2;

  static GeneralActivityLayer* create();
  static engine::Scene* scene();

  bool init() override;
  // Shows the page of tab `index` and marks its button; nothing for the tab
  // shown or one that does not exist.
  void showContent(int index);
  void OnMenu(engine::Object* sender);

  int shownIndex() const { return m_shown; }
  engine::Node* frame() const { return m_frame; }
  engine::Menu* tabs() const { return m_menu; }
  engine::Node* page() const { return m_page; }

private:
  std::vector<int> m_tabIds{20000, 20004, 20008};
  int m_shown = -1;
  engine::Node* m_frame = nullptr;  // child
  engine::Menu* m_menu = nullptr;   // in the frame
  engine::Node* m_page = nullptr;   // in the frame, replaced by showContent
};
