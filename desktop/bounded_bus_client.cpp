/*
 * Opens a Unix stream socket to a bus, authenticates on it and exchanges method calls, with one
 * absolute deadline bounding each wait. connect tries the address's paths in turn, then runs
 * authenticate and a Hello call on the first one that connects. The socket is non-blocking, so
 * waiting happens in waitFor alone. Bytes read beyond what a step needs stay in received_, which
 * carries them from authentication into the first call and from one call to the next.
 */
#include "bounded_bus_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "bus_wire_format.h"

namespace desktop::bus {
namespace {

// Rounds up, so 0.3 ms left makes poll wait 1 ms instead of spinning on 0. A passed deadline gives
// 0, since poll takes a negative timeout as no limit.
int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until the socket is ready for the events, or the deadline passes.
bool waitFor(int socket, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{socket, events, 0};
        // The time left is worked out anew on each pass, so signals that interrupt poll cannot
        // stretch the wait.
        const int ready = ::poll(&entry, 1, millisecondsLeft(deadline));
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR || Clock::now() >= deadline) {
            return false;
        }
    }
}

// Sends all of the bytes; false if the peer went or the deadline passed.
Outcome sendAll(int socket, const std::string& bytes, Clock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE; a SIGPIPE would end the
        // process by default.
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(socket, POLLOUT, deadline)) {
                return Outcome::Silent;
            }
        } else {
            return Outcome::Unavailable;
        }
    }
    return Outcome::Answered;
}

// Reads what is there into the buffer, waiting for at least one byte.
Outcome receiveSome(int socket, std::string& buffer, Clock::time_point deadline) {
    for (;;) {
        char chunk[4096];
        // Reading comes before waiting, so bytes already queued are taken even when the deadline
        // has passed.
        const ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer.append(chunk, static_cast<std::size_t>(n));
            return Outcome::Answered;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            return Outcome::Unavailable;  // the peer closed the connection
        }
        if (!waitFor(socket, POLLIN, deadline)) {
            return Outcome::Silent;
        }
    }
}

// "%2f" and the like in an address value.
std::string unescaped(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Both digits must lie within the value; a '%' without two hex digits after it is copied
        // as it stands. "%2f" becomes 0x2f, which is '/'.
        if (value[i] == '%' && i + 2 < value.size() &&
            std::isxdigit(static_cast<unsigned char>(value[i + 1])) != 0 &&
            std::isxdigit(static_cast<unsigned char>(value[i + 2])) != 0) {
            out += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Empty parts are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// Connects a non-blocking socket to the path before the deadline.
std::pair<Outcome, int> connectSocket(const std::string& path, Clock::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return {Outcome::Unavailable, -1};
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    // A file path counts its closing nul, but in an abstract name each byte within the length
    // belongs to the name. "/run/bus" adds 8 + 1 bytes to the offset; a nul followed by "bus" adds
    // 4.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                               (path[0] == '\0' ? 0 : 1));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return {Outcome::Unavailable, -1};
    }
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        return {Outcome::Answered, socket};
    }
    // A listener whose queue is full keeps the connection waiting: silent.
    if (errno == EAGAIN || errno == EINPROGRESS || errno == EINTR) {
        int error = 0;
        socklen_t size = sizeof error;
        if (waitFor(socket, POLLOUT, deadline) &&
            ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
            return {Outcome::Answered, socket};
        }
        ::close(socket);
        return {Clock::now() >= deadline ? Outcome::Silent : Outcome::Unavailable, -1};
    }
    ::close(socket);
    return {Outcome::Unavailable, -1};
}

// The EXTERNAL mechanism: the bus knows this user by the socket's credentials.
Outcome authenticate(int socket, std::string& buffer, Clock::time_point deadline) {
    std::string uidHex;
    // The uid is sent as the hex codes of its decimal digits: 1000 becomes "31303030".
    for (const char digit : std::to_string(::getuid())) {
        static const char hex[] = "0123456789abcdef";
        uidHex += hex[static_cast<unsigned char>(digit) >> 4];
        uidHex += hex[static_cast<unsigned char>(digit) & 0xf];
    }
    // The protocol wants one nul byte before the first command. It is built separately because a
    // literal starting with a nul would convert to an empty string.
    const std::string request = std::string(1, '\0') + "AUTH EXTERNAL " + uidHex + "\r\n";
    if (const Outcome sent = sendAll(socket, request, deadline); sent != Outcome::Answered) {
        return sent;
    }
    std::size_t lineEnd;
    while ((lineEnd = buffer.find("\r\n")) == std::string::npos) {
        // Bounds what a peer that never ends its line can make this hold: one more read of 4096
        // bytes at most.
        if (buffer.size() > 4096) {
            return Outcome::Unavailable;
        }
        if (const Outcome got = receiveSome(socket, buffer, deadline); got != Outcome::Answered) {
            return got;
        }
    }
    const bool accepted = buffer.compare(0, 3, "OK ") == 0;
    // Takes away the line and its two-byte ending only; anything read after it belongs to the
    // messages that follow.
    buffer.erase(0, lineEnd + 2);
    if (!accepted) {
        return Outcome::Unavailable;  // the bus wants a mechanism this client does not speak
    }
    return sendAll(socket, "BEGIN\r\n", deadline);
}

}  // namespace

