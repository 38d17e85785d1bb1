// The check of the desktop's buses against peers that never get as far as
// answering: it gives up on them within its time, tells the toolkit to do
// without them, and leaves no process or descriptor of its children behind.
#include "desktop/desktop_bus_check.h"

#include "open_descriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How a peer on a Unix socket behaves once a client connects.
enum class Peer {
    NeverSpeaks,              // accepts (the kernel's queue does) and never reads
    AuthenticatesThenSilent,  // lets the client in, then never answers its Hello
    ClosesAtOnce,             // accepts and hangs up: a bus that fails at once
};

// A listening socket at a path of its own, served as the peer does by a
// process of its own, which ends with the test: the check forks only while
// the program has one thread.
class FakeBus {
  public:
    explicit FakeBus(Peer peer) {
        path_ = "/tmp/kt-bus-check-" + std::to_string(::getpid()) + "-" + std::to_string(count_++);
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path_.copy(address.sun_path, sizeof address.sun_path - 1);
        ::unlink(path_.c_str());
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 16), 0);
        if (peer == Peer::NeverSpeaks) {
            return;  // the kernel's queue accepts, and nobody reads
        }
        int began[2];
        EXPECT_EQ(::pipe2(began, O_CLOEXEC), 0);
        server_ = ::fork();
        if (server_ == 0) {
            ::close(began[0]);
            serve(peer, began[1]);
        }
        ::close(began[1]);
        ::close(listener_);  // the server's now
        listener_ = -1;
        began_ = began[0];
    }
    ~FakeBus() {
        if (server_ > 0) {
            ::kill(server_, SIGKILL);
            ::waitpid(server_, nullptr, 0);
        }
        ::close(listener_);
        ::close(began_);
        ::unlink(path_.c_str());
    }
    std::string address() const { return "unix:path=" + path_; }
    pid_t server() const { return server_; }
    // Whether a client got as far as beginning to speak D-Bus.
    bool clientBegan() const {
        pollfd said{began_, POLLIN, 0};
        return server_ > 0 && ::poll(&said, 1, 0) == 1;
    }

  private:
    [[noreturn]] void serve(Peer peer, int began) {
        for (;;) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (peer == Peer::AuthenticatesThenSilent && client >= 0) {
                authenticate(client);
                (void)!::write(began, "b", 1);
                for (;;) {
                    ::pause();  // silence until the test ends
                }
            }
            ::close(client);
        }
    }

    // The client's lines, up to its BEGIN; each but that one answered.
    static void authenticate(int client) {
        std::string received;
        char chunk[256];
        ssize_t n;
        while (received.find("BEGIN\r\n") == std::string::npos &&
               (n = ::read(client, chunk, sizeof chunk)) > 0) {
            received.append(chunk, static_cast<std::size_t>(n));
            if (received.find("AUTH ") != std::string::npos &&
                received.find("OK sent") == std::string::npos) {
                const std::string ok = "OK 0123456789abcdef0123456789abcdef\r\n";
                (void)!::write(client, ok.data(), ok.size());
                received += "OK sent";
            }
            if (received.find("NEGOTIATE_UNIX_FD\r\n") != std::string::npos &&
                received.find("AGREE sent") == std::string::npos) {
                const std::string agree = "AGREE_UNIX_FD\r\n";
                (void)!::write(client, agree.data(), agree.size());
                received += "AGREE sent";
            }
        }
    }

    static inline int count_ = 0;
    std::string path_;
    int listener_ = -1;
    pid_t server_ = -1;
    int began_ = -1;  // the server says when a client began
};

// The children of this process but the one given.
std::vector<pid_t> childrenBut(pid_t kept) {
    std::vector<pid_t> children;
    DIR* processes = ::opendir("/proc");
    while (const dirent* entry = ::readdir(processes)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string field;
        std::getline(stat, field, ')');
        char state = 0;
        pid_t parent = 0;
        if (stat >> state >> parent && parent == ::getpid() && std::atoi(entry->d_name) != kept) {
            children.push_back(std::atoi(entry->d_name));
        }
    }
    ::closedir(processes);
    return children;
}

