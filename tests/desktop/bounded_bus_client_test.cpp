// The bounded D-Bus client against a bus daemon of the test's own, a service
// on it that never answers, sockets that accept and then misbehave, and peers
// that answer with crafted messages, good and malformed, in both byte orders.
#include "desktop/bounded_bus_client.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <tuple>

#include "crafted_messages.h"

// Each test connects with an absolute deadline, checks the outcome, and then makes calls on the
// client it was handed, each with a deadline of its own. One group talks to real processes, shared
// by its whole suite and spawned with this process's environment or an edited copy. The others
// talk to a listening socket in this process, where a thread plays the server from a script: read
// a line, say a line, read a message, send bytes. Elapsed time is checked beside the outcome,
// because a client that gives up early or hangs could still report the right result.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using desktop::bus::BoundedBusClient;
using desktop::bus::Clock;
using desktop::bus::MethodCall;
using desktop::bus::Outcome;
using desktop::bus::Value;

// Far above anything a working exchange takes: a hang check.
constexpr auto hangBound = 5s;

// Addresses the bus driver itself, so against a real daemon the reply depends on no other service.
// A scripted peer ignores what is asked and sends its prepared bytes.
MethodCall busDaemon(const char* member, std::vector<std::string> arguments) {
    return {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", member,
            std::move(arguments)};
}

// A program of the test's, ended with the fixture.
struct Child {
    // Stays -1 until a spawn succeeds and returns to -1 in end(). The value must never reach
    // kill(), where -1 means every process this user may signal.
    pid_t pid = -1;
    // Read end of the pipe on the child's standard output. Copies of a Child share it, and there
    // is no destructor, so end() has to be called on the one that is kept.
    int output = -1;

    // The arguments are taken by value because argv needs writable pointers, and the strings
    // behind them must stay in place until posix_spawnp() returns.
    static Child spawn(std::vector<std::string> arguments, char** environment) {
        int pipeEnds[2];
        EXPECT_EQ(::pipe(pipeEnds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // These actions run in the child: its standard output becomes the write end, and the read
        // end, which belongs to the parent, is closed.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        Child child;
        EXPECT_EQ(::posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environment),
                  0);
        // The parent's write end is closed next. While it stayed open, firstLine() could not see
        // end of file from a child that exits without printing a newline.
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        child.output = pipeEnds[0];
        return child;
    }

    // Blocks until a newline or end of file. A child that dies silently gives an empty string,
    // which the caller can test for.
    std::string firstLine() const {
        std::string line;
        char c;
        while (::read(output, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }

    // Waiting after the kill reaps the process, so no zombie is left. A second call, or one on a
    // Child that never started, does nothing.
    void end() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            ::close(output);
        }
        pid = -1;
    }
};

// A session bus daemon of the test's own, and on it a service that owns its
// name and never answers.
class RealBus : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // With --nofork the daemon remains the process that was spawned, so end() reaches it.
        // --print-address=1 writes the address to descriptor 1, which is the pipe.
        daemon_ =
            Child::spawn({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, environ);
        address_ = daemon_.firstLine();
        ASSERT_FALSE(address_.empty()) << "dbus-daemon printed no address";
        // The environment below holds a pointer into this string, so it must live until the
        // service is spawned.
        const std::string variable = "DBUS_SESSION_BUS_ADDRESS=" + address_;
        // Starts as the replacement entry and the closing null; the loop inserts the inherited
        // entries before that null, which must stay last.
        std::vector<char*> environment{const_cast<char*>(variable.c_str()), nullptr};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            // 25 is the length of the name with its equals sign. The inherited entry is dropped so
            // that the service sees one address, the test daemon's, and not the user's real
            // session bus.
            if (std::strncmp(*entry, "DBUS_SESSION_BUS_ADDRESS=", 25) != 0) {
                environment.insert(environment.end() - 1, *entry);
            }
        }
        blackHole_ = Child::spawn(
            {"dbus-test-tool", "black-hole", "--session", "--name=org.example.NeverAnswers"},
            environment.data());
        auto [outcome, client] = BoundedBusClient::connect(address_, Clock::now() + hangBound);
        ASSERT_EQ(outcome, Outcome::Answered);
        // The service takes its name some time after it is spawned, so the tests may not start
        // until the bus reports an owner. A reply without a value also differs from true and means
        // another try. The loop gives up at stopAt.
        const auto stopAt = Clock::now() + hangBound;
        while (Clock::now() < stopAt &&
               client->call(busDaemon("NameHasOwner", {"org.example.NeverAnswers"}), stopAt)
                       .firstValue != Value(true)) {
            std::this_thread::sleep_for(20ms);
        }
    }
    // The service goes first, while its bus is still running.
    static void TearDownTestSuite() {
        blackHole_.end();
        daemon_.end();
    }

    // Static because the suite starts one daemon and one service for all its tests; each test
    // opens its own connection to them.
    static inline Child daemon_;
    static inline Child blackHole_;
    static inline std::string address_;
};

