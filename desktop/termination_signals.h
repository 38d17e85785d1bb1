#pragma once

namespace desktop {

// A logout (SIGHUP), a polite kill (SIGTERM) or Ctrl+C in a terminal
// (SIGINT) ends the game as closing it does, at once and cleanly: the event
// loop ends and main returns 0. Install before the application starts; a
// signal that comes before the event loop runs is acted on as soon as it runs.
void endCleanlyOnTerminationSignals();

// Call once the application exists: watches for the signals kept above.
void quitApplicationOnTerminationSignals();

// Once the event loop has ended, the toolkit's teardown can wait for ever on
// Wayland (seen with Qt 6.8 and 6.11: the main thread joins the display's
// event thread, stopped in the middle of a read the main thread began). The
// game has nothing left to save by then: unless teardownFinished is called
// within the seconds given, the program leaves with the status (SIGALRM).
void startTeardownDeadline(unsigned seconds, int status);
// The toolkit is down: what follows (a sanitizer's leak check) may take its time.
void teardownFinished();

}  // namespace desktop
