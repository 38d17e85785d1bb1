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

int playGame(int argc, char* argv[]) {
    desktop::routeToolkitMessages();
    desktop::exitCleanlyWhenToolkitCannotStart();
    desktop::endCleanlyOnTerminationSignals();
    const desktop::DesktopBusCheck buses = desktop::DesktopBusCheck::beforeToolkitStarts();
    // Known before the toolkit starts: a second start's one window, the box
    // that refuses it, may want another window system than the game's.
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
