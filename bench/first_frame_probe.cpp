// Measures two windowed programs from the outside, on the X server named by
// DISPLAY: the time from starting the process to its first complete frame, and
// its memory at that moment.
//
// "Complete" means every pixel of the program's top-level window equals the
// window's settled picture. That picture is taken once per program before the
// timed runs: the program is started and its window read until it has not
// changed for a second (--settled-ms). A timed run then polls the window (found by its
// _NET_WM_PID) until its pixels equal that picture; the process is never told
// it is being measured.
//
// Usage: first-frame-probe [--runs N] [--settled-ms S] [--table FILE] NAME=PROGRAM
//                          [NAME=PROGRAM...] NAME=PROGRAM
// --settled-ms: how long the settled picture must stay unchanged (1000 unless
// given); shorter only where the figures are not read (tools/bench --form-only).
// The runs alternate between the programs; the first one is compared with the
// last, which is the baseline. Any in between are references measured in the
// same runs, each shown against the baseline in a table of its own.
#include <sys/types.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "report.h"
#include "x_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using bench::Display;
using bench::Picture;
using bench::Process;

constexpr auto givingUpAfter = 30s;

struct Program {
    std::string name;
    std::string path;
    Picture settled;
    std::uint16_t middleRow = 0;
    Picture settledMiddle;
    std::vector<double> startMs, cpuMs, rssKiB, pssKiB;
};

// Ends the run when the program ended, or is still not complete after 30 s.
void checkAlive(const Process& process) {
    if (process.hasEnded()) {
        throw std::runtime_error("the program ended before showing its window");
    }
    if (process.age() > givingUpAfter) {
        throw std::runtime_error("no complete frame within 30 seconds");
    }
}

// A "Name:   1234 kB" line of a /proc file, in KiB.
double procKiB(pid_t pid, const char* file, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::stod(line.substr(key.size() + 1));
        }
    }
    throw std::runtime_error(std::string("no ") + key + " in /proc/<pid>/" + file);
}

// The processor time all threads of pid have run so far, in ms: unlike the
// time on the clock, it does not grow when other work shares the machine.
double cpuMilliseconds(pid_t pid) {
    double nanoseconds = 0;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream in(task.path() / "schedstat");
        double onCpu = 0;
        if (in >> onCpu) {
            nanoseconds += onCpu;
        }
    }
    return nanoseconds / 1e6;
}

Picture settledPicture(Display& display, const Program& program, Clock::duration settledAfter) {
    Process process({program.path});
    std::optional<Picture> last;
    const auto started = Clock::now();
    auto unchangedSince = started;
    for (;;) {
        checkAlive(process);
        std::this_thread::sleep_for(20ms);
        const xcb_window_t window = display.windowOf(process.pid());
        std::optional<Picture> now = window != 0 ? display.read(window) : std::nullopt;
        // A window of one colour is one not drawn yet, however long it has
        // stayed so on a busy machine; only a hang bound ends the wait.
        if (!now || now != last || now->isPlain()) {
            last = std::move(now);
            unchangedSince = Clock::now();
            if (last && last->isPlain() && Clock::now() - started > 20s) {
                throw std::runtime_error(program.name + " shows a window of one colour only");
            }
        } else if (Clock::now() - unchangedSince >= settledAfter) {
            return *last;
        }
    }
}

void timeOneStart(Display& display, Program& program) {
    Process process({program.path});
    xcb_window_t window = 0;
    for (;;) {
        checkAlive(process);
        std::this_thread::sleep_for(500us);
        if (window == 0) {
            window = display.windowOf(process.pid());
            continue;
        }
        // A row across the middle first: reading it costs the X server far
        // less than the whole window, and it is drawn in the same flush.
        const std::optional<Picture> middle = display.read(window, program.middleRow);
        if (!middle || *middle != program.settledMiddle) {
            continue;
        }
        const std::optional<Picture> now = display.read(window);
        if (now && *now == program.settled) {
            program.startMs.push_back(process.millisecondsSinceStart(Clock::now()));
            program.cpuMs.push_back(cpuMilliseconds(process.pid()));
            program.rssKiB.push_back(procKiB(process.pid(), "status", "VmRSS"));
            program.pssKiB.push_back(procKiB(process.pid(), "smaps_rollup", "Pss"));
            return;
        }
    }
}

std::string row(const std::string& measure, double game, double base, const std::string& unit,
                double divisor, int decimals, double goal) {
    const double ratio = game / base;
    return "| " + measure + " | " + bench::fixed(game / divisor, decimals) + " " + unit + " | " +
           bench::fixed(base / divisor, decimals) + " " + unit + " | " + bench::fixed(ratio, 2) +
           " | ≤ " + bench::fixed(goal, 2) + " | " + (ratio <= goal ? "yes" : "no") + " |\n";
}

