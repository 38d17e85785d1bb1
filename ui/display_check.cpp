/*
 * Ends the program with one line when no display is named, or when Qt reports a fatal error while
 * the message handler is installed. Install it before the application is constructed and restore
 * the earlier handler afterwards.
 */
#include "display_check.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace ui {
namespace {

QtMessageHandler previousHandler = nullptr;

bool noDisplayNamed() {
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
           qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

[[noreturn]] void leaveWithoutDisplay() {
    std::fputs("knights-tour: cannot open a display; start the game from a graphical desktop.\n",
               stderr);
    std::exit(1);
}

void fatalMeansNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt aborts once a handler returns from a fatal message, so this must exit first.
    if (type == QtFatalMsg) {
        leaveWithoutDisplay();
    }
    if (type == QtInfoMsg || type == QtWarningMsg || type == QtCriticalMsg) {
        return;  // the toolkit explains its failed attempts; the one line above is ours
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, text);
    }
}

}  // namespace

void exitCleanlyWithoutDisplay() {
    if (noDisplayNamed()) {
        leaveWithoutDisplay();
    }
    previousHandler = qInstallMessageHandler(fatalMeansNoDisplay);
}

void restoreMessageHandling() {
    // A null pointer here puts Qt's default handler back.
    qInstallMessageHandler(previousHandler);
}

}  // namespace ui
