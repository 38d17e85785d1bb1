#include <QApplication>
#include <cstdlib>

#include "desktop/desktop_bus_check.h"
#include "desktop/display_check.h"
#include "desktop/message_router.h"
#include "desktop/single_instance.h"
#include "desktop/termination_signals.h"
#include "desktop/window_system_choice.h"
#include "ui/already_running.h"
#include "ui/main_window.h"

namespace {

// The start-up, in an order each step relies on:
//  1. Before the toolkit exists, so that nothing it says or does is missed:
//     its messages routed (every later step may make one), a toolkit that
//     cannot start made a one-line exit, the termination signals kept.
//  2. The desktop's buses checked, still before the toolkit: the toolkit
//     would wait on a hung one for ever, and must be told to leave it be.
//  3. Whether a game runs already, asked (and let go at once) before the
//     toolkit starts, as the window system may differ for the refusal's box.
//  4. The toolkit, on the platform chosen; then what needs it: the mail
//     link's buses, the display's loss, the signals turned into a quit, the
//     names the desktop knows the game by (before any window exists).
//  5. The window built; only then is the lock taken for good and a second
//     game refused, so that the refusal comes last, as the game always had
//     it, and a game that loses the race shows only its box.
//  6. The window shown, the events served, the teardown bounded.
int playGame(int argc, char* argv[]) {
    desktop::routeToolkitMessages();
    desktop::exitCleanlyWhenToolkitCannotStart();
    desktop::endCleanlyOnTerminationSignals();
    const desktop::DesktopBusCheck buses = desktop::DesktopBusCheck::beforeToolkitStarts();
    const desktop::Run run = desktop::SingleInstance::anotherGameRuns()
                                 ? desktop::Run::RefusedSecondStart
                                 : desktop::Run::Game;
    int toolkitArgc = argc;
    char** toolkitArgv = desktop::argumentsWithPlatform(
        toolkitArgc, argv,
        desktop::preferredPlatform([](const char* name) { return std::getenv(name); },
                                   QT_VERSION_MAJOR, QT_VERSION_MINOR, run));
    QApplication app(toolkitArgc, toolkitArgv);
    buses.giveStartedProgramsThePlayersBuses();
    desktop::endCleanlyWhenDisplayIsLost();
    desktop::quitApplicationOnTerminationSignals();
    QApplication::setApplicationName(QStringLiteral("knights-tour"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.knightstour"));

    ui::MainWindow window;

    desktop::SingleInstance instance;
    if (!instance.claim()) {
        ui::showAlreadyRunning();
        return 1;
    }
    window.showCentred();
    const int status = QApplication::exec();
    // Taking the toolkit down takes milliseconds; far longer means it hangs.
    desktop::startTeardownDeadline(2, status);
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int status = playGame(argc, argv);
    desktop::teardownFinished();
    return status;
}
