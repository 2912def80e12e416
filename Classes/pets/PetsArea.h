// The pet screens, added to a navigator: the pet list, the lineup scene and
// layers, the sort choice and the encyclopedia. Called once at start-up on
// the game thread (and by tests on a navigator they built); the factories
// hold nothing and live as long as the navigator.
#pragma once

class Navigator;

void registerPetsArea(Navigator& nav);
