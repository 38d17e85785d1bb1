#include <QApplication>

#include "desktop_bus_check.h"
#include "display_check.h"
#include "fonts.h"
#include "main_window.h"
#include "single_instance.h"
#include "termination_signals.h"

int main(int argc, char* argv[]) {
    ui::exitCleanlyWithoutDisplay();
    ui::endCleanlyOnTerminationSignals();
    const ui::DesktopBusCheck buses = ui::DesktopBusCheck::beforeToolkitStarts();
    QApplication app(argc, argv);
    buses.afterToolkitStarted();
    ui::endCleanlyWhenDisplayIsLost(&ui::SingleInstance::releaseAbruptly);
    ui::quitApplicationOnTerminationSignals();
    QApplication::setApplicationName(QStringLiteral("knights-tour"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.knightstour"));
    ui::registerFontSubstitutes();

    ui::MainWindow window;

    ui::SingleInstance instance;
    if (!instance.claim()) {
        ui::showAlreadyRunning();
        return 1;
    }
    window.showCentred();
    return QApplication::exec();
}
