#pragma once

namespace desktop {

// A logout (SIGHUP), a polite kill (SIGTERM) or Ctrl+C (SIGINT) ends the game
// as closing it does, at once and cleanly. Install before the application
// starts: a signal that comes before the event loop runs is acted on then.
void endCleanlyOnTerminationSignals();

// Call once the application exists: watches for the signals kept above.
void quitApplicationOnTerminationSignals();

// After the event loop, the toolkit's teardown can wait for ever on Wayland
// (Qt 6.8 and 6.11 join the display's event thread, stopped in the middle of
// a read the main thread began). Nothing is left to save: unless
// teardownFinished comes within the seconds given, the program leaves with
// the status.
void startTeardownDeadline(unsigned seconds, int status);
// The toolkit is down: what follows (a sanitizer's leak check) may take its time.
void teardownFinished();

}  // namespace desktop
