#include <QApplication>

#include "display_check.h"
#include "fonts.h"
#include "main_window.h"
#include "single_instance.h"

int main(int argc, char* argv[]) {
    ui::exitCleanlyWithoutDisplay();
    QApplication app(argc, argv);
    ui::restoreMessageHandling();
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
