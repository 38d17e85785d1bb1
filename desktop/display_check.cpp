#include "display_check.h"

#include <unistd.h>

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <atomic>
#include <cstring>
#include <mutex>

namespace desktop {
namespace {

QtMessageHandler previousHandler = nullptr;
QLoggingCategory::CategoryFilter previousFilter = nullptr;
// Set by the first thread that sees the display go: the toolkit's event
// thread and its main thread may both see it at the same moment.
std::atomic_flag displayLossBeingHandled;

// What the toolkit said while it started, for the line that says why it
// could not: the last few messages, which lead to its giving up.
std::mutex startMessagesMutex;
QStringList startMessages;
constexpr qsizetype startMessagesKept = 16;

// Why a shared library (a platform plugin, say) did not load is said at
// debug level only, in this category (Qt 6.4 to 6.11): the rest of the
// toolkit's debug messages pass on.
constexpr char libraryLoading[] = "qt.core.library";

// Not exit(): the toolkit's objects may be half built or still alive, on the
// stack and in other threads, and tearing its globals down under them can crash.
[[noreturn]] void leaveWith(const QByteArray& line) {
    [[maybe_unused]] const ssize_t written =
        ::write(STDERR_FILENO, line.constData(), static_cast<std::size_t>(line.size()));
    ::_exit(1);
}

// "DISPLAY=:1, QT_QPA_PLATFORM=xcb": what the player named.
QString displayNamed() {
    QStringList named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(variable)) {
            named << QString::fromLatin1(variable) + QLatin1Char('=') +
                         qEnvironmentVariable(variable);
        }
    }
    return named.join(QLatin1String(", "));
}

// One line: ours, then the toolkit's own words as it would have printed them.
[[noreturn]] void leaveAsTheToolkitCannotStart(const QString& fatal) {
    QStringList said;
    {
        const std::lock_guard<std::mutex> lock(startMessagesMutex);
        said = startMessages;
    }
    said << fatal;
    for (QString& message : said) {
        message = message.simplified();
    }
    said.removeAll(QString());
    leaveWith(QStringLiteral("knights-tour: cannot start on the display named (%1): %2\n")
                  .arg(displayNamed(), said.join(QLatin1String("; ")))
                  .toLocal8Bit());
}

void passOn(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (previousHandler != nullptr) {
        previousHandler(type, context, text);
    }
}

void whileTheToolkitStarts(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        leaveAsTheToolkitCannotStart(qFormatLogMessage(type, context, text));
    }
    if (type == QtDebugMsg &&
        (context.category == nullptr || std::strcmp(context.category, libraryLoading) != 0)) {
        passOn(type, context, text);
        return;
    }
    // The toolkit explains its failed attempts, some of which it recovers
    // from (another platform plugin tried, say): only a failure is told.
    const std::lock_guard<std::mutex> lock(startMessagesMutex);
    startMessages << qFormatLogMessage(type, context, text);
    if (startMessages.size() > startMessagesKept) {
        startMessages.removeFirst();
    }
}

void tellWhyLibrariesDoNotLoad(QLoggingCategory* category) {
    if (previousFilter != nullptr) {
        previousFilter(category);
    }
    if (std::strcmp(category->categoryName(), libraryLoading) == 0) {
        category->setEnabled(QtDebugMsg, true);
    }
}

// Its loader quiet again, and what it said while starting forgotten.
void toolkitStarted() {
    if (previousFilter == nullptr) {
        return;  // not started through exitCleanlyWhenToolkitCannotStart
    }
    QLoggingCategory::installFilter(previousFilter);
    previousFilter = nullptr;
    const std::lock_guard<std::mutex> lock(startMessagesMutex);
    startMessages.clear();
}

// What the X11 and Wayland platforms say (Qt 6.4 to 6.11) just before they
// end the process because their connection broke; Wayland may be asked to
// reconnect to a restarted compositor instead.
bool displayConnectionBroke(const QString& text) {
    const bool reconnects = text.startsWith(QLatin1String("The Wayland connection broke.")) &&
                            qEnvironmentVariableIsSet("QT_WAYLAND_RECONNECT");
    return !reconnects &&
           (text.startsWith(QLatin1String("The X11 connection broke")) ||
            text.startsWith(QLatin1String("The Wayland connection broke")) ||
            text.startsWith(QLatin1String("The Wayland connection experienced a fatal error")));
}

void displayLossEndsTheGame(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
    if (type == QtWarningMsg && displayConnectionBroke(text)) {
        if (displayLossBeingHandled.test_and_set()) {
            for (;;) {
                ::pause();  // until the first thread has ended the process
            }
        }
        leaveWith(QByteArrayLiteral("knights-tour: the display has gone away; the game ends.\n"));
    }
    passOn(type, context, text);
}

}  // namespace

void exitCleanlyWhenToolkitCannotStart() {
    if (displayNamed().isEmpty()) {
        leaveWith(
            "knights-tour: cannot open a display; start the game from a graphical desktop.\n");
    }
    previousHandler = qInstallMessageHandler(whileTheToolkitStarts);
    previousFilter = QLoggingCategory::installFilter(tellWhyLibrariesDoNotLoad);
}

void endCleanlyWhenDisplayIsLost() {
    toolkitStarted();
    qInstallMessageHandler(displayLossEndsTheGame);
}

}  // namespace desktop
