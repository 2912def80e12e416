// A label that draws every character of its text as a sprite frame of a
// sprite sheet whose frames are named by single characters (the digits and
// symbols of battle and reward screens). The sprites stand side by side on
// their bottom edges, in text order; the label is as wide as they are and as
// high as the tallest.
//
// Game thread only. The label owns its sprites (its children) and, while it
// lives, keeps the sheet's frames loaded in the engine's sprite-frame cache:
// destroying it removes them again, also for other users of that sheet. A
// character the sheet has no frame for is left out.
#pragma once

#include <string>

#include "node/Node.h"

class LabelAtlas : public engine::Node {
public:
  // A new label showing `text` (autoreleased), or null when it cannot be
  // initialised.
  static LabelAtlas* create(const std::string& text, const std::string& sheetFile);
  ~LabelAtlas() override;

  using engine::Node::init;
  virtual bool init(const std::string& text, const std::string& sheetFile);

  // Replaces the sprites by those of `text`.
  void setString(const std::string& text);
  const std::string& getString() const { return m_text; }
  const std::string& getSheetFile() const { return m_sheetFile; }

private:
  std::string m_text;
  std::string m_sheetFile;  // the sprite-frame list (.plist)
};
