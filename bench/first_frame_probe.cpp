// Measures two windowed programs from the outside, on the X server named by
// DISPLAY: the time from starting the process to its first complete frame, and
// its memory at that moment.
//
// "Complete" means every pixel of the program's top-level window equals the
// window's settled picture. That picture is taken once per program before the
// timed runs: the program is started and its window read until it has not
// changed for a second. A timed run then polls the window (found by its
// _NET_WM_PID) until its pixels equal that picture; the process is never told
// it is being measured.
//
// Usage: first-frame-probe [--runs N] [--table FILE] NAME=PROGRAM NAME=PROGRAM
// The runs alternate between the two programs; the first one is compared with
// the second, which is the baseline.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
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

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto givingUpAfter = 30s;
constexpr auto settledAfter = 1s;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> own(T* reply) {
    return Reply<T>(reply, &std::free);
}

struct Picture {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::uint8_t> pixels;
    bool operator==(const Picture&) const = default;

    bool isPlain() const {
        for (std::size_t i = 4; i + 4 <= pixels.size(); i += 4) {
            if (std::memcmp(&pixels[i], pixels.data(), 3) != 0) {
                return false;
            }
        }
        return true;
    }
};

class Display {
  public:
    Display() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) {
            throw std::runtime_error("cannot connect to the X server named by DISPLAY");
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const char name[] = "_NET_WM_PID";
        auto atom = own(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr));
        if (!atom) {
            throw std::runtime_error("cannot look up _NET_WM_PID");
        }
        pidAtom_ = atom->atom;
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The viewable top-level window of process pid, or 0 while there is none.
    xcb_window_t windowOf(pid_t pid) {
        auto tree =
            own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
        if (!tree) {
            return 0;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        std::vector<xcb_get_window_attributes_cookie_t> attributes;
        std::vector<xcb_get_property_cookie_t> pids;
        for (int i = 0; i < count; ++i) {
            attributes.push_back(xcb_get_window_attributes(connection_, children[i]));
            pids.push_back(
                xcb_get_property(connection_, 0, children[i], pidAtom_, XCB_ATOM_CARDINAL, 0, 1));
        }
        xcb_window_t found = 0;
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            auto a = own(xcb_get_window_attributes_reply(connection_, attributes[i], nullptr));
            auto p = own(xcb_get_property_reply(connection_, pids[i], nullptr));
            if (a && p && a->map_state == XCB_MAP_STATE_VIEWABLE &&
                xcb_get_property_value_length(p.get()) == 4 &&
                *static_cast<const std::uint32_t*>(xcb_get_property_value(p.get())) ==
                    static_cast<std::uint32_t>(pid)) {
                found = children[i];
            }
        }
        return found;
    }

    // The window's pixels as the X server holds them now; with a row given,
    // only that row of them.
    std::optional<Picture> read(xcb_window_t window, std::optional<std::uint16_t> row = {}) {
        auto geometry = own(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        if (!geometry || geometry->width == 0 || geometry->height == 0 ||
            (row && *row >= geometry->height)) {
            return std::nullopt;
        }
        const auto top = static_cast<std::int16_t>(row.value_or(0));
        const std::uint16_t height = row ? 1 : geometry->height;
        auto image =
            own(xcb_get_image_reply(connection_,
                                    xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                                                  top, geometry->width, height, ~0u),
                                    nullptr));
        if (!image) {
            return std::nullopt;
        }
        const std::uint8_t* data = xcb_get_image_data(image.get());
        const auto length = static_cast<std::size_t>(xcb_get_image_data_length(image.get()));
        return Picture{geometry->width, height, {data, data + length}};
    }

  private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = 0;
};

struct Program {
    std::string name;
    std::string path;
    Picture settled;
    std::uint16_t middleRow = 0;
    Picture settledMiddle;
    std::vector<double> startMs, cpuMs, rssKiB, pssKiB;
};

