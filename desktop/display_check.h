#pragma once

namespace desktop {

// Without a display the toolkit would abort. Say so in one line on standard
// error and leave with status 1 instead; meant to wrap the application's
// construction, where the display is opened.
void exitCleanlyWithoutDisplay();

// Once the application runs, the toolkit's messages show as usual again. When
// the display goes away mid-game (the X server or the Wayland compositor
// ends), the toolkit would leave in its own words, from wherever it noticed,
// without any clean-up: instead, say so in one line, run the clean-up given
// (which must be safe from any thread: no toolkit calls) and leave with
// status 1; all of it once, by whichever of the toolkit's threads notices
// first.
void endCleanlyWhenDisplayIsLost(void (*cleanUp)());

}  // namespace desktop
