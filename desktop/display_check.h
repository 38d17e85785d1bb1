#pragma once

namespace desktop {

// Where the toolkit cannot start, it would abort. Call before the application
// is built, where the display is opened. Without any display named, say so in
// one line on standard error and leave with status 1. With one named, while
// the application is built: should the toolkit give up (the display cannot be
// reached, its platform plugin cannot load), say so in one line that keeps
// the toolkit's own words, and leave with status 1 at once, without the
// toolkit's clean-up. Its messages while it starts are kept for that line
// only; once it has started, they are dropped.
void exitCleanlyWhenToolkitCannotStart();

// Once the application runs, the toolkit's messages show as usual again. When
// the display goes away mid-game (the X server or the Wayland compositor
// ends), the toolkit would leave in its own words, from wherever it noticed,
// without any clean-up: instead, say so in one line, run the clean-up given
// (which must be safe from any thread: no toolkit calls) and leave with
// status 1; all of it once, by whichever of the toolkit's threads notices
// first.
void endCleanlyWhenDisplayIsLost(void (*cleanUp)());

}  // namespace desktop
