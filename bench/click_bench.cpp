// How long a click on an offered square takes to show, through the real game
// window on the platform Qt is given (xcb under Xvfb in tools/bench).
//
// Timed, per click: a mouse press and release at the square's centre, handed
// to the window as the windowing system would hand them (QTest on the
// QWindow), the engine's move, the window's update of its squares, and the
// delivery of the posted repaint: the changed squares painted into the
// window's backing store and the backing store flushed to the X server. The
// clock stops when no posted event is left; the clicked square must have been
// painted by then, or the run fails.
//
// A tour is played along a known knight's tour, moves 1 to 99; the 100th
// opens the victory dialog and is left out. Reset (untimed) starts the next.
//
// Usage: click-bench [--clicks N] [--table FILE]
#include <QApplication>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "report.h"
#include "shown_game.h"
#include "tour_solver.h"
#include "ui/graphical_button.h"
#include "ui/main_window.h"

namespace {

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

void press(QWidget* target, QWidget* window) {
    const QPoint at = target->mapTo(window, target->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

}  // namespace

int main(int argc, char* argv[]) {
    int clicks = 2000;
    std::string tablePath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--clicks" && i + 1 < argc) {
            clicks = std::stoi(argv[++i]);
        } else if (arg == "--table" && i + 1 < argc) {
            tablePath = argv[++i];
        } else {
            std::cerr << "usage: click-bench [--clicks N] [--table FILE]\n";
            return 2;
        }
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    ui::MainWindow game;
    if (!bench::showAndSettle(game)) {
        std::cerr << "click-bench: the game window was never exposed\n";
        return 1;
    }

    PaintCounter counter;
    for (int n = 1; n <= engine::squareCount; ++n) {
        game.square(n)->installEventFilter(&counter);
    }
    const std::vector<int> tour = tour_solver::findKnightsTour();
    std::vector<double> ms;
    std::vector<double> squaresPainted;
    ms.reserve(static_cast<std::size_t>(clicks));
    squaresPainted.reserve(static_cast<std::size_t>(clicks));
    while (static_cast<int>(ms.size()) < clicks) {
        for (std::size_t move = 0; move + 1 < tour.size() && static_cast<int>(ms.size()) < clicks;
             ++move) {
            ui::GraphicalButton* square = game.square(tour[move]);
            if (!square->isEnabled()) {
                std::cerr << "click-bench: square " << tour[move] << " is not offered\n";
                return 1;
            }
            const int paintsBefore = counter.paints;
            const auto start = std::chrono::steady_clock::now();
            press(square, &game);
            QCoreApplication::sendPostedEvents();
            const auto end = std::chrono::steady_clock::now();
            const bool moved = game.tour().moveCount() == static_cast<int>(move) + 1;
            if (!moved || counter.paints == paintsBefore) {
                std::cerr << "click-bench: the click on square " << tour[move]
                          << (moved ? " repainted nothing\n" : " made no move\n");
                return 1;
            }
            ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            squaresPainted.push_back(counter.paints - paintsBefore);
        }
        press(game.findChild<QWidget*>(QStringLiteral("reset")), &game);
        QCoreApplication::sendPostedEvents();
    }

    const double frameMs = 1000.0 / 60.0;
    const double med = bench::median(ms);
    const double p99 = bench::percentile(ms, 0.99);
    std::ostringstream table;
    table << "| Click on an offered square to repainted board (" << clicks
          << " clicks) | time | share of a 60 Hz frame | goal | met |\n"
          << "|---|---|---|---|---|\n"
          << "| median | " << bench::fixed(med, 3) << " ms | "
          << bench::fixed(100.0 * med / frameMs, 1) << " % | | |\n"
          << "| 99th percentile | " << bench::fixed(p99, 3) << " ms | "
          << bench::fixed(100.0 * p99 / frameMs, 1) << " % | ≤ 1.0 ms | "
          << (p99 <= 1.0 ? "yes" : "no") << " |\n"
          << "| squares painted per click, median | "
          << bench::fixed(bench::median(squaresPainted), 0) << " | | | |\n";
    bench::publish(table.str(), tablePath);
    return 0;
}
