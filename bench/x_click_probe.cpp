// How long a click takes to show as the player feels it: from the mouse press
// reaching the X server to the last change of the window's pixels there.
//
// The probe starts the game and the bare window (with its one square, see
// bare_window.cpp) on the X server named by DISPLAY, finds each top-level
// window by its _NET_WM_PID, places them side by side and watches each with
// the Damage extension, which reports every drawing on the window. A click is
// a pointer move to the spot, then a press and a release sent together with
// the XTest extension; its time runs from just before the press is sent to
// the last Damage event of its answer. "Last" means that none follows within
// the quiet interval (20 ms unless given); the quiet interval itself is not
// counted. Before each press the pointer move is let settle the same way, so
// that nothing drawn for it is counted, and a drawing that comes late for the
// previous click shows up there instead of being taken for this one.
//
// The game is clicked along a known knight's tour, moves 1 to 99 (the 100th
// would open the victory dialog); its Reset button (untimed) starts the next
// tour. The bare window is clicked on its square. The two alternate click by
// click. Every click must draw over the spot it was given, or the run fails: a
// click that missed an offered square would draw nothing there.
//
// Usage: x-click-probe [--clicks N] [--quiet-ms Q] [--table FILE] GAME BARE-WINDOW
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/square_numbers.h"
#include "report.h"
#include "tour_solver.h"
#include "x_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using bench::own;

// Both programs have a 540 by 484 client area below their menu bar.
constexpr int clientWidth = 540;
constexpr int clientHeight = 484;
constexpr auto firstDrawingWithin = 2s;
constexpr auto windowWithin = 30s;

struct Spot {
    int x = 0;
    int y = 0;
};

// Where the game draws what the probe clicks, in its client area: the board
// frame at (104, 16), its squares 32 pixels apart from (16, 312) for the
// bottom-left one, 33 wide (ui/board_view.cpp); the Reset button at (344, 400),
// 81 by 25 (ui/main_window.cpp).
Spot gameSquareCentre(int n) {
    return {104 + 16 + 32 * engine::columnOf(n) + 16, 16 + 312 - 32 * engine::rowOf(n) + 16};
}
constexpr Spot gameResetCentre{344 + 40, 400 + 12};
// The bare window's square, 32 by 32 in the middle of its client area.
constexpr Spot bareSquareCentre{clientWidth / 2, clientHeight / 2};

// Ends the run when a measured program ended.
void checkAlive(const bench::Process& process) {
    if (process.hasEnded()) {
        throw std::runtime_error("a measured program ended");
    }
}

// What one click drew: when the press went out and the last drawing came, how
// many drawings there were, and whether one of them covered the clicked spot.
struct Answer {
    Clock::time_point pressed;
    Clock::time_point last;
    int drawings = 0;
    bool coversSpot = false;
};

