// The campaign's screens, added to a navigator: the world map, the tower,
// the world boss and the trial hub; and the world map's link (AreaLinks.h). Called once at start-up on the game
// thread (and by tests on a navigator they built); the factories hold
// nothing and live as long as the navigator.
#pragma once

class Navigator;

void registerCampaignArea(Navigator& nav);
