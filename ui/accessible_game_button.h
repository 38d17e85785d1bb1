#pragma once

class QAccessibleInterface;
class QObject;

namespace ui {

// The accessible interface of one of the game's own buttons (the squares and
// Reset), or null for any other object. It is the toolkit's push button that
// also reads as unavailable while a dialog blocks the button's window: the
// toolkit's own one would offer, and draw, a press the window then refuses.
QAccessibleInterface* accessibleGameButton(QObject* object);

// Has the toolkit ask accessibleGameButton for every object's interface first.
// Safe to call more than once; call it before the first button is asked for
// its interface.
void useAccessibleGameButtons();

}  // namespace ui