class Watcher {
  public:
    Watcher(bench::Display& display, Clock::duration quiet)
        : display_(display), connection_(display.connection()), quiet_(quiet) {
        for (const char* extension : {"XTEST", "DAMAGE"}) {
            auto reply = own(xcb_query_extension_reply(
                connection_,
                xcb_query_extension(connection_, static_cast<std::uint16_t>(std::strlen(extension)),
                                    extension),
                nullptr));
            if (!reply || reply->present == 0) {
                throw std::runtime_error(std::string("the X server lacks the ") + extension +
                                         " extension");
            }
        }
        // Damage must be told its version before it takes requests.
        own(xcb_damage_query_version_reply(
            connection_,
            xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION,
                                     XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        damageEvent_ =
            xcb_get_extension_data(connection_, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;
    }

    // The program's top-level window once it is shown, watched from now on.
    xcb_window_t watch(const bench::Process& process) {
        const auto start = Clock::now();
        xcb_window_t window = 0;
        while ((window = display_.windowOf(process.pid())) == 0) {
            checkAlive(process);
            if (Clock::now() - start > windowWithin) {
                throw std::runtime_error("no window within 30 seconds");
            }
            std::this_thread::sleep_for(10ms);
        }
        xcb_damage_create(connection_, xcb_generate_id(connection_), window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        return window;
    }

    void moveWindow(xcb_window_t window, int x, int y) {
        const std::uint32_t place[] = {static_cast<std::uint32_t>(x),
                                       static_cast<std::uint32_t>(y)};
        xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
        xcb_flush(connection_);
    }

    // The spot's place on the screen: the window's origin there, and its menu
    // bar, whose height is what the window has above its client area.
    Spot onScreen(xcb_window_t window, Spot inClient) {
        auto geometry = own(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        auto origin = own(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, display_.root(), 0, 0),
            nullptr));
        if (!geometry || !origin) {
            throw std::runtime_error("a measured window went away");
        }
        const int menuBar = geometry->height - clientHeight;
        return {origin->dst_x + inClient.x, origin->dst_y + menuBar + inClient.y};
    }

    // Waits until no window has drawn for the quiet interval.
    void settle() { collect(0, {}, Clock::now()); }

    // Presses and releases the left button at the spot of the window, and
    // waits for its answer.
    Answer click(xcb_window_t window, Spot inClient) {
        const Spot spot = onScreen(window, inClient);
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, display_.root(),
                            static_cast<std::int16_t>(spot.x), static_cast<std::int16_t>(spot.y),
                            0);
        xcb_flush(connection_);
        settle();
        const auto pressed = Clock::now();
        xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            0);
        xcb_flush(connection_);
        return collect(window, inClient, pressed);
    }

  private:
    // Damage events until the quiet interval passes with none (the first
    // allowed to take longer when an answer is awaited from the window).
    Answer collect(xcb_window_t window, Spot inClient, Clock::time_point since) {
        Answer answer{since, since, 0, false};
        pollfd input{xcb_get_file_descriptor(connection_), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto got = Clock::now();
                const std::uint8_t type = event->response_type & 0x7f;
                if (type == 0) {
                    const auto code = reinterpret_cast<xcb_generic_error_t*>(event)->error_code;
                    std::free(event);
                    throw std::runtime_error("X error " + std::to_string(code));
                }
                if (type == damageEvent_) {
                    const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                    if (window == 0 || damage->drawable == window) {
                        answer.last = got;
                        ++answer.drawings;
                        const int x = inClient.x;
                        const int y = inClient.y + damage->geometry.height - clientHeight;
                        answer.coversSpot =
                            answer.coversSpot ||
                            (x >= damage->area.x && x < damage->area.x + damage->area.width &&
                             y >= damage->area.y && y < damage->area.y + damage->area.height);
                    }
                }
                std::free(event);
            }
            if (xcb_connection_has_error(connection_) != 0) {
                throw std::runtime_error("the connection to the X server broke");
            }
            const bool awaiting = window != 0 && answer.drawings == 0;
            const auto deadline = answer.last + (awaiting ? firstDrawingWithin : quiet_);
            const auto left = deadline - Clock::now();
            if (left <= 0s) {
                if (awaiting) {
                    throw std::runtime_error("a click drew nothing within 2 seconds");
                }
                return answer;
            }
            const auto leftUs = std::chrono::duration_cast<std::chrono::microseconds>(left);
            poll(&input, 1, static_cast<int>((leftUs.count() + 999) / 1000));
        }
    }

    bench::Display& display_;
    xcb_connection_t* connection_;
    Clock::duration quiet_;
    std::uint8_t damageEvent_ = 0;
};

struct Sample {
    std::vector<double> ms;
    std::vector<double> drawings;
};

void record(Sample& sample, const Answer& answer) {
    sample.ms.push_back(
        std::chrono::duration<double, std::milli>(answer.last - answer.pressed).count());
    sample.drawings.push_back(answer.drawings);
}

