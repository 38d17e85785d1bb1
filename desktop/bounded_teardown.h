#pragma once

namespace desktop {

// Once the event loop has ended, the toolkit takes its windows and its
// display connection down. On Wayland (seen with Qt 6.8 and 6.11) that can
// wait for ever: the display's event thread, stopped in the middle of a read
// the main thread began, is joined by the main thread, which will never
// finish that read. The game has nothing left to save by then, so it does
// not wait long: call startTeardownDeadline as the event loop returns; if
// teardownFinished is not called within the seconds given, the program leaves
// with the status.
void startTeardownDeadline(unsigned seconds, int status);

// The toolkit is down: whatever follows (the leak checker of a sanitizer
// build, say) may take its time.
void teardownFinished();

}  // namespace desktop
