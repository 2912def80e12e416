// The activity screens the core and the other areas open, added to a
// navigator: the task screen, the help layer, the ranking list and the
// activity windows; and the activities' links
// (AreaLinks.h: the activity type, the fight's cue, the guide, the
// achievement effect). Called once at start-up on
// the game thread (and by tests on a navigator they built); the factories
// hold nothing and live as long as the navigator.
#pragma once

class Navigator;

void registerActivitiesArea(Navigator& nav);
