// The hint box: a short message in a rounded box over everything on the
// running scene (z order INT_MAX, found by its tag), shown for a time that
// grows with the text, then shrunk and faded away. A held hint stays until
// the screen closes it (closeHolding), waiting out its hold time first.
// There is at most one per running scene; a new text reuses it.
//
// Game thread only. The box is a child of the running scene; its picture is
// a render texture drawn once per text (a child). Its timing runs on the
// scheduler (its per-frame update and its actions), so it stops with the
// scene. The closing actions hold the box until they have run.
#pragma once

#include <string>
#include <vector>

#include "node/Node.h"

namespace engine {
class FiniteTimeAction;
class RenderTexture;
}  // namespace engine

class HintBox : public engine::Node {
public:
  // The running scene's box carries this tag (read as 32 bits).
  static constexpr long long kTag = 0x88880100LL;
  static constexpr int kTextRed = 0;
  static constexpr int kTextGreen = 1;

  // The full form: shows `text` at `position` (world points) for
  // `duration` seconds (computed from the text when not above 0) in the
  // colour of `type`, anchored by `anchorCode` (0-8, see Layout.h). Shows
  // nothing while a lack-of-resource layer is up unless `force`, nor an
  // empty text. With `hold` the same text already up is left alone.
  // Returns the display time less 0.03 s, 0 when nothing was shown.
  static float show(const std::string& text, const engine::Point& position, float duration, int type, int anchorCode,
                    bool hold, bool force);
  static float show(const std::string& text, const engine::Point& position, int type, bool hold, bool force);
  // At the window centre.
  static float show(const std::string& text, int type, bool hold, bool force);
  static float show(const std::string& text, const engine::Point& position, bool hold, bool force);
  // Red, at the window centre: the common form.
  static float show(const std::string& text, bool hold, bool force);
  static float show(const std::string& text, int anchorCode, const engine::Point& position, int type, bool hold,
                    bool force);
  // A dictionary text, at the window centre.
  static float show(int dictionaryId, int type, bool hold, bool force);

  // The display time of a text: 1.5 s + 0.1 s per character, counting at
  // least 8 characters.
  static float durationFor(const std::string& text);

  // Closes the running scene's held box, if any.
  static void closeHolding();
  // Removes the running scene's box, if any.
  static void destroySelf();
  // The running scene's box, or null.
  static HintBox* current();

  static HintBox* create();
  ~HintBox() override;
  bool init() override;

  void onEnter() override;
  void update(float dt) override;

  virtual const std::string& getHint() const { return m_hint; }
  virtual void setHint(const std::string& hint) { m_hint = hint; }
  virtual int getType() const { return m_type; }
  virtual void setType(int type) { m_type = type; }

  // Redraws the picture of the hint.
  void refresh();
  void emerge(float duration);
  void emergeHold(float duration);
  // Starts the closing animation of a held box after its remaining hold.
  void closeTips();
  void destroy();

  void SetConAnchorPoint(int anchorCode);
  engine::Point GetConAnchorPoint() const;

  engine::RenderTexture* getRenderTexture() const { return m_texture; }
  float getRemaining() const { return m_remaining; }
  bool isClosing() const { return m_closing; }

private:
  // The entrance common to both forms, ending after the box stood for
  // `duration` less 0.5 s, then closing when `close`.
  void enter(float duration, bool close);
  void appendClosing(std::vector<engine::FiniteTimeAction*>& steps);

  std::string m_hint;
  int m_type = kTextRed;
  engine::RenderTexture* m_texture = nullptr;  // a child
  int m_anchorCode = 8;
  float m_remaining = 0;  // seconds of hold still to run
  bool m_closing = false;
};
