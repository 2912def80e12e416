// The login flow's and the hub's screens, added to a navigator: the logo,
// loading, enter-game, achievement, settings and hub screens; and the
// links of the status bar and of the new-message marks (AreaLinks.h). Called once at start-up
// on the game thread (and by tests on a navigator they built); the
// factories hold nothing and live as long as the navigator.
#pragma once

class Navigator;

void registerLoginArea(Navigator& nav);