// The bus variables as a row sets them, put back after it.
class BusCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("AT_SPI_BUS_ADDRESS");
        ::setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
    }

    // Runs the check, given that time, and expects it within a hang check's
    // bound, with no child or descriptor left.
    desktop::DesktopBusCheck check(const FakeBus& bus, std::chrono::milliseconds within) {
        const int descriptors = openDescriptors();
        const auto started = Clock::now();
        auto result = desktop::DesktopBusCheck::beforeToolkitStarts(within);
        EXPECT_LT(Clock::now() - started, 2s);
        EXPECT_EQ(childrenBut(bus.server()), std::vector<pid_t>{});
        EXPECT_EQ(openDescriptors(), descriptors);
        return result;
    }

    static std::string variable(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "(unset)";
    }
};

// Each bus the check asks by its address: kept from the toolkit, with one
// line saying which, whether the peer never speaks or lets the client in
// and then never answers its Hello.
TEST_F(BusCheck, ABusThatNeverGetsToAnswerIsKeptFromTheToolkit) {
    struct Row {
        const char* variable;
        const char* said;
        const char* toolkitGets;
    };
    for (const Row& row : {Row{"DBUS_SESSION_BUS_ADDRESS",
                               "knights-tour: the session bus does not answer; the game runs "
                               "without it, and without screen-reader support.",
                               "unix:path=/dev/null"},
                           Row{"AT_SPI_BUS_ADDRESS",
                               "knights-tour: the accessibility bus does not answer; the game "
                               "runs without it, and without screen-reader support.",
                               "(unset)"}}) {
        for (const Peer peer : {Peer::NeverSpeaks, Peer::AuthenticatesThenSilent}) {
            SCOPED_TRACE(std::string(row.variable) + ", peer " +
                         std::to_string(static_cast<int>(peer)));
            SetUp();
            const FakeBus bus(peer);
            ::setenv(row.variable, bus.address().c_str(), 1);
            // A peer that lets the client in must see it begin, however busy
            // the machine: the check is given more than the game's time.
            const auto result = check(bus, 1000ms);
            EXPECT_EQ(bus.clientBegan(), peer == Peer::AuthenticatesThenSilent);
            EXPECT_EQ(result.said(), row.said);
            EXPECT_EQ(variable(row.variable), row.toolkitGets);
        }
    }
}

// A bus that hangs up fails at once, as no bus at all does, and so does an
// address the check never connects to (one that would start a bus): nothing
// is kept from the toolkit.
TEST_F(BusCheck, BusesThatFailAtOnceChangeNothing) {
    const FakeBus bus(Peer::ClosesAtOnce);
    for (const std::string& address : {bus.address(), std::string("autolaunch:")}) {
        SCOPED_TRACE(address);
        SetUp();
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        // Time enough for a machine however busy: the failure must come from
        // the peer, not from the check running out of time.
        const auto result = check(bus, 1500ms);
        EXPECT_EQ(result.said(), std::nullopt);
        EXPECT_EQ(variable("DBUS_SESSION_BUS_ADDRESS"), address);
    }
}

// With the descriptor table full, no child can be started: the game says
// that the desktop's services could not be checked, and keeps the toolkit
// from them, as from a service that does not answer.
TEST_F(BusCheck, ServicesThatCannotBeCheckedAreKeptFromTheToolkit) {
    const FakeBus bus(Peer::ClosesAtOnce);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // Every descriptor below the lowest free one is taken.
    const int lowestFree = ::open("/dev/null", O_RDONLY);
    ::close(lowestFree);
    const rlimit full{static_cast<rlim_t>(lowestFree), limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &full), 0);
    const auto result = desktop::DesktopBusCheck::beforeToolkitStarts(1000ms);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_EQ(result.said(), "knights-tour: the desktop's services could not be checked (" +
                                 std::string(std::strerror(EMFILE)) +
                                 "); the game runs without them, and without screen-reader "
                                 "support.");
    EXPECT_EQ(variable("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/dev/null");
    EXPECT_EQ(childrenBut(bus.server()), std::vector<pid_t>{});
}

}  // namespace