TEST_F(RealBus, ConnectsAndAnswersCallsWithStringsBooleansAndErrors) {
    auto [outcome, client] = BoundedBusClient::connect(address_, Clock::now() + hangBound);
    ASSERT_EQ(outcome, Outcome::Answered);
    const auto deadline = Clock::now() + hangBound;

    const auto id = client->call(busDaemon("GetId", {}), deadline);
    EXPECT_EQ(id.outcome, Outcome::Answered);
    ASSERT_TRUE(id.firstValue.has_value());
    EXPECT_EQ(std::get<std::string>(*id.firstValue).size(), 32u);

    EXPECT_EQ(
        client->call(busDaemon("NameHasOwner", {"org.example.NeverAnswers"}), deadline).firstValue,
        Value(true));
    EXPECT_EQ(
        client->call(busDaemon("NameHasOwner", {"org.example.NobodyHere"}), deadline).firstValue,
        Value(false));

    // An error reply is still an answer: the outcome says that the bus responded, and isError says
    // how.
    const auto unknown = client->call(busDaemon("NoSuchMethod", {}), deadline);
    EXPECT_EQ(unknown.outcome, Outcome::Answered);
    EXPECT_TRUE(unknown.isError);
    EXPECT_FALSE(unknown.firstValue.has_value());
}

TEST_F(RealBus, AServiceThatNeverAnswersIsSilentAtTheDeadline) {
    auto [outcome, client] = BoundedBusClient::connect(address_, Clock::now() + hangBound);
    ASSERT_EQ(outcome, Outcome::Answered);
    // Taken before the call, so that the lower bound below proves the client waited the full 150
    // ms and did not give up early.
    const auto start = Clock::now();
    const auto reply = client->call({"org.example.NeverAnswers",
                                     "/",
                                     "org.freedesktop.DBus.Properties",
                                     "Get",
                                     {"org.example", "Anything"}},
                                    start + 150ms);
    EXPECT_EQ(reply.outcome, Outcome::Silent);
    EXPECT_GE(Clock::now() - start, 150ms);
    EXPECT_LT(Clock::now() - start, hangBound);
    // The connection is still good for the next question.
    EXPECT_EQ(client->call(busDaemon("GetId", {}), Clock::now() + hangBound).outcome,
              Outcome::Answered);
}

