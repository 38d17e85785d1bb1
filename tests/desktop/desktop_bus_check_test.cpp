// The check of the desktop's buses against peers that never get as far as
// answering: it gives up on them within its time, tells the toolkit to do
// without them, and leaves no process or descriptor of its children behind.
#include "desktop/desktop_bus_check.h"

#include "open_descriptors.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How a peer on a Unix socket behaves once a client connects.
enum class Peer {
    NeverSpeaks,              // accepts (the kernel's queue does) and never reads
    AuthenticatesThenSilent,  // lets the client in, then never answers its Hello
    ClosesAtOnce,             // accepts and hangs up: a bus that fails at once
};

// A listening socket at a path of its own, served by a thread as the peer
// does; the thread ends with the test.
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
        if (peer != Peer::NeverSpeaks) {
            server_ = std::thread([this, peer] { serve(peer); });
            // The check forks its children next. A thread still in its own
            // start-up then may hold a lock of the sanitizers' allocator,
            // which a child would wait for for ever; at its accept it holds
            // none.
            while (!serving_) {
                std::this_thread::yield();
            }
        }
    }
    ~FakeBus() {
        ::shutdown(listener_, SHUT_RDWR);
        if (server_.joinable()) {
            server_.join();
        }
        ::close(listener_);
        ::unlink(path_.c_str());
    }
    std::string address() const { return "unix:path=" + path_; }
    // The connection the peer holds open, which is the test's, not the check's.
    int descriptorsHeld() const { return held_; }
    // Whether a client got as far as beginning to speak D-Bus.
    bool clientBegan() const { return began_; }

  private:
    void serve(Peer peer) {
        serving_ = true;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        ++held_;
        if (peer == Peer::AuthenticatesThenSilent) {
            // The client's lines, up to its BEGIN; each but that one answered.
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
            began_ = received.find("BEGIN\r\n") != std::string::npos;
            // Then silence until the test ends: the listener's shutdown wakes us.
            ::accept(listener_, nullptr, nullptr);
        }
        ::close(client);
        --held_;
    }

    static inline int count_ = 0;
    std::string path_;
    int listener_ = -1;
    std::thread server_;
    std::atomic<int> held_ = 0;
    std::atomic<bool> began_ = false;
    std::atomic<bool> serving_ = false;
};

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
        const int descriptors = openDescriptors() - bus.descriptorsHeld();
        const auto started = Clock::now();
        auto result = desktop::DesktopBusCheck::beforeToolkitStarts(within);
        EXPECT_LT(Clock::now() - started, 2s);
        EXPECT_TRUE(::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD);
        EXPECT_EQ(openDescriptors() - bus.descriptorsHeld(), descriptors);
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
        const char* why;
        const char* toolkitGets;
    };
    for (const Row& row :
         {Row{"DBUS_SESSION_BUS_ADDRESS", "the session bus does not answer", "unix:path=/dev/null"},
          Row{"AT_SPI_BUS_ADDRESS", "the accessibility bus does not answer", "(unset)"}}) {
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
            ASSERT_TRUE(result.unresponsive().has_value());
            EXPECT_EQ(*result.unresponsive(), row.why);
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
        EXPECT_FALSE(result.unresponsive().has_value());
        EXPECT_EQ(variable("DBUS_SESSION_BUS_ADDRESS"), address);
    }
}

}  // namespace