std::string row(const std::string& measure, double game, double base, int decimals,
                const std::string& unit, double goal) {
    const double ratio = game / base;
    std::string line = "| " + measure + " | " + bench::fixed(game, decimals) + unit + " | " +
                       bench::fixed(base, decimals) + unit + " | " + bench::fixed(ratio, 2) + " |";
    if (goal > 0) {
        line += " ≤ " + bench::fixed(goal, 2) + " | " + (ratio <= goal ? "yes" : "no") + " |";
    } else {
        line += " | |";
    }
    return line + "\n";
}

}  // namespace

int main(int argc, char* argv[]) {
    int clicks = 2000;
    int quietMs = 20;
    std::string tablePath;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--clicks" && i + 1 < argc) {
            clicks = std::stoi(argv[++i]);
        } else if (arg == "--quiet-ms" && i + 1 < argc) {
            quietMs = std::stoi(argv[++i]);
        } else if (arg == "--table" && i + 1 < argc) {
            tablePath = argv[++i];
        } else if (!arg.starts_with("--")) {
            programs.push_back(arg);
        } else {
            programs.clear();
            break;
        }
    }
    if (programs.size() != 2 || clicks < 1 || quietMs < 1) {
        std::cerr << "usage: x-click-probe [--clicks N] [--quiet-ms Q] [--table FILE] GAME "
                     "BARE-WINDOW\n";
        return 2;
    }

    Sample game, bare;
    try {
        bench::Display display;
        Watcher watcher(display, std::chrono::milliseconds(quietMs));
        // A false warning of GCC 16 at -O2 (-Wfree-nonheap-object, from inside
        // the standard allocator): it takes the freeing of this one-element
        // command list for a delete at an offset into it. The list is an
        // ordinary vector that the library allocates and frees.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
        bench::Process gameProcess({programs[0]});
#pragma GCC diagnostic pop
        bench::Process bareProcess({programs[1], "--square"});
        const xcb_window_t gameWindow = watcher.watch(gameProcess);
        const xcb_window_t bareWindow = watcher.watch(bareProcess);
        // Side by side, so that neither covers the other.
        watcher.moveWindow(gameWindow, 20, 20);
        watcher.moveWindow(bareWindow, 40 + clientWidth, 20);
        std::this_thread::sleep_for(500ms);
        watcher.settle();

        const std::vector<int> tour = tour_solver::findKnightsTour();
        const auto check = [](const Answer& answer, const char* what) {
            if (!answer.coversSpot) {
                throw std::runtime_error(std::string("a click on ") + what +
                                         " drew nothing over the spot clicked");
            }
        };
        while (static_cast<int>(game.ms.size()) < clicks) {
            for (std::size_t move = 0; move + 1 < tour.size(); ++move) {
                if (static_cast<int>(game.ms.size()) >= clicks) {
                    break;
                }
                checkAlive(gameProcess);
                checkAlive(bareProcess);
                Answer answer = watcher.click(gameWindow, gameSquareCentre(tour[move]));
                check(answer, "an offered square");
                record(game, answer);
                answer = watcher.click(bareWindow, bareSquareCentre);
                check(answer, "the bare window's square");
                record(bare, answer);
            }
            check(watcher.click(gameWindow, gameResetCentre), "Reset");
        }
    } catch (const std::exception& e) {
        std::cerr << "x-click-probe: " << e.what() << "\n";
        return 1;
    }

    std::ostringstream table;
    table << "| Click through the X server, press to the window's last Damage (" << clicks
          << " each, alternating; quiet interval " << quietMs
          << " ms not counted) | knights-tour | bare window | ratio | goal | met |\n"
          << "|---|---|---|---|---|---|\n"
          << row("median, press to last drawing", bench::median(game.ms), bench::median(bare.ms), 3,
                 " ms", 1.5)
          << row("99th percentile, press to last drawing", bench::percentile(game.ms, 0.99),
                 bench::percentile(bare.ms, 0.99), 3, " ms", 0)
          << row("drawings (Damage events) per click, median", bench::median(game.drawings),
                 bench::median(bare.drawings), 1, "", 0);
    bench::publish(table.str(), tablePath);
    return 0;
}
