// Memory over a long evening of play, through the real game window on the
// platform Qt is given (xcb under Xvfb in tools/bench --soak).
//
// After a warm-up that plays each of the phases below a few times, so that
// what the toolkit and the game fill once (font and glyph caches, the greyed
// pictures, the victory dialog made at the first whole tour) is filled before
// counting starts, it
// plays three phases of rounds and reads the memory after each round:
//   tours    a complete tour along a known knight's tour, the victory dialog,
//            its OK and Сброс;
//   dialogs  "Правила" and "О программе" clicked on the menu bar, each dialog
//            closed as its close box closes it (QWidget::close);
//   options  every option item chosen in turn.
// The memory is read as bench/memory_reading.h says, and held to its goals:
// the heap comes back after each round to within 1 KiB of where it stood
// before it, and RSS grows by less than a page (4 KiB) over ten rounds. With
// --check the run fails when a phase's heap misses its goal or its RSS grows
// by more than a page over ten rounds.
//
// Usage: soak [--rounds N] [--warm-up N] [--table FILE] [--check]
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "memory_reading.h"
#include "report.h"
#include "shown_game.h"
#include "tour_solver.h"
#include "ui/graphical_button.h"
#include "ui/main_window.h"
#include "ui/victory_dialog.h"

namespace {

// Fails the run with a message.
[[noreturn]] void fail(const std::string& why) {
    std::cerr << "soak: " << why << '\n';
    std::exit(1);
}

// A left click at the middle of a widget, handed to its window as the
// windowing system hands it.
void click(QWidget* target, QRect area) {
    QWidget* window = target->window();
    const QPoint at = target->mapTo(window, area.center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

void click(QWidget* target) {
    click(target, target->rect());
}

template <typename T>
T* named(QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (found == nullptr) {
        fail(std::string("no ") + name);
    }
    return found;
}

class Player {
  public:
    explicit Player(ui::MainWindow& game) : game_(game), tour_(tour_solver::findKnightsTour()) {}

    // A whole tour, the victory dialog's OK, then Сброс.
    void playTour() {
        for (int square : tour_) {
            ui::GraphicalButton* button = game_.square(square);
            if (!button->isEnabled()) {
                fail("square " + std::to_string(square) + " is not offered");
            }
            click(button);
        }
        ui::VictoryDialog* victory = game_.victoryDialog();
        if (victory == nullptr || !QTest::qWaitForWindowExposed(victory)) {
            fail("no victory dialog after a whole tour");
        }
        click(named<QWidget>(victory, "ok"));
        if (!QTest::qWaitFor([&] {
                return !victory->isVisible() && QApplication::activeModalWidget() == nullptr;
            })) {
            fail("OK left the victory dialog open");
        }
        click(named<QWidget>(&game_, "reset"));
        if (game_.tour().moveCount() != 1) {
            fail("Сброс did not start a new game");
        }
    }

    // "Правила", then "О программе", each opened from the menu bar and closed.
    void openAndCloseDialogs() {
        for (const auto& [command, dialogName] :
             {std::pair{"rules", "rulesDialog"}, std::pair{"about", "aboutDialog"}}) {
            QMenuBar* bar = game_.menuBar();
            click(bar, bar->actionGeometry(named<QAction>(&game_, command)));
            QWidget* dialog = game_.findChild<QWidget*>(QLatin1String(dialogName));
            if (dialog == nullptr || !QTest::qWaitForWindowExposed(dialog)) {
                fail(std::string("clicking ") + command + " showed no dialog");
            }
            if (!dialog->close()) {
                fail(std::string(dialogName) + " refused to close");
            }
            bench::settle();
            if (game_.findChild<QWidget*>(QLatin1String(dialogName)) != nullptr) {
                fail(std::string(dialogName) + " outlived its closing");
            }
        }
    }

    // Every option item once, in an order in which each can be chosen, ending
    // where it began: the wooden board, "Цвет 1" and the solid knight.
    void chooseEveryOption() {
        for (const char* name : {"format2", "format1", "colour2", "colour3", "colour4", "colour5",
                                 "colour6", "colour1", "knight2", "knight1"}) {
            auto* item = named<QAction>(&game_, name);
            if (!item->isEnabled()) {
                fail(std::string(name) + " cannot be chosen");
            }
            item->trigger();
            QCoreApplication::sendPostedEvents();
            if (!item->isChecked()) {
                fail(std::string(name) + " was not chosen");
            }
        }
    }

  private:
    ui::MainWindow& game_;
    std::vector<int> tour_;
};

struct Phase {
    std::function<void()> round;
    bench::Rounds rounds;
};

}  // namespace

int main(int argc, char* argv[]) {
    const bench::RoundOptions options = bench::parseRoundOptions(argc, argv, "soak");
    const int rounds = options.rounds;
    const int warmUp = options.warmUp;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    ui::MainWindow game;
    if (!bench::showAndSettle(game)) {
        fail("the game window was never exposed");
    }
    Player player(game);
    std::vector<Phase> phases = {
        {[&] { player.playTour(); }, {"tours", {}}},
        {[&] { player.openAndCloseDialogs(); }, {"dialogs", {}}},
        {[&] { player.chooseEveryOption(); }, {"options", {}}},
    };

    bench::Rounds whole{"whole", {}};
    whole.record(bench::readMemory());
    for (int n = 0; n < warmUp; ++n) {
        for (Phase& phase : phases) {
            phase.round();
        }
    }
    std::cout << "after a warm-up of " << warmUp << " rounds of each phase:\n";
    whole.record(bench::readMemory());

    for (Phase& phase : phases) {
        phase.rounds.reserveFor(rounds);
        phase.rounds.record(bench::readMemory());
        for (int n = 1; n <= rounds; ++n) {
            phase.round();
            phase.rounds.record(bench::readMemory());
        }
    }

    std::ostringstream table;
    table << "Memory over " << rounds << " rounds of each phase, after " << warmUp
          << " rounds of each as a warm-up\n\n"
          << bench::Rounds::tableHeader();
    bool passed = true;
    for (const Phase& phase : phases) {
        table << phase.rounds.tableRow();
        passed = passed && phase.rounds.passesCheck();
    }
    const bench::MemoryReading& started = whole.readings.front();
    const bench::MemoryReading& ended = phases.back().rounds.readings.back();
    table << "\nFrom the first frame to the end: heap "
          << bench::fixed(static_cast<double>(ended.heapBytes - started.heapBytes) / 1024.0, 1)
          << " KiB";
    if (!bench::underAsan) {
        table << ", RSS " << ended.rssKiB - started.rssKiB << " KiB";
    }
    table << ".\n";
    bench::publish(table.str(), options.tablePath);
    if (bench::underAsan) {
        std::cout << "Under AddressSanitizer the heap is its count of allocated bytes; RSS holds "
                     "its quarantine and is not judged.\n";
    }
    return options.check && !passed ? 1 : 0;
}
