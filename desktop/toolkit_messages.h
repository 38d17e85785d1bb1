#pragma once

#include <QString>
#include <QtGlobal>

namespace desktop {

// What the toolkit's messages mean to the game, judged from the message
// alone: its kind, its category ("default" or none for an uncategorised one)
// and its text as the toolkit wrote it. No I/O, no environment.

// One of the screen-reader bridge's complaints that it writes without its
// category, as if it were in the category: they tell of the reader's timing,
// not of anything the player did or can mend.
bool isScreenReaderBridgeComplaint(QtMsgType type, const char* category, const QString& text);

// The platform's last words before it ends the process: the connection to
// the X server or the Wayland compositor broke. A Wayland connection that
// broke is not lost when the toolkit is to reconnect to a restarted
// compositor (QT_WAYLAND_RECONNECT), unless it broke where it cannot.
bool isDisplayLoss(QtMsgType type, const QString& text, bool waylandReconnects);

// What becomes of a message while the toolkit starts.
enum class StartMessage {
    PassOn,          // as at any time: a debug message of the toolkit's
    KeepForFailure,  // one of its attempts to start, told only if it fails
    TellThePlayer,   // told if it fails, and after it starts if it does not
    ToolkitGivesUp,  // the toolkit ends the process
};
StartMessage judgeStartMessage(QtMsgType type, const char* category, const QString& text);

// The category in which the toolkit's loader says, at debug level, why a
// library (a platform plugin, say) did not load.
inline constexpr char libraryLoadingCategory[] = "qt.core.library";

}  // namespace desktop
