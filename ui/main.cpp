#include <QApplication>

#include "desktop/desktop_bus_check.h"
#include "desktop/display_check.h"
#include "desktop/single_instance.h"
#include "desktop/termination_signals.h"
#include "ui/already_running.h"
#include "ui/fonts.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    desktop::exitCleanlyWithoutDisplay();
    desktop::endCleanlyOnTerminationSignals();
    const desktop::DesktopBusCheck buses = desktop::DesktopBusCheck::beforeToolkitStarts();
    QApplication app(argc, argv);
    buses.afterToolkitStarted();
    desktop::endCleanlyWhenDisplayIsLost(&desktop::SingleInstance::releaseAbruptly);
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
    return QApplication::exec();
}
