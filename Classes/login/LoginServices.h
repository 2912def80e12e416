// The login and hub area's start-up: installs the hub and loading-screen
// services (HubService.h, LoadingScreenService.h) and registers what the
// area forgets at logout (LogoutResets.h). Safe to run more than once: each
// registration replaces the one before. Game thread, before the first
// logout.
#pragma once

void installLoginServices();
