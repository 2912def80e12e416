// The social screens, added to a navigator: the social screen on a list and
// the mail box. Called once at start-up on the game thread (and by tests on
// a navigator they built); the factories hold nothing and live as long as
// the navigator.
#pragma once

class Navigator;

void registerSocialArea(Navigator& nav);
