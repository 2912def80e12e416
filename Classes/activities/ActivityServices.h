// The activities area's start-up: installs the achievement and activity
// services (AchievementService.h, ActivityService.h) and the cue manager
// (GameCues.h), and registers what the area forgets at logout
// (LogoutResets.h). Safe to run more than once: each registration replaces
// the one before. Game thread, before the first logout.
#pragma once

void installActivityServices();
