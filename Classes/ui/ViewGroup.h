// A node that shows a rich text as a row of child nodes, one per piece of
// the text (labels, pictures, emotes, battle-video links), made by its own
// StringUnit. Children keep the order they were added in: each is added with
// the number of children before it as its z order. Subclasses place the
// children (updateLayout).
//
// Game thread only. The group owns (retains) its children like any node and
// owns its tokenizer, whose open colour spans and font definition carry over
// from one added text to the next.
#pragma once

#include <string>

#include "StringUnit.h"
#include "base/Geometry.h"
#include "node/Node.h"
#include "text/Label.h"

class ViewGroup : public engine::Node {
public:
  bool init() override;

  using engine::Node::addChild;
  void addChild(engine::Node* child) override;

  // Sets the tokenizer's font definition, then adds a child for every piece
  // of `text` that yields a node.
  void addString(const std::string& text, const engine::FontDefinition& def);
  // The same in that font, size and fill colour, centred, top aligned, no
  // text box, outline on in (1, 1, 1) and width 3.
  void addString(const std::string& text, const std::string& fontFile, float fontSize, const engine::Color3B& fill);
  // The same with the dictionary text of that id (empty when the
  // dictionary has none).
  void addString(int dictionaryId, const engine::FontDefinition& def);
  // Removes every child, then addString.
  void ResetString(const std::string& text, const engine::FontDefinition& def);

  // The group's box on the screen: its origin in world coordinates, its
  // content size scaled by the X and Y scales of it and its ancestors.
  engine::Rect getViewRect() const;

  virtual void updateLayout() = 0;

  StringUnit m_stringUnit;
};
