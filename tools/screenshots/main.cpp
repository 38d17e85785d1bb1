// Grabs the real main window at start-up and in the middle of a tour, for the
// README. Usage: screenshots <output folder>
#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "tour_solver.h"
#include "ui/graphical_button.h"
#include "ui/main_window.h"

namespace {

bool save(QWidget& window, const QString& path) {
    QApplication::processEvents();
    return window.grab().save(path);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

    ui::MainWindow window;
    window.showCentred();
    bool ok = save(window, out.filePath(QStringLiteral("start.png")));

    const auto tour = tour_solver::findKnightsTour();
    window.square(1)->click();
    for (std::size_t move = 1; move < 31; ++move) {
        window.square(tour[move])->click();
    }
    ok = save(window, out.filePath(QStringLiteral("mid-tour.png"))) && ok;
    return ok ? 0 : 1;
}
