#include "toolkit_messages.h"

#include <cstring>
#include <initializer_list>

namespace desktop {
namespace {

bool uncategorised(const char* category) {
    return category == nullptr || std::strcmp(category, "default") == 0;
}

bool startsWithAnyOf(const QString& text, std::initializer_list<const char*> beginnings) {
    for (const char* beginning : beginnings) {
        if (text.startsWith(QLatin1String(beginning))) {
            return true;
        }
    }
    return false;
}

}  // namespace

// "QSpiApplication::keyEventError ... NoReply" when the reader takes more than
// the bridge's 100 ms to answer a key, which the bridge then delivers anyway,
// and "QSpiApplication::notifyKeyboardListenerCallback with no queued key
// called" when that late answer arrives (Qt 6.4, 6.8 and 6.11 alike). A slow
// machine with Orca running shows them now and then.
bool isScreenReaderBridgeComplaint(QtMsgType type, const char* category, const QString& text) {
    return type == QtWarningMsg && uncategorised(category) &&
           text.startsWith(QLatin1String("QSpiApplication::"));
}

// The X11 and Wayland platforms (Qt 6.4 to 6.11) end the process just after
// these; from Qt 6.8 the Wayland one also where it reads events while it
// waits for a buffer ("... broke during blocking read event"), which never
// reconnects.
bool isDisplayLoss(QtMsgType type, const QString& text, bool waylandReconnects) {
    if (type != QtWarningMsg) {
        return false;
    }
    if (waylandReconnects && text.startsWith(QLatin1String("The Wayland connection broke."))) {
        return false;
    }
    return startsWithAnyOf(text, {"The X11 connection broke", "The Wayland connection broke",
                                  "The Wayland connection experienced a fatal error"});
}

// The toolkit explains its failed attempts as it starts, some of which it
// recovers from (with QT_QPA_PLATFORM="wayland;xcb" and no compositor, say):
// those are told only if it gives up. Why a library did not load it says at
// debug level (Qt 6.4 to 6.11), for the same line. Anything else it warns of
// reaches the player either way.
StartMessage judgeStartMessage(QtMsgType type, const char* category, const QString& text) {
    if (type == QtFatalMsg) {
        return StartMessage::ToolkitGivesUp;
    }
    if (category != nullptr && std::strcmp(category, libraryLoadingCategory) == 0) {
        return StartMessage::KeepForFailure;
    }
    if (type == QtDebugMsg) {
        return StartMessage::PassOn;
    }
    const bool attempt = startsWithAnyOf(
        text, {"Could not load the Qt platform plugin", "Could not find the Qt platform plugin",
               "From 6.5.0, xcb-cursor0 or libxcb-cursor0 is needed",
               "could not connect to display", "Failed to create wl_display"});
    return attempt ? StartMessage::KeepForFailure : StartMessage::TellThePlayer;
}

}  // namespace desktop
