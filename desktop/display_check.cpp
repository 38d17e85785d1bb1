#include "display_check.h"

#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace desktop {
namespace {

QtMessageHandler previousHandler = nullptr;
void (*cleanUpBeforeLeaving)() = nullptr;
// Set by the first thread that sees the display go; the toolkit's event
// thread and its main thread may both see it at the same moment.
std::atomic_flag displayLossBeingHandled;

bool noDisplayNamed() {
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
           qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

[[noreturn]] void leaveWithoutDisplay() {
    std::fputs("knights-tour: cannot open a display; start the game from a graphical desktop.\n",
               stderr);
    std::exit(1);
}

void passOn(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (previousHandler != nullptr) {
        previousHandler(type, context, text);
    }
}

void fatalMeansNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        leaveWithoutDisplay();
    }
    if (type == QtInfoMsg || type == QtWarningMsg || type == QtCriticalMsg) {
        return;  // the toolkit explains its failed attempts; the one line above is ours
    }
    passOn(type, context, text);
}

// What the X11 and Wayland platforms say, in Qt 6.4 to 6.8, just before they
// end the process because their connection broke.
bool saysDisplayConnectionBroke(const QString& text) {
    return text.startsWith(QLatin1String("The X11 connection broke")) ||
           text.startsWith(QLatin1String("The Wayland connection broke")) ||
           text.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

// Wayland may be asked to reconnect to a restarted compositor instead.
bool waylandReconnects(const QString& text) {
    return text.startsWith(QLatin1String("The Wayland connection broke.")) &&
           qEnvironmentVariableIsSet("QT_WAYLAND_RECONNECT");
}

void displayLossEndsTheGame(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
    if (type == QtWarningMsg && saysDisplayConnectionBroke(text) && !waylandReconnects(text)) {
        if (displayLossBeingHandled.test_and_set()) {
            for (;;) {
                ::pause();  // until the first thread has ended the process
            }
        }
        static const char line[] = "knights-tour: the display has gone away; the game ends.\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, sizeof line - 1);
        if (cleanUpBeforeLeaving != nullptr) {
            cleanUpBeforeLeaving();
        }
        // Not exit(): the toolkit's objects are still alive on the stack and
        // in other threads, and tearing down its globals under them can crash.
        ::_exit(1);
    }
    passOn(type, context, text);
}

}  // namespace

void exitCleanlyWithoutDisplay() {
    if (noDisplayNamed()) {
        leaveWithoutDisplay();
    }
    previousHandler = qInstallMessageHandler(fatalMeansNoDisplay);
}

void endCleanlyWhenDisplayIsLost(void (*cleanUp)()) {
    cleanUpBeforeLeaving = cleanUp;
    qInstallMessageHandler(displayLossEndsTheGame);
}

}  // namespace desktop
