// The item and shop screens, added to a navigator: equipment screens, the
// shop, the bag, the lottery, the top-up, the exchange and the
// lack-of-resource layer and dialog. Called once at start-up on the game
// thread (and by tests on a navigator they built); the factories hold
// nothing and live as long as the navigator.
#pragma once

class Navigator;

void registerItemsArea(Navigator& nav);
