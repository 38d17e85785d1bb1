// Memory over a long evening of play, through the real game window on the
// platform Qt is given (xcb under Xvfb in tools/bench --soak).
//
// After a warm-up that plays each of the phases below a few times, so that
// what the toolkit and the game fill once (font and glyph caches, the greyed
// pictures, the accessibility bridge) is filled before counting starts, it
// plays three phases of rounds and reads the memory after each round:
//   tours    a complete tour along a known knight's tour, the victory dialog,
//            its OK and Сброс;
//   dialogs  "Правила" and "О программе" clicked on the menu bar, each dialog
//            closed as its close box closes it (QWidget::close);
//   options  every option item chosen in turn.
// Each reading first lets the posted events run (a closed dialog is deleted
// then) and gives the freed memory back to the system (malloc_trim), so that
// free pages kept by the allocator do not hide what is still referenced.
// "heap" is the memory the program holds from the allocator: glibc's
// mallinfo2().uordblks, or under AddressSanitizer its own count of allocated
// bytes; "RSS" is VmRSS from /proc/self/status.
//
// The goals: within a phase the heap comes back after each round to within
// 1 KiB of where it stood when the phase began, and RSS grows by less than a
// page (4 KiB) over ten rounds (the growth over the phase, for ten rounds).
// With --check the exit status says whether they were met. Under
// AddressSanitizer RSS holds the freed blocks it keeps in quarantine, so only
// the heap is judged there.
//
// Usage: soak [--rounds N] [--warm-up N] [--table FILE] [--check]
#include <malloc.h>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "report.h"
#include "tour_solver.h"
#include "ui/fonts.h"
#include "ui/graphical_button.h"
#include "ui/main_window.h"
#include "ui/victory_dialog.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif
#ifdef SOAK_UNDER_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

#ifdef SOAK_UNDER_ASAN
constexpr bool underAsan = true;
#else
constexpr bool underAsan = false;
#endif

constexpr long heapToleranceBytes = 1024;
constexpr long pageKiB = 4;
constexpr int roundsPerRssGoal = 10;

// Fails the run with a message.
[[noreturn]] void fail(const std::string& why) {
    std::cerr << "soak: " << why << '\n';
    std::exit(1);
}

struct Reading {
    long heapBytes = 0;
    long rssKiB = 0;
};

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    fail("no VmRSS in /proc/self/status");
}

long heapInUse() {
#ifdef SOAK_UNDER_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long>(mallinfo2().uordblks);
#endif
}

// Lets everything the last action set going run out: posted events, deferred
// deletes, the X server's replies.
void settle() {
    for (int pass = 0; pass < 3; ++pass) {
        QTest::qWait(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

Reading read() {
    settle();
    malloc_trim(0);
    return {heapInUse(), residentKiB()};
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
        if (!QTest::qWaitFor([&] { return !victory->isVisible() && game_.isEnabled(); })) {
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
            settle();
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
    const char* name;
    std::function<void()> round;
    std::vector<Reading> readings;  // the first before the first round

    long worstHeapBytes() const {
        long worst = 0;
        for (const Reading& r : readings) {
            worst = std::max(worst, r.heapBytes - readings.front().heapBytes);
        }
        return worst;
    }
    double rssKiBPerTenRounds() const {
        const auto rounds = static_cast<double>(readings.size() - 1);
        return static_cast<double>(readings.back().rssKiB - readings.front().rssKiB) *
               roundsPerRssGoal / rounds;
    }
    bool heapMet() const { return worstHeapBytes() <= heapToleranceBytes; }
    bool rssMet() const { return rssKiBPerTenRounds() < static_cast<double>(pageKiB); }
};

void printReading(const char* phase, const std::string& round, const Reading& r,
                  const Reading& start) {
    std::printf("%-8s %-8s heap %9ld B (%+7ld)  RSS %7ld KiB (%+5ld)\n", phase, round.c_str(),
                r.heapBytes, r.heapBytes - start.heapBytes, r.rssKiB, r.rssKiB - start.rssKiB);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    int rounds = 30;
    int warmUp = 5;
    bool check = false;
    std::string tablePath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::stoi(argv[++i]);
        } else if (arg == "--warm-up" && i + 1 < argc) {
            warmUp = std::stoi(argv[++i]);
        } else if (arg == "--table" && i + 1 < argc) {
            tablePath = argv[++i];
        } else if (arg == "--check") {
            check = true;
        } else {
            std::cerr << "usage: soak [--rounds N] [--warm-up N] [--table FILE] [--check]\n";
            return 2;
        }
    }
    if (rounds < 1 || warmUp < 0) {
        fail("--rounds must be 1 or more, --warm-up 0 or more");
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    ui::registerFontSubstitutes();

    ui::MainWindow game;
    game.showCentred();
    if (!QTest::qWaitForWindowExposed(&game)) {
        fail("the game window was never exposed");
    }
    QTest::qWait(200);
    Player player(game);
    std::vector<Phase> phases = {
        {"tours", [&] { player.playTour(); }, {}},
        {"dialogs", [&] { player.openAndCloseDialogs(); }, {}},
        {"options", [&] { player.chooseEveryOption(); }, {}},
    };

    const Reading started = read();
    printReading("start", "", started, started);
    for (int n = 0; n < warmUp; ++n) {
        for (Phase& phase : phases) {
            phase.round();
        }
    }
    const Reading warm = read();
    printReading("warm-up", std::to_string(warmUp), warm, started);

    for (Phase& phase : phases) {
        phase.readings.push_back(read());
        for (int n = 1; n <= rounds; ++n) {
            phase.round();
            phase.readings.push_back(read());
            printReading(phase.name, std::to_string(n), phase.readings.back(),
                         phase.readings.front());
        }
    }

    std::ostringstream table;
    table << "| Memory over " << rounds << " rounds of each, after " << warmUp
          << " of each as a warm-up | heap, worst above the start | RSS growth per 10 rounds "
          << "| goal | met |\n"
          << "|---|---|---|---|---|\n";
    bool met = true;
    for (const Phase& phase : phases) {
        const bool phaseMet = phase.heapMet() && (underAsan || phase.rssMet());
        met = met && phaseMet;
        table << "| " << phase.name << " | "
              << bench::fixed(static_cast<double>(phase.worstHeapBytes()) / 1024.0, 2) << " KiB | "
              << (underAsan ? std::string("not judged under ASan")
                            : bench::fixed(phase.rssKiBPerTenRounds(), 1) + " KiB")
              << " | ≤ 1 KiB, < 4 KiB | " << (phaseMet ? "yes" : "no") << " |\n";
    }
    table << "| whole run, from start-up | "
          << bench::fixed(
                 static_cast<double>(phases.back().readings.back().heapBytes - started.heapBytes) /
                     1024.0,
                 1)
          << " KiB | " << phases.back().readings.back().rssKiB - started.rssKiB
          << " KiB in all | | |\n";
    bench::publish(table.str(), tablePath);
    if (underAsan) {
        std::cout << "Under AddressSanitizer the heap is its count of allocated bytes; RSS holds "
                     "its quarantine and is not judged.\n";
    }
    return check && !met ? 1 : 0;
}
