#include "display_check.h"

#include <unistd.h>

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <atomic>
#include <cstring>

#include "message_router.h"
#include "toolkit_messages.h"

namespace desktop {
namespace {

QLoggingCategory::CategoryFilter previousFilter = nullptr;
// Set by the first thread that sees the display go: the toolkit's event
// thread and its main thread may both see it at the same moment.
std::atomic_flag displayLossBeingHandled;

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
void leaveAsTheToolkitCannotStart(const QStringList& toolkitSaid) {
    QStringList said = toolkitSaid;
    for (QString& message : said) {
        message = message.simplified();
    }
    said.removeAll(QString());
    leaveWith(QStringLiteral("knights-tour: cannot start on the display named (%1): %2\n")
                  .arg(displayNamed(), said.join(QLatin1String("; ")))
                  .toLocal8Bit());
}

// Why a shared library (a platform plugin, say) did not load is said at debug
// level only: the rest of the toolkit's debug messages stay as they are.
void tellWhyLibrariesDoNotLoad(QLoggingCategory* category) {
    if (previousFilter != nullptr) {
        previousFilter(category);
    }
    if (std::strcmp(category->categoryName(), libraryLoadingCategory) == 0) {
        category->setEnabled(QtDebugMsg, true);
    }
}

// Its loader quiet again.
void toolkitStarted() {
    if (previousFilter == nullptr) {
        return;  // not started through exitCleanlyWhenToolkitCannotStart
    }
    QLoggingCategory::installFilter(previousFilter);
    previousFilter = nullptr;
}

void leaveAsTheDisplayWentAway() {
    if (displayLossBeingHandled.test_and_set()) {
        for (;;) {
            ::pause();  // until the first thread has ended the process
        }
    }
    leaveWith(QByteArrayLiteral("knights-tour: the display has gone away; the game ends.\n"));
}

}  // namespace

void exitCleanlyWhenToolkitCannotStart() {
    if (displayNamed().isEmpty()) {
        leaveWith(
            "knights-tour: cannot open a display; start the game from a graphical desktop.\n");
    }
    keepStartMessages(leaveAsTheToolkitCannotStart);
    previousFilter = QLoggingCategory::installFilter(tellWhyLibrariesDoNotLoad);
}

void endCleanlyWhenDisplayIsLost() {
    toolkitStarted();
    passStartMessagesOn(leaveAsTheDisplayWentAway);
}

}  // namespace desktop
