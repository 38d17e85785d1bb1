#include <QApplication>
#include <QLoggingCategory>

#include "desktop/desktop_bus_check.h"
#include "desktop/display_check.h"
#include "desktop/single_instance.h"
#include "desktop/termination_signals.h"
#include "ui/already_running.h"
#include "ui/fonts.h"
#include "ui/main_window.h"

namespace {

// The toolkit's screen-reader bridge complains on standard error whenever the
// screen reader asks about an object that is gone, which it does for a while
// after a dialog closes (Qt 6.8 with Orca 48: hundreds of lines "Could not
// find accessible on path" at each closing of About), and when the reader
// listens for an event the bridge does not know (Orca 48's window:destroy,
// "Subscription string not handled"). Neither is the player's business, nor
// changes what the reader says. QT_LOGGING_RULES still brings them back.
void quietScreenReaderBridge() {
    QLoggingCategory::setFilterRules(QStringLiteral("qt.accessibility.atspi.warning=false"));
}

int playGame(int argc, char* argv[]) {
    quietScreenReaderBridge();
    desktop::exitCleanlyWhenToolkitCannotStart();
    desktop::endCleanlyOnTerminationSignals();
    const desktop::DesktopBusCheck buses = desktop::DesktopBusCheck::beforeToolkitStarts();
    QApplication app(argc, argv);
    buses.giveStartedProgramsThePlayersBuses();
    desktop::endCleanlyWhenDisplayIsLost();
    desktop::quitApplicationOnTerminationSignals();
    QApplication::setApplicationName(QStringLiteral("knights-tour"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.knightstour"));
    ui::registerFontSubstitutes();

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