std::vector<std::string> unixSocketPaths(const std::string& address) {
    std::vector<std::string> paths;
    for (const std::string& entry : split(address, ';')) {
        const std::size_t colon = entry.find(':');
        if (colon == std::string::npos || entry.compare(0, colon, "unix") != 0) {
            continue;
        }
        for (const std::string& pair : split(entry.substr(colon + 1), ',')) {
            const std::size_t equals = pair.find('=');
            if (equals == std::string::npos) {
                continue;
            }
            const std::string key = pair.substr(0, equals);
            // Unescaping comes after splitting, so "%2c" or "%3b" gives a comma or semicolon
            // within the value without ending the pair or the entry.
            const std::string value = unescaped(pair.substr(equals + 1));
            if (key == "path") {
                paths.push_back(value);
            } else if (key == "abstract") {
                paths.push_back(std::string(1, '\0') + value);
            }
        }
    }
    return paths;
}

std::pair<Outcome, std::optional<BoundedBusClient>> BoundedBusClient::connect(
    const std::string& address, Clock::time_point deadline) {
    Outcome outcome = Outcome::Unavailable;
    for (const std::string& path : unixSocketPaths(address)) {
        const auto [connected, socket] = connectSocket(path, deadline);
        if (connected != Outcome::Answered) {
            // One silent path makes the whole attempt silent, even if later paths are refused at
            // once.
            outcome = connected == Outcome::Silent ? Outcome::Silent : outcome;
            continue;
        }
        // The client owns the socket from here, so each early return below closes it.
        BoundedBusClient client(socket);
        outcome = authenticate(socket, client.received_, deadline);
        // A path that connected but did not authenticate ends the search; later paths are not
        // tried.
        if (outcome != Outcome::Answered) {
            return {outcome, std::nullopt};
        }
        const Reply hello = client.call(
            {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", {}},
            deadline);
        if (hello.outcome != Outcome::Answered || hello.isError) {
            return {hello.outcome == Outcome::Answered ? Outcome::Unavailable : hello.outcome,
                    std::nullopt};
        }
        return {Outcome::Answered, std::move(client)};
    }
    return {outcome, std::nullopt};
}

BoundedBusClient::BoundedBusClient(BoundedBusClient&& other) noexcept
    : socket_(other.socket_), serial_(other.serial_), received_(std::move(other.received_)) {
    // Without this, the moved-from object's destructor would close the descriptor that now belongs
    // to this one.
    other.socket_ = -1;
}

BoundedBusClient& BoundedBusClient::operator=(BoundedBusClient&& other) noexcept {
    if (this != &other) {
        if (socket_ >= 0) {
            ::close(socket_);
        }
        socket_ = other.socket_;
        serial_ = other.serial_;
        received_ = std::move(other.received_);
        other.socket_ = -1;
    }
    return *this;
}

BoundedBusClient::~BoundedBusClient() {
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

Reply BoundedBusClient::call(const MethodCall& call, Clock::time_point deadline) {
    Reply reply;
    // Counting starts at 1, because 0 is not a valid serial.
    const std::uint32_t serial = ++serial_;
    reply.outcome = sendAll(socket_, methodCallMessage(call, serial), deadline);
    if (reply.outcome != Outcome::Answered) {
        return reply;
    }
    // Signals (such as NameAcquired after Hello) may come first; they are passed over.
    std::string& buffer = received_;
    for (;;) {
        // No value means the bytes cannot be a message this client reads; 0 means the message is
        // not whole yet.
        const std::optional<std::size_t> length = firstMessageLength(buffer);
        if (!length) {
            reply.outcome = Outcome::Unavailable;
            return reply;
        }
        if (*length == 0) {
            reply.outcome = receiveSome(socket_, buffer, deadline);
            if (reply.outcome != Outcome::Answered) {
                return reply;
            }
            continue;
        }
        const std::optional<ReceivedMessage> message =
            parseMessage(std::string_view(buffer).substr(0, *length));
        // Must follow parsing, whose view points into the buffer. With 200 bytes held and a length
        // of 120, the 80 left begin the next message.
        buffer.erase(0, *length);
        if (!message) {
            reply.outcome = Outcome::Unavailable;
            return reply;
        }
        const bool isReturn = message->type == static_cast<std::uint8_t>(MessageType::MethodReturn);
        const bool isError = message->type == static_cast<std::uint8_t>(MessageType::Error);
        // A late answer to an earlier call is dropped here: if call 2 timed out, its reply
        // arriving during call 3 carries serial 2.
        if ((isReturn || isError) && message->replySerial == serial) {
            reply.isError = isError;
            if (!reply.isError) {
                reply.firstValue = message->firstValue;
            }
            return reply;
        }
    }
}

}  // namespace desktop::bus