// A started program, ended when this goes.
class Process {
  public:
    explicit Process(const std::string& path) : started_(Clock::now()) {
        pid_ = fork();
        if (pid_ < 0) {
            throw std::runtime_error("fork failed");
        }
        if (pid_ == 0) {
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            std::perror(path.c_str());
            _exit(127);
        }
    }
    ~Process() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    double millisecondsSinceStart(Clock::time_point t) const {
        return std::chrono::duration<double, std::milli>(t - started_).count();
    }
    Clock::duration age() const { return Clock::now() - started_; }
    void checkAlive() const {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            throw std::runtime_error("the program ended before showing its window");
        }
        if (age() > givingUpAfter) {
            throw std::runtime_error("no complete frame within 30 seconds");
        }
    }

  private:
    pid_t pid_ = -1;
    Clock::time_point started_;
};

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

Picture settledPicture(Display& display, const Program& program) {
    Process process(program.path);
    std::optional<Picture> last;
    auto unchangedSince = Clock::now();
    for (;;) {
        process.checkAlive();
        std::this_thread::sleep_for(20ms);
        const xcb_window_t window = display.windowOf(process.pid());
        std::optional<Picture> now = window != 0 ? display.read(window) : std::nullopt;
        if (!now || now != last) {
            last = std::move(now);
            unchangedSince = Clock::now();
        } else if (Clock::now() - unchangedSince >= settledAfter) {
            if (last->isPlain()) {
                throw std::runtime_error(program.name + " shows a window of one colour only");
            }
            return *last;
        }
    }
}

void timeOneStart(Display& display, Program& program) {
    Process process(program.path);
    xcb_window_t window = 0;
    for (;;) {
        process.checkAlive();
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

}  // namespace

int main(int argc, char* argv[]) {
    int runs = 20;
    std::string tablePath;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::stoi(argv[++i]);
        } else if (arg == "--table" && i + 1 < argc) {
            tablePath = argv[++i];
        } else if (const auto eq = arg.find('='); eq != std::string::npos) {
            programs.push_back({arg.substr(0, eq), arg.substr(eq + 1), {}, 0, {}, {}, {}, {}, {}});
        } else {
            std::cerr << "usage: first-frame-probe [--runs N] [--table FILE] NAME=PROGRAM "
                         "NAME=PROGRAM\n";
            return 2;
        }
    }
    if (programs.size() != 2 || runs < 1) {
        std::cerr << "first-frame-probe: give two programs and at least one run\n";
        return 2;
    }
    try {
        Display display;
        for (Program& program : programs) {
            program.settled = settledPicture(display, program);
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

    const Program& game = programs[0];
    const Program& base = programs[1];
    std::ostringstream table;
    table << "| Measure (median of " << runs << " alternating runs) | " << game.name << " | "
          << base.name << " | ratio | goal | met |\n"
          << "|---|---|---|---|---|---|\n"
          << row("start-up to first complete frame", bench::median(game.startMs),
                 bench::median(base.startMs), "ms", 1.0, 1, 1.10)
          << row("processor time to that frame, all threads", bench::median(game.cpuMs),
                 bench::median(base.cpuMs), "ms", 1.0, 1, 1.10)
          << row("resident memory (VmRSS) at that frame", bench::median(game.rssKiB),
                 bench::median(base.rssKiB), "MiB", 1024.0, 1, 1.10)
          << row("proportional memory (PSS) at that frame", bench::median(game.pssKiB),
                 bench::median(base.pssKiB), "MiB", 1024.0, 1, 1.15);
    for (const Program& p : programs) {
        table << "\n"
              << p.name << " start-up, ms, fastest / slowest: "
              << bench::fixed(bench::percentile(p.startMs, 0.0), 1) << " / "
              << bench::fixed(bench::percentile(p.startMs, 1.0), 1) << "\n";
    }
    bench::publish(table.str(), tablePath);
    return 0;
}
