// What a player sees on top of the running scene, as the gallery of the
// screens names it (ScreenGallery.h): the screen itself, or the top-most
// panel or dialog opened over it since it came.
//
// A panel is a layer of a game class (not a menu), or a node of a game
// class put straight on the scene (a message box), that came after the
// screen (its object id is at least the screen's first new id,
// nextObjectId() when the screen came), shown, outside every scroll view (a
// list's rows are no panels), and none of the overlays every scene gets
// (notice strip, waiting indicator, status bar, ...); a panel inside
// another panel is a part of it. On a plain scene that holds its screen's
// layer under the navigator's tags, the scene's other layers are panels
// even when they came with it (a dialog the scene was made with). The
// screen is named by sceneWord().
//
// Game thread; reads the scene only.
#pragma once

#include <string>

#include "ScreenGallery.h"

namespace engine {
class Scene;
}  // namespace engine

// One word for the screen a scene shows: the scene's own game class
// ("WorldMapScene"); for a plain scene, its screen's layer (the child under
// the navigator's tags, "GameMainLayer"); for the loading scene and other
// plain scenes, their newest shown game-class child that is not one of the
// overlays ("LoginOKLayer"); else "scene".
std::string sceneWord(engine::Scene* scene);

// The id the next engine object made will have: objects made from now on
// have this id or a higher one.
unsigned int nextObjectId();

struct TopScreen {
  std::string word;  // the panel's class, or sceneWord()
  bool panel = false;
  // The screen number given (a screen), or kNoScreenNumber (a panel).
  int screen = 0;
};

// The top-most panel over the running screen made from `firstNewId` on,
// else the screen with `screenNumber` (kNoScreenNumber: one that set none
// of its own; the game's number then still names the screen before it).
TopScreen topScreen(engine::Scene* scene, unsigned int firstNewId, int screenNumber);
