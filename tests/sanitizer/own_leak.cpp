// A leak of the game's own, made from inside Qt's event loop with the main
// window up, so that the toolkit's frames stand on its stack as they do on
// every allocation the game makes. Run under the leak checker with the
// suppressions the game's tests use, it must still be reported.
#include <QApplication>
#include <QTimer>

#include "engine/tour.h"
#include "ui/main_window.h"

namespace {

engine::Tour* volatile lastTour = nullptr;

void leakOneTour() {
    lastTour = new engine::Tour;
    lastTour->click(1);
    lastTour = nullptr;  // the only pointer to it is gone
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::MainWindow window;
    window.showCentred();
    QTimer::singleShot(0, &app, [] {
        leakOneTour();
        QApplication::quit();
    });
    return QApplication::exec();
}
