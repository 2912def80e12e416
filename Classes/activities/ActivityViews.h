// Small drawing and lookup helpers the activity screens share: the tinted
// snapshot behind a modal panel, a picture swapped on a sprite control, a
// label's text, the configuration integer, the hero's level, the server
// proxy and the table rows these screens read.
//
// Free functions without state. Every node they make is autoreleased and
// owned by what the caller attaches it to. Game thread only.
#pragma once

#include <ctime>
#include <string>

#include "ActivityTables.h"
#include "base/Geometry.h"

class ConfigurableNode;
class MyServerProxy;
namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace actview {

// A blurred snapshot of the running scene tinted (170, 170, 170), centred
// on the window; null without a running scene.
engine::Sprite* tintedBackdrop();
// Shows `file` on the sprite, keeping its anchor and position; with
// `keepSize` the picture is scaled to the sprite's former size. Nothing for
// a null sprite or a picture that cannot be read.
void setPicture(engine::Sprite* sprite, const std::string& file, bool keepSize);
// Sets the text of the label control `name` (a TTF or bitmap label).
void setText(ConfigurableNode* layout, const std::string& name, const std::string& text);
void setVisible(ConfigurableNode* layout, const std::string& name, bool visible);

// The integer of a configuration entry's text, 0 when there is none.
int configInt(int id);
int heroLevel();
// The game's server proxy, null while not connected.
MyServerProxy* server();

const tables::AchievementTableRecord* achievementRow(int id);
const tables::ActivityTableRecord* activityRow(int id);

// Today's weekday (0 = Sunday) in local time of the server clock.
int serverWeekday();
// Whether `weekday` is one of the ';'-separated numbers of `days`.
bool weekdayListed(const std::string& days, int weekday);

// For a panel that answers the back key itself: every keypad delegate hears
// the key, and the screens below it (the main hub's quit prompt) leave it
// alone while the running scene's temporary blocker is up. Puts that
// blocker up, unless one is already, and lifts it on the next frame.
void takeBackKeyPress();

}  // namespace actview
