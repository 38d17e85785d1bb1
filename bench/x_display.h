/*
 * Launches programs with fork and execv, then finds and reads their windows through XCB. The pid
 * that Process keeps is what Display::windowOf matches against each window's _NET_WM_PID; the
 * window id it returns goes to read, which gives a Picture to compare or test for plainness. A
 * window appears some time after its program starts, so callers ask windowOf again until it
 * returns something other than 0. Once Display is constructed, a failed request yields 0 or
 * nullopt instead of an exception.
 */
#pragma once

// What the probes that watch windows over X share: the programs they start,
// and a connection to the X server named by DISPLAY that finds a process's
// top-level window and reads its pixels.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// A started program (its path, then its arguments), ended when this goes.
class Process {
  public:
    using Clock = std::chrono::steady_clock;

    // The clock is read before fork, so age() and millisecondsSinceStart() include the cost of
    // starting the program.
    explicit Process(std::vector<std::string> command) : started_(Clock::now()) {
        pid_ = fork();
        if (pid_ < 0) {
            // Throwing here also keeps the destructor from running with a pid_ of -1, which kill
            // would take as every process it may signal.
            throw std::runtime_error("fork failed");
        }
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (std::string& word : command) {
                argv.push_back(word.data());
            }
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied
            // from the parent, whose pending output would otherwise appear twice.
            std::perror(argv[0]);
            _exit(127);
        }
    }
    ~Process() {
        kill(pid_, SIGTERM);
        // Blocks until the program is gone and reaps it, so that no zombie is left behind.
        waitpid(pid_, nullptr, 0);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    double millisecondsSinceStart(Clock::time_point t) const {
        return std::chrono::duration<double, std::milli>(t - started_).count();
    }
    Clock::duration age() const { return Clock::now() - started_; }
    bool hasEnded() const { return waitpid(pid_, nullptr, WNOHANG) == pid_; }

  private:
    pid_t pid_ = -1;
    Clock::time_point started_;
};

// XCB allocates replies with malloc and leaves them to the caller, hence free as the deleter. A
// null reply is held as an empty pointer, which tests false.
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

    // Takes four bytes per pixel and compares the first three of each with those of the first
    // pixel, ignoring the fourth. With 12 bytes it checks offsets 4 and 8; an empty or one-pixel
    // picture counts as plain.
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
        // xcb_connect reports failure through this check, not by returning null.
        if (xcb_connection_has_error(connection_) != 0) {
            throw std::runtime_error("cannot connect to the X server named by DISPLAY");
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const char name[] = "_NET_WM_PID";
        // The 0 asks the server to create the atom if it does not exist yet; the length leaves out
        // the terminating null.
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

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }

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
        // All requests go out before any reply is awaited, so the wait does not grow by two round
        // trips per window.
        for (int i = 0; i < count; ++i) {
            attributes.push_back(xcb_get_window_attributes(connection_, children[i]));
            pids.push_back(
                xcb_get_property(connection_, 0, children[i], pidAtom_, XCB_ATOM_CARDINAL, 0, 1));
        }
        xcb_window_t found = 0;
        // Runs on after a match, because each cookie's reply has to be collected; with several
        // matches the last one, highest in the stacking order, wins.
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            auto a = own(xcb_get_window_attributes_reply(connection_, attributes[i], nullptr));
            auto p = own(xcb_get_property_reply(connection_, pids[i], nullptr));
            // Either reply is null if the window vanished meanwhile. A window without the property
            // gives length 0, so the length test guards the read of the 32-bit value.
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
        // Rows count from 0: at a height of 484 the last one is 483.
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
        // The window may have been hidden or resized since its geometry was read, which makes the
        // image request fail.
        if (!image) {
            return std::nullopt;
        }
        const std::uint8_t* data = xcb_get_image_data(image.get());
        const auto length = static_cast<std::size_t>(xcb_get_image_data_length(image.get()));
        // Copies the pixels, since data points into the reply, which is freed on return.
        return Picture{geometry->width, height, {data, data + length}};
    }

  private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = 0;
};

}  // namespace bench
