#pragma once

namespace desktop {

// Where the toolkit cannot start, it would abort. Call before the application
// is built. Without any display named, say so in one line and leave with
// status 1. With one named, should the toolkit give up while the application
// is built (the display cannot be reached, its platform plugin cannot load),
// say so in one line that keeps the toolkit's own words, and leave with
// status 1 at once. Its messages while it starts are kept for that line only.
void exitCleanlyWhenToolkitCannotStart();

// Once the application runs, the toolkit's messages show as usual again. When
// the display goes away mid-game, the toolkit would leave in its own words
// from wherever it noticed: instead, say so in one line and leave with status
// 1, once, by whichever of its threads notices first. Nothing needs cleaning
// up: the kernel lets the one-game lock go with the process.
void endCleanlyWhenDisplayIsLost();

}  // namespace desktop
