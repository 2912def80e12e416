// The loaded GuideTable as the screens' guide hooks read it: one parameter
// of a guide type's row. Reads Global's table each call and keeps nothing.
// Game thread only.
#pragma once

// Parameter `number` (0-7 or 10-17) of the GuideTable row of `guideType`
// read as an integer: the row of the highest Id of that type, the one the
// guide registers. `fallback` without a table, a row or leading digits.
int guideParamInt(int guideType, int number, int fallback = -1);
