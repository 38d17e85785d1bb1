#pragma once

// A D-Bus client that can only ask, and never waits past a deadline: enough of
// the protocol to connect to a bus over a Unix socket, authenticate, say Hello
// and make a method call whose arguments and answer are strings or booleans.
// It is used before the toolkit starts, to learn whether the desktop's buses
// and services answer at all; the toolkit's own client would wait for them
// for 25 s a call, or for ever.
//
// Plain POSIX, no toolkit: it runs before the application exists.

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace desktop::bus {

using Clock = std::chrono::steady_clock;

// How an exchange with a bus ended.
enum class Outcome {
    Answered,     // the peer answered in time (possibly with an error)
    Unavailable,  // at once: no such bus, connection refused, or an address this client cannot use
    Silent,       // the deadline passed without an answer
};

// A value of the few types the calls here need.
using Value = std::variant<std::string, bool>;

struct MethodCall {
    std::string destination;
    std::string path;
    std::string interface;
    std::string member;
    std::vector<std::string> arguments;  // each sent as a string
};

struct Reply {
    Outcome outcome = Outcome::Silent;
    bool isError = false;  // an error reply (answered, but no value)
    std::optional<Value>
        firstValue;  // the first value of the answer, a variant's content unwrapped
};

// One connection to one bus. Not copyable; closes its socket when it goes.
class BoundedBusClient {
  public:
    // Connects to the first usable Unix-socket entry of a D-Bus address
    // ("unix:path=…" or "unix:abstract=…", several separated by ';'),
    // authenticates as this user and says Hello, all before the deadline.
    static std::pair<Outcome, std::optional<BoundedBusClient>> connect(const std::string& address,
                                                                       Clock::time_point deadline);

    BoundedBusClient(BoundedBusClient&& other) noexcept;
    BoundedBusClient& operator=(BoundedBusClient&& other) noexcept;
    BoundedBusClient(const BoundedBusClient&) = delete;
    BoundedBusClient& operator=(const BoundedBusClient&) = delete;
    ~BoundedBusClient();

    // Sends the call and waits, until the deadline at most, for its answer.
    Reply call(const MethodCall& call, Clock::time_point deadline);

  private:
    explicit BoundedBusClient(int socket) : socket_(socket) {}

    int socket_ = -1;
    unsigned serial_ = 0;
    std::string received_;  // bytes read but not yet taken as a whole message
};

// The parts of a D-Bus address list that this client can connect to, as
// socket paths; an abstract socket's name starts with '\0'.
std::vector<std::string> unixSocketPaths(const std::string& address);

}  // namespace desktop::bus
