#pragma once

namespace desktop {

// A logout (SIGHUP), a polite kill (SIGTERM) or Ctrl+C in a terminal
// (SIGINT) ends the game as closing it does, at once and cleanly: the event
// loop ends, main returns 0 and the one-game lock is released. Install before
// the application starts; a signal that comes before the event loop runs is
// kept and acted on as soon as it runs.
void endCleanlyOnTerminationSignals();

// Call once the application exists: watches for the signals kept above.
void quitApplicationOnTerminationSignals();

}  // namespace desktop
