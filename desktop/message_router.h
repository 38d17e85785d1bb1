#pragma once

#include <QStringList>

namespace desktop {

// Every message of the toolkit's goes through one handler, in front of the
// toolkit's own, which decides what the player sees (toolkit_messages.h):
// the screen-reader bridge's complaints are left out unless QT_LOGGING_RULES
// turns "qt.accessibility.atspi.warning" on; while the toolkit starts, what it
// says is kept for the line that would tell why it gave up
// (exitCleanlyWhenToolkitCannotStart); once it runs, a display that went
// away ends the game (endCleanlyWhenDisplayIsLost). Call first in main; the
// calls that change what it decides make sure it is there too, so no order of
// them loses a message.
void routeToolkitMessages();

// While the toolkit starts: its messages are kept, and when it gives up,
// `givesUp` is called with what it said, the last words last. It must not return.
using OnGivingUp = void (*)(const QStringList& said);
void keepStartMessages(OnGivingUp givesUp);

// The toolkit started: what it said that the player must see is passed on,
// the rest of it forgotten. From now on, `displayLost` is called, and must not
// return, when the display goes away.
using OnDisplayLost = void (*)();
void passStartMessagesOn(OnDisplayLost displayLost);

}  // namespace desktop
