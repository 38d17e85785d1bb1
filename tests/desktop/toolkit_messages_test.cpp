// What the toolkit's messages mean to the game, over the texts the toolkit
// really writes: each row names the Qt versions whose libraries hold it
// (Debian 12's 6.4.2, Debian 13's 6.8.2, Debian testing's 6.11.2, read from
// libQt6Core, libQt6Gui, libQt6XcbQpa and libQt6WaylandClient), with its
// arguments filled in as the toolkit fills them (as the game printed them on
// Qt 6.4 where it could be made to).
#include "desktop/toolkit_messages.h"

#include <gtest/gtest.h>

namespace {

using desktop::StartMessage;

// Qt hands a message handler this category name for messages logged without a category of their
// own, as by a plain qWarning(). A handler may also get a null pointer; a row below holds that
// case to the same answer.
constexpr const char* uncategorised = "default";
constexpr const char* bridge = "qt.accessibility.atspi";

// Rows fill this by position, so the order of the members matters. Type, category and text are the
// arguments a Qt message handler works from; the text is UTF-8 and is converted to a QString
// before it is judged.
struct Message {
    // Printed on failure and never passed to the code under test, so rows that stand for no
    // particular version hold a note in parentheses instead.
    const char* qt;  // the versions that write it
    QtMsgType type;
    // May be null, so don't stream it or build a string from it without a check.
    const char* category;
    const char* text;
};

// Type, category and text all count. The keyEventError text is a complaint as an uncategorised
// warning but not as a critical message, and an uncategorised warning from QWidget::repaint is
// none either. Matching on the text alone or the category alone would fail a row.
TEST(ToolkitMessages, TheBridgesUncategorisedComplaintsAreKnown) {
    const struct {
        Message message;
        bool complaint;
    } rows[] = {
        {{"6.4, 6.8, 6.11", QtWarningMsg, uncategorised,
          "QSpiApplication::keyEventError  \"org.freedesktop.DBus.Error.NoReply\" \"Did not "
          "receive a reply. Possible causes include: the remote application did not send a "
          "reply, the message bus security policy blocked the reply, the reply timeout expired, "
          "or the network connection was broken.\""},
         true},
        {{"6.4, 6.8, 6.11", QtWarningMsg, uncategorised,
          "QSpiApplication::notifyKeyboardListenerCallback with no queued key called"},
         true},
        // Without a category pointer at all, as a handler may be given one.
        {{"6.4, 6.8, 6.11", QtWarningMsg, nullptr,
          "QSpiApplication::notifyKeyboardListenerCallback with no queued key called"},
         true},
        // Its categorised ones are off by rule, not judged here.
        {{"6.8", QtWarningMsg, bridge,
          "Could not find accessible on path: \"/org/a11y/atspi/accessible/2\""},
         false},
        {{"6.4, 6.8, 6.11", QtWarningMsg, uncategorised,
          "QWidget::repaint: Recursive repaint detected"},
         false},
        {{"(a critical message, not a warning)", QtCriticalMsg, uncategorised,
          "QSpiApplication::keyEventError  \"org.freedesktop.DBus.Error.NoReply\""},
         false},
    };
    // The checks in this loop are EXPECT, not ASSERT, so one wrong row doesn't hide the ones after
    // it.
    for (const auto& [message, complaint] : rows) {
        EXPECT_EQ(desktop::isScreenReaderBridgeComplaint(message.type, message.category,
                                                         QString::fromUtf8(message.text)),
                  complaint)
            << message.qt << ": " << message.text;
    }
}

// The judgement takes no category, only type and text. The type matters: the X11 "connection
// broke" text is a loss as a warning and not as a debug message. A failed connection to a display
// is no loss, since there was no display yet to lose.
TEST(ToolkitMessages, TheDisplayGoneIsToldFromEachPlatformsLastWords) {
    const struct {
        Message message;
        bool lost;
        // The answer when the last argument is true. It differs from lost in one row: "The Wayland
        // connection broke. Did the Wayland compositor die?" goes from true to false. The similar
        // "broke during blocking read event" and the fatal errors stay losses, so a match on "The
        // Wayland connection broke" alone would be too wide here.
        bool lostWhenReconnecting;
    } rows[] = {
        {{"6.4, 6.8, 6.11", QtWarningMsg, uncategorised,
          "The X11 connection broke (error 1). Did the X11 server die?"},
         true,
         true},
        {{"6.4, 6.8, 6.11", QtWarningMsg, uncategorised,
          "The X11 connection broke: I/O error (code 1)"},
         true,
         true},
        {{"6.4, 6.8, 6.11", QtWarningMsg, uncategorised,
          "The Wayland connection broke. Did the Wayland compositor die?"},
         true,
         false},
        {{"6.4, 6.8, 6.11", QtWarningMsg, uncategorised,
          "The Wayland connection experienced a fatal error: Protocol error"},
         true,
         true},
        {{"6.8, 6.11", QtWarningMsg, uncategorised,
          "The Wayland connection broke during blocking read event. Did the Wayland compositor "
          "die?"},
         true,
         true},
        {{"6.8, 6.11", QtWarningMsg, uncategorised,
          "The Wayland connection experienced a fatal error during blocking read event: Broken "
          "pipe"},
         true,
         true},
        {{"6.4, 6.8, 6.11", QtWarningMsg, "qt.qpa.xcb", "could not connect to display :99"},
         false,
         false},
        {{"(a debug message)", QtDebugMsg, uncategorised,
          "The X11 connection broke (error 1). Did the X11 server die?"},
         false,
         false},
    };
    for (const auto& [message, lost, lostWhenReconnecting] : rows) {
        // Converted once, so both calls judge the same text and only the reconnect flag differs
        // between them.
        const QString text = QString::fromUtf8(message.text);
        EXPECT_EQ(desktop::isDisplayLoss(message.type, text, false), lost)
            << message.qt << ": " << message.text;
        // The label names the setting because a row is checked twice, and the failure must tell
        // which of the two answers was wrong.
        EXPECT_EQ(desktop::isDisplayLoss(message.type, text, true), lostWhenReconnecting)
            << message.qt << ", QT_WAYLAND_RECONNECT: " << message.text;
    }
}

// The category doesn't settle the outcome. Under qt.qpa.xcb, "could not connect to display :99" is
// kept for a failure, an XCB error is told, and a debug line about XInput is passed on. Nor does
// the type: the debug message about a plugin library that failed to load is kept, as it explains
// why a platform could not start.
TEST(ToolkitMessages, WhileTheToolkitStartsOnlyItsAttemptsAreKeptFromThePlayer) {
    // Short names for the four outcomes, so that a row ends in its verdict.
    const StartMessage keep = StartMessage::KeepForFailure, tell = StartMessage::TellThePlayer,
                       passOn = StartMessage::PassOn, givesUp = StartMessage::ToolkitGivesUp;
    const struct {
        Message message;
        // A message nobody foresaw belongs with TellThePlayer, as the critical row shows: keeping
        // back is for recognised attempts, so an unknown problem is not swallowed. ToolkitGivesUp
        // is expected for the fatal message that no platform plugin could be initialized.
        StartMessage judged;
    } rows[] = {
        {{"6.4, 6.8, 6.11", QtWarningMsg, "qt.qpa.plugin",
          "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."},
         keep},
        {{"6.4, 6.8, 6.11", QtWarningMsg, "qt.qpa.plugin",
          "Could not find the Qt platform plugin \"wayland\" in \"\""},
         keep},
        {{"6.8, 6.11", QtWarningMsg, "qt.qpa.plugin",
          "From 6.5.0, xcb-cursor0 or libxcb-cursor0 is needed to load the Qt xcb platform "
          "plugin."},
         keep},
        {{"6.4, 6.8, 6.11", QtWarningMsg, "qt.qpa.xcb", "could not connect to display :99"}, keep},
        {{"6.4, 6.8, 6.11", QtWarningMsg, uncategorised,
          "Failed to create wl_display (No such file or directory)"},
         keep},
        {{"6.4, 6.8, 6.11", QtDebugMsg, "qt.core.library",
          "QLibraryPrivate::loadPlugin failed on \"/usr/lib/x86_64-linux-gnu/qt6/plugins/"
          "platforms/libqxcb.so\" : \"Cannot load library "
          "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so: (libKtMissing.so.6: "
          "cannot open shared object file: No such file or directory)\""},
         keep},
        {{"6.4, 6.8, 6.11", QtFatalMsg, uncategorised,
          "This application failed to start because no Qt platform plugin could be "
          "initialized. Reinstalling the application may fix this problem.\n\nAvailable "
          "platform plugins are: wayland, xcb."},
         givesUp},
        // Told the player whether the toolkit starts or not.
        {{"6.4, 6.8, 6.11", QtWarningMsg, uncategorised,
          "QStandardPaths: wrong permissions on runtime directory /run/user/1000, 0755 instead "
          "of 0700"},
         tell},
        {{"6.4, 6.8, 6.11", QtWarningMsg, "qt.qpa.xcb",
          "QXcbConnection: XCB error: 3 (BadWindow), sequence: 181, resource id: 0, major code: "
          "3 (GetWindowAttributes), minor code: 0"},
         tell},
        {{"(any other warning)", QtCriticalMsg, uncategorised,
          "something the game did not foresee"},
         tell},
        {{"(a debug message)", QtDebugMsg, "qt.qpa.xcb", "Using XInput version 2.2"}, passOn},
    };
    for (const auto& [message, judged] : rows) {
        // The category goes in as well as the text, unlike in the display loss check. On failure
        // the row is told by its versions and its text.
        EXPECT_EQ(desktop::judgeStartMessage(message.type, message.category,
                                             QString::fromUtf8(message.text)),
                  judged)
            << message.qt << ": " << message.text;
    }
}

}  // namespace
