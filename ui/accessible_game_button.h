#pragma once

class QAccessibleInterface;
class QObject;

namespace ui {

// The accessible interface the game gives its own widgets, or null for any
// other object, which the toolkit's own interfaces serve: the board's, a
// group of its squares (accessible_board.h), and each button's (the squares
// and Reset). A button's is the toolkit's push button that also reads as
// unavailable while a dialog blocks the button's window: the toolkit's own
// one would offer, and draw, a press the window then refuses. Made only once
// a screen reader asks, a button's also has the button announce when a dialog
// blocks or frees it and, for a square, lets the reading cursor's keys reach
// it, so that without a screen reader no button pays for either.
QAccessibleInterface* accessibleGameWidget(QObject* object);

// Has the toolkit ask accessibleGameWidget for every object's interface first.
// Safe to call more than once; call it before the first button is asked for
// its interface.
void useAccessibleGameButtons();

}  // namespace ui
