#pragma once

class QAccessibleInterface;
class QObject;

namespace ui {

// The accessible interface of one of the game's own buttons (the squares and
// Reset), or null for any other object. It is the toolkit's push button that
// also reads as unavailable while a dialog blocks the button's window: the
// toolkit's own one would offer, and draw, a press the window then refuses.
QAccessibleInterface* accessibleGameButton(QObject* object);

}  // namespace ui
