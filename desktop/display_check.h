#pragma once

namespace desktop {

// Where the toolkit cannot start, it would abort. Call before the application
// is built. With no display named, or should the toolkit give up while the
// application is built (the display cannot be reached, its platform plugin
// cannot load), say so in one line, with the toolkit's own words if any, and
// leave with status 1 at once. Its messages while it starts go to that line;
// those that are not about its attempts to start reach the player anyway once
// it has started (message_router.h).
void exitCleanlyWhenToolkitCannotStart();

// Once the application is built, its messages show as usual again. When the
// display goes away mid-game, say so in one line, not in the toolkit's words,
// and leave with status 1, once, by whichever of its threads notices first.
// Nothing needs cleaning up: the kernel lets the one-game lock go.
void endCleanlyWhenDisplayIsLost();

}  // namespace desktop
