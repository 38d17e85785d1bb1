#pragma once

namespace ui {

// Keeps the toolkit's screen-reader bridge off the player's terminal. Its
// complaints tell of the reader's timing and the reader's questions, not of
// anything the player did or can mend; QT_LOGGING_RULES with
// "qt.accessibility.atspi.warning=true" brings them all back.
// Call once, before the application object is made.
void quietScreenReaderBridge();

}  // namespace ui