// A listening socket whose connections are served, if at all, by a script.
class MisbehavingPeer {
  public:
    // The socket is bound and listening before the constructor returns, so a client can connect
    // without racing the thread. Without a script nobody accepts: the kernel completes the
    // connection from the backlog, and the client waits for words that never come.
    explicit MisbehavingPeer(std::function<void(int)> serve = {}) {
        // The process id keeps parallel test runs apart, and the counter keeps apart the peers
        // within one run.
        path_ = std::filesystem::temp_directory_path() /
                ("kt-bus-peer-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 16), 0);
        if (serve) {
            // Serves a single connection; a second one would wait unaccepted. The script owns the
            // descriptor and closes it.
            server_ = std::thread([this, serve] {
                const int connection = ::accept(listener_, nullptr, nullptr);
                if (connection >= 0) {
                    serve(connection);
                }
            });
        }
    }
    // The shutdown wakes a thread still blocked in accept(), which the join would otherwise wait
    // for forever. A script that drains its connection ends when the client hangs up, so tests
    // declare the client after the peer to have it destroyed first. Closing a bound socket leaves
    // its file behind, hence the removal.
    ~MisbehavingPeer() {
        ::shutdown(listener_, SHUT_RDWR);
        if (server_.joinable()) {
            server_.join();
        }
        ::close(listener_);
        std::filesystem::remove(path_);
    }
    std::string address() const { return "unix:path=" + path_.string(); }

  private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
    int listener_ = -1;
    std::thread server_;
};

// The lines are short enough to expect one whole write. Here a failed write fails the test, while
// sendAll() accepts a client that leaves early.
void say(int connection, const std::string& line) {
    if (::write(connection, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        ADD_FAILURE() << "the peer could not say " << line;
    }
}

// Reads byte by byte so that nothing after the newline is taken: the client's first binary message
// may follow BEGIN directly, and readClientMessage() needs it whole. A hang-up also ends the read.
void readLine(int connection) {
    char c;
    while (::read(connection, &c, 1) == 1 && c != '\n') {
    }
}

struct PeerCase {
    const char* name;
    std::function<void(int)> serve;  // none: connections wait unaccepted, never answered
    Outcome expected;
};

// Lets GoogleTest print the case's name in failures instead of its raw bytes.
void PrintTo(const PeerCase& peerCase, std::ostream* out) {
    *out << peerCase.name;
}

class MisbehavingPeers : public ::testing::TestWithParam<PeerCase> {};

TEST_P(MisbehavingPeers, EndInTheirOutcomeWithoutHanging) {
    MisbehavingPeer peer(GetParam().serve);
    const auto start = Clock::now();
    // The one deadline covers connecting, authentication and Hello together, so a peer can stall
    // at any of these steps and still be cut off after 150 ms.
    const auto [outcome, client] = BoundedBusClient::connect(peer.address(), start + 150ms);
    EXPECT_EQ(outcome, GetParam().expected);
    EXPECT_EQ(client.has_value(), GetParam().expected == Outcome::Answered);
    EXPECT_LT(Clock::now() - start, hangBound);
}

INSTANTIATE_TEST_SUITE_P(
    Sockets, MisbehavingPeers,
    ::testing::Values(PeerCase{"AcceptsAndNeverSpeaks", {}, Outcome::Silent},
                      PeerCase{"AuthenticatesAndNeverAnswersHello",
                               [](int connection) {
                                   readLine(connection);
                                   say(connection, "OK 0123456789abcdef0123456789abcdef\r\n");
                                   char drain[256];
                                   // Keeps the connection open until the client leaves. Closing
                                   // here instead would look like a hang-up and give Unavailable,
                                   // not Silent.
                                   while (::read(connection, drain, sizeof drain) > 0) {
                                   }
                                   ::close(connection);
                               },
                               Outcome::Silent},
                      PeerCase{"HangsUpAtOnce", [](int connection) { ::close(connection); },
                               Outcome::Unavailable},
                      PeerCase{"RejectsTheUser",
                               [](int connection) {
                                   readLine(connection);
                                   say(connection, "REJECTED DBUS_COOKIE_SHA1\r\n");
                                   ::close(connection);
                               },
                               Outcome::Unavailable}),
    [](const auto& peerCase) { return std::string(peerCase.param.name); });

// Sends all of the bytes unless the client hangs up first, as it may when
// it has seen enough of them.
void sendAll(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the whole test program.
        const ssize_t n =
            ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

// A stream may deliver a message in pieces, so this reads on until count bytes have arrived. It
// returns false on a hang-up or error, and a count of 0 succeeds without reading.
bool readExactly(int connection, std::string& bytes, std::size_t count) {
    bytes.resize(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(connection, bytes.data() + got, count - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads one whole message of the client's, which writes little-endian.
bool readClientMessage(int connection) {
    std::string header;
    // The fixed part of a D-Bus header: 12 bytes, then the 4-byte length of the header field
    // array.
    if (!readExactly(connection, header, 16)) {
        return false;
    }
    // Builds the number from its highest byte down. The cast keeps bytes of 0x80 and above from
    // being sign-extended.
    const auto uint32At = [&header](std::size_t at) {
        std::size_t value = 0;
        for (std::size_t i = 4; i-- > 0;) {
            value = (value << 8) | static_cast<unsigned char>(header[at + i]);
        }
        return value;
    };
    // The body length is at offset 4 and the field array's at 12, and the header is padded to a
    // multiple of 8. With 110 bytes of fields and no body, 126 rounds up to 128, which leaves 112
    // to read after the first 16.
    const std::size_t rest = (16 + uint32At(12) + 7) / 8 * 8 - 16 + uint32At(4);
    std::string tail;
    return readExactly(connection, tail, rest);
}

// A peer that takes the client's EXTERNAL handshake, answers Hello, and
// answers the first call with the bytes given; then it waits for the client
// to hang up, or hangs up itself.
std::function<void(int)> answering(std::string helloAnswer, std::string callAnswer,
                                   bool hangUp = false) {
    // Captured by value, since the script runs on the peer's thread after this function's
    // arguments are gone.
    return [helloAnswer, callAnswer, hangUp](int connection) {
        readLine(connection);
        say(connection, "OK 0123456789abcdef0123456789abcdef\r\n");
        readLine(connection);  // BEGIN
        // Each answer waits for a whole message from the client: the first is Hello, the second
        // the test's call. The prepared replies name serials 1 and 2 accordingly.
        if (readClientMessage(connection)) {
            sendAll(connection, helloAnswer);
        }
        if (readClientMessage(connection)) {
            sendAll(connection, callAnswer);
        }
        char drain[256];
        while (!hangUp && ::read(connection, drain, sizeof drain) > 0) {
        }
        ::close(connection);
    };
}

std::string helloAnswer(crafted::ByteOrder order) {
    return crafted::replyTo(1, "s", [](crafted::WireWriter& out) { out.string(":1.7"); })
        .bytes(order);
}

class CraftedAnswers
    : public ::testing::TestWithParam<std::tuple<crafted::WireCase, crafted::ByteOrder>> {};

TEST_P(CraftedAnswers, EndTheCallInTheirOutcome) {
    const auto& [wireCase, order] = GetParam();
    MisbehavingPeer peer(answering(helloAnswer(order), wireCase.bytes(order)));
    auto [outcome, client] = BoundedBusClient::connect(peer.address(), Clock::now() + hangBound);
    ASSERT_EQ(outcome, Outcome::Answered);
    // Started after the connection is made, so the 300 ms measure the call alone.
    const auto start = Clock::now();
    const auto deadline = start + 300ms;
    const auto reply = client->call(busDaemon("GetId", {}), deadline);
    const auto end = Clock::now();
    switch (wireCase.expected) {
        case crafted::Expected::Read:
            EXPECT_EQ(reply.outcome, Outcome::Answered);
            EXPECT_EQ(reply.isError, wireCase.isError);
            EXPECT_EQ(reply.firstValue, wireCase.firstValue);
            EXPECT_LT(end, deadline);
            break;
        // Unavailable has to come before the deadline: the client gives up on such bytes at once,
        // although the peer keeps the connection open.
        case crafted::Expected::Refused:
            EXPECT_EQ(reply.outcome, Outcome::Unavailable);
            EXPECT_LT(end, deadline);
            break;
        // In both cases the client goes on waiting for a usable reply, and as the peer stays
        // connected, only the deadline ends the call.
        case crafted::Expected::PassedOver:
        case crafted::Expected::Incomplete:
            EXPECT_EQ(reply.outcome, Outcome::Silent);
            EXPECT_GE(end, deadline);
            EXPECT_LT(end - start, hangBound);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sockets, CraftedAnswers,
    ::testing::Combine(::testing::ValuesIn(crafted::wireCases()),
                       ::testing::Values(crafted::ByteOrder::Little, crafted::ByteOrder::Big)),
    [](const auto& caseInOrder) { return crafted::caseName(caseInOrder.param); });

TEST(CraftedAnswers, AMessageCutShortByAHangUpIsUnavailable) {
    for (const auto order : {crafted::ByteOrder::Little, crafted::ByteOrder::Big}) {
        std::string answer = crafted::replyTo(2, "s", [](crafted::WireWriter& out) {
                                 out.string("hello");
                             }).bytes(order);
        // The string body is 4 length bytes, 5 letters and a closing zero. Dropping that zero
        // leaves 9 of the 10 bytes the header promises, so the client must still be waiting when
        // the peer hangs up.
        answer.pop_back();
        MisbehavingPeer peer(answering(helloAnswer(order), answer, true));
        auto [outcome, client] =
            BoundedBusClient::connect(peer.address(), Clock::now() + hangBound);
        ASSERT_EQ(outcome, Outcome::Answered);
        const auto deadline = Clock::now() + hangBound;
        EXPECT_EQ(client->call(busDaemon("GetId", {}), deadline).outcome, Outcome::Unavailable);
        EXPECT_LT(Clock::now(), deadline);
    }
}

TEST(NoBus, NothingAtThePathOrNoUnixSocketIsUnavailableAtOnce) {
    for (const char* address : {"unix:path=/nonexistent/kt-bus", "unix:path=/dev/null",
                                "tcp:host=localhost,port=1", ""}) {
        const auto start = Clock::now();
        EXPECT_EQ(BoundedBusClient::connect(address, start + hangBound).first, Outcome::Unavailable)
            << address;
        // Much tighter than the deadline of 5 s, so a client that waited out its time would fail
        // here even with the right outcome.
        EXPECT_LT(Clock::now() - start, 1s) << address;
    }
}

TEST(BusAddresses, UnixEntriesAreTakenInOrderWithEscapesUndone) {
    using desktop::bus::unixSocketPaths;
    using Paths = std::vector<std::string>;
    EXPECT_EQ(unixSocketPaths("unix:path=/run/user/1000/bus"), Paths{"/run/user/1000/bus"});
    // An abstract socket name begins with a zero byte. The explicit length of 12 counts it with
    // the 11 characters after it; without the length the string would end there.
    EXPECT_EQ(unixSocketPaths("unix:abstract=/tmp/dbus-x,guid=0a1b"),
              Paths{std::string("\0/tmp/dbus-x", 12)});
    // The escaped comma belongs to the path and must not end the value as a plain comma does.
    EXPECT_EQ(unixSocketPaths("unix:path=/tmp/a%20b%2cc"), Paths{"/tmp/a b,c"});
    // The tcp entry is skipped, and path is found even when it is not the first key. The extra
    // parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(unixSocketPaths("tcp:host=x,port=1;unix:path=/b;unix:guid=9,path=/c"),
              (Paths{"/b", "/c"}));
    // An escape that is not hexadecimal is left as written, and the entry is kept.
    EXPECT_EQ(unixSocketPaths("unix:path=/tmp/bad%zz"), Paths{"/tmp/bad%zz"});
    EXPECT_TRUE(unixSocketPaths("autolaunch:").empty());
}

}  // namespace