std::string referenceRow(const std::string& measure, double reference, double base,
                         const std::string& unit, double divisor) {
    return "| " + measure + " | " + bench::fixed(reference / divisor, 1) + " " + unit + " | " +
           bench::fixed(base / divisor, 1) + " " + unit + " | " +
           bench::fixed(reference / base, 2) + " |\n";
}

std::string referenceTable(const Program& reference, const Program& base, int runs) {
    return "| Measure (median of the same " + std::to_string(runs) + " runs) | " + reference.name +
           " | " + base.name + " | ratio |\n|---|---|---|---|\n" +
           referenceRow("start-up to first complete frame", bench::median(reference.startMs),
                        bench::median(base.startMs), "ms", 1.0) +
           referenceRow("processor time to that frame, all threads", bench::median(reference.cpuMs),
                        bench::median(base.cpuMs), "ms", 1.0) +
           referenceRow("resident memory (VmRSS) at that frame", bench::median(reference.rssKiB),
                        bench::median(base.rssKiB), "MiB", 1024.0);
}

}  // namespace

int main(int argc, char* argv[]) {
    int runs = 20;
    int settledMs = 1000;
    std::string tablePath;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::stoi(argv[++i]);
        } else if (arg == "--settled-ms" && i + 1 < argc) {
            settledMs = std::stoi(argv[++i]);
        } else if (arg == "--table" && i + 1 < argc) {
            tablePath = argv[++i];
        } else if (const auto eq = arg.find('='); eq != std::string::npos) {
            programs.push_back({arg.substr(0, eq), arg.substr(eq + 1), {}, 0, {}, {}, {}, {}, {}});
        } else {
            std::cerr << "usage: first-frame-probe [--runs N] [--settled-ms S] [--table FILE] "
                         "NAME=PROGRAM [NAME=PROGRAM...] NAME=PROGRAM\n";
            return 2;
        }
    }
    if (programs.size() < 2 || runs < 1 || settledMs < 1) {
        std::cerr << "first-frame-probe: give at least two programs, one run and a settling time\n";
        return 2;
    }
    try {
        Display display;
        for (Program& program : programs) {
            program.settled =
                settledPicture(display, program, std::chrono::milliseconds(settledMs));
            program.middleRow = static_cast<std::uint16_t>(program.settled.height / 2);
            const std::size_t rowBytes = program.settled.pixels.size() / program.settled.height;
            const auto rowStart = program.settled.pixels.begin() +
                                  static_cast<std::ptrdiff_t>(rowBytes * program.middleRow);
            program.settledMiddle = {program.settled.width,
                                     1,
                                     {rowStart, rowStart + static_cast<std::ptrdiff_t>(rowBytes)}};
            std::cerr << program.name << ": settled window " << program.settled.width << "x"
                      << program.settled.height << "\n";
        }
        // One start each to warm the file cache, not counted.
        for (int run = -1; run < runs; ++run) {
            for (Program& program : programs) {
                timeOneStart(display, program);
                if (run < 0) {
                    program.startMs.clear();
                    program.cpuMs.clear();
                    program.rssKiB.clear();
                    program.pssKiB.clear();
                }
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "first-frame-probe: " << e.what() << "\n";
        return 1;
    }

    const Program& game = programs.front();
    const Program& base = programs.back();
    std::ostringstream table;
    table << "| Measure (median of " << runs << " alternating runs) | " << game.name << " | "
          << base.name << " | ratio | goal | met |\n"
          << "|---|---|---|---|---|---|\n"
          << row("start-up to first complete frame", bench::median(game.startMs),
                 bench::median(base.startMs), "ms", 1.0, 1, 1.05)
          << row("processor time to that frame, all threads", bench::median(game.cpuMs),
                 bench::median(base.cpuMs), "ms", 1.0, 1, 1.05)
          << row("resident memory (VmRSS) at that frame", bench::median(game.rssKiB),
                 bench::median(base.rssKiB), "MiB", 1024.0, 1, 1.05)
          << row("proportional memory (PSS) at that frame", bench::median(game.pssKiB),
                 bench::median(base.pssKiB), "MiB", 1024.0, 1, 1.15);
    for (auto reference = programs.begin() + 1; reference + 1 != programs.end(); ++reference) {
        table << "\n" << referenceTable(*reference, base, runs);
    }
    for (const Program& p : programs) {
        table << "\n"
              << p.name << " start-up, ms, fastest / slowest: "
              << bench::fixed(bench::percentile(p.startMs, 0.0), 1) << " / "
              << bench::fixed(bench::percentile(p.startMs, 1.0), 1) << "\n";
    }
    bench::publish(table.str(), tablePath);
    return 0;
}
