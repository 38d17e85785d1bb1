#include "bounded_bus_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace desktop::bus {
namespace {

// Message types and header fields of the D-Bus wire protocol.
constexpr std::uint8_t methodCallType = 1;
constexpr std::uint8_t methodReturnType = 2;
constexpr std::uint8_t errorType = 3;
constexpr std::uint8_t pathField = 1;
constexpr std::uint8_t interfaceField = 2;
constexpr std::uint8_t memberField = 3;
constexpr std::uint8_t replySerialField = 5;
constexpr std::uint8_t destinationField = 6;
constexpr std::uint8_t signatureField = 8;

// Nothing a bus says to a call made here is anywhere near this long.
constexpr std::size_t largestMessage = 1 << 20;

int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until the socket is ready for the events, or the deadline passes.
bool waitFor(int socket, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{socket, events, 0};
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
    for (const char digit : std::to_string(::getuid())) {
        static const char hex[] = "0123456789abcdef";
        uidHex += hex[static_cast<unsigned char>(digit) >> 4];
        uidHex += hex[static_cast<unsigned char>(digit) & 0xf];
    }
    const std::string request = std::string(1, '\0') + "AUTH EXTERNAL " + uidHex + "\r\n";
    if (const Outcome sent = sendAll(socket, request, deadline); sent != Outcome::Answered) {
        return sent;
    }
    std::size_t lineEnd;
    while ((lineEnd = buffer.find("\r\n")) == std::string::npos) {
        if (buffer.size() > 4096) {
            return Outcome::Unavailable;
        }
        if (const Outcome got = receiveSome(socket, buffer, deadline); got != Outcome::Answered) {
            return got;
        }
    }
    const bool accepted = buffer.compare(0, 3, "OK ") == 0;
    buffer.erase(0, lineEnd + 2);
    if (!accepted) {
        return Outcome::Unavailable;  // the bus wants a mechanism this client does not speak
    }
    return sendAll(socket, "BEGIN\r\n", deadline);
}

// Writes a message in little-endian byte order, aligning each value as the
// wire format asks (offsets count from the message's first byte).
class MessageWriter {
  public:
    void align(std::size_t boundary) {
        while (bytes_.size() % boundary != 0) {
            bytes_ += '\0';
        }
    }
    void byte(std::uint8_t value) { bytes_ += static_cast<char>(value); }
    void uint32(std::uint32_t value) {
        align(4);
        for (int shift = 0; shift < 32; shift += 8) {
            byte(static_cast<std::uint8_t>(value >> shift));
        }
    }
    void string(const std::string& value) {
        uint32(static_cast<std::uint32_t>(value.size()));
        bytes_ += value;
        bytes_ += '\0';
    }
    void signature(const std::string& value) {
        byte(static_cast<std::uint8_t>(value.size()));
        bytes_ += value;
        bytes_ += '\0';
    }
    void field(std::uint8_t code, const char* type, const std::string& value) {
        align(8);
        byte(code);
        signature(type);
        if (type[0] == 'g') {
            signature(value);
        } else {
            string(value);
        }
    }
    void patchUint32(std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes_[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        }
    }
    std::size_t size() const { return bytes_.size(); }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

std::string methodCallMessage(const MethodCall& call, std::uint32_t serial) {
    MessageWriter body;
    for (const std::string& argument : call.arguments) {
        body.string(argument);  // the body starts 8-aligned, so its offsets align alike
    }
    MessageWriter message;
    message.byte('l');
    message.byte(methodCallType);
    message.byte(0);  // flags: a reply is wanted, and the service may be started for it
    message.byte(1);  // protocol version
    message.uint32(static_cast<std::uint32_t>(body.size()));
    message.uint32(serial);
    const std::size_t fieldsLengthAt = message.size();
    message.uint32(0);
    const std::size_t fieldsStart = message.size();
    message.field(pathField, "o", call.path);
    message.field(interfaceField, "s", call.interface);
    message.field(memberField, "s", call.member);
    message.field(destinationField, "s", call.destination);
    if (!call.arguments.empty()) {
        message.field(signatureField, "g", std::string(call.arguments.size(), 's'));
    }
    message.patchUint32(fieldsLengthAt, static_cast<std::uint32_t>(message.size() - fieldsStart));
    message.align(8);
    return message.bytes() + body.bytes();
}

// Reads values out of one received message, each read checked against its end.
class MessageReader {
  public:
    explicit MessageReader(const std::string& bytes) : bytes_(bytes) {}

    bool align(std::size_t boundary) {
        at_ = (at_ + boundary - 1) / boundary * boundary;
        return at_ <= bytes_.size();
    }
    std::optional<std::uint8_t> byte() {
        if (at_ >= bytes_.size()) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::optional<std::uint32_t> uint32() {
        if (!align(4) || at_ + 4 > bytes_.size()) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) {
            value =
                (value << 8) | static_cast<unsigned char>(bytes_[at_ + static_cast<unsigned>(i)]);
        }
        at_ += 4;
        return value;
    }
    std::optional<std::string> string() {
        const auto length = uint32();
        if (!length || at_ + *length + 1 > bytes_.size()) {
            return std::nullopt;
        }
        std::string value = bytes_.substr(at_, *length);
        at_ += *length + 1;
        return value;
    }
    std::optional<std::string> signature() {
        const auto byteLength = byte();
        if (!byteLength) {
            return std::nullopt;
        }
        const std::size_t length = *byteLength;
        if (at_ + length + 1 > bytes_.size()) {
            return std::nullopt;
        }
        std::string value = bytes_.substr(at_, length);
        at_ += length + 1;
        return value;
    }
    // A value of a basic type the calls here meet; nullopt for any other.
    std::optional<Value> value(const std::string& type) {
        if (type == "s" || type == "o") {
            if (auto text = string()) {
                return Value(*text);
            }
        } else if (type == "b") {
            if (auto flag = uint32()) {
                return Value(*flag != 0);
            }
        } else if (type == "v") {
            if (auto inner = signature()) {
                return value(*inner);
            }
        }
        return std::nullopt;
    }
    // Skips a header field's value of a basic type.
    bool skip(const std::string& type) {
        if (type == "g") {
            return signature().has_value();
        }
        if (type == "s" || type == "o") {
            return string().has_value();
        }
        if (type == "u" || type == "i" || type == "b") {
            return uint32().has_value();
        }
        if (type == "y") {
            return byte().has_value();
        }
        return false;
    }
    void seek(std::size_t at) { at_ = at; }
    std::size_t position() const { return at_; }

  private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

struct ReceivedMessage {
    std::uint8_t type = 0;
    std::uint32_t replySerial = 0;
    std::optional<Value> firstValue;
};

// The length of the first whole message in the buffer: 0 while more is
// needed, nullopt if what is there cannot be a message this client reads.
std::optional<std::size_t> firstMessageLength(const std::string& buffer) {
    if (buffer.size() < 16) {
        return 0;
    }
    if (buffer[0] != 'l') {
        return std::nullopt;  // a big-endian peer: not on the machines this runs on
    }
    MessageReader reader(buffer);
    reader.seek(4);
    const std::uint32_t bodyLength = *reader.uint32();
    reader.seek(12);
    const std::uint32_t fieldsLength = *reader.uint32();
    const std::size_t headerLength = (16 + std::size_t{fieldsLength} + 7) / 8 * 8;
    const std::size_t total = headerLength + bodyLength;
    if (total > largestMessage) {
        return std::nullopt;
    }
    return buffer.size() >= total ? total : 0;
}

std::optional<ReceivedMessage> parseMessage(const std::string& bytes) {
    MessageReader reader(bytes);
    ReceivedMessage message;
    reader.seek(1);
    message.type = *reader.byte();
    reader.seek(12);
    const std::size_t fieldsEnd = 16 + std::size_t{*reader.uint32()};
    std::string bodySignature;
    while (reader.align(8) && reader.position() < fieldsEnd) {
        const auto code = reader.byte();
        const auto type = reader.signature();
        if (!code || !type) {
            return std::nullopt;
        }
        if (*code == replySerialField && *type == "u") {
            message.replySerial = reader.uint32().value_or(0);
        } else if (*code == signatureField && *type == "g") {
            bodySignature = reader.signature().value_or("");
        } else if (!reader.skip(*type)) {
            return std::nullopt;
        }
    }
    reader.seek((fieldsEnd + 7) / 8 * 8);
    if (!bodySignature.empty()) {
        message.firstValue = reader.value(bodySignature.substr(0, 1));
    }
    return message;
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
            outcome = connected == Outcome::Silent ? Outcome::Silent : outcome;
            continue;
        }
        BoundedBusClient client(socket);
        outcome = authenticate(socket, client.received_, deadline);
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
    const std::uint32_t serial = ++serial_;
    reply.outcome = sendAll(socket_, methodCallMessage(call, serial), deadline);
    if (reply.outcome != Outcome::Answered) {
        return reply;
    }
    // Signals (such as NameAcquired after Hello) may come first; they are passed over.
    std::string& buffer = received_;
    for (;;) {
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
        const std::optional<ReceivedMessage> message = parseMessage(buffer.substr(0, *length));
        buffer.erase(0, *length);
        if (!message) {
            reply.outcome = Outcome::Unavailable;
            return reply;
        }
        if ((message->type == methodReturnType || message->type == errorType) &&
            message->replySerial == serial) {
            reply.isError = message->type == errorType;
            if (!reply.isError) {
                reply.firstValue = message->firstValue;
            }
            return reply;
        }
    }
}

}  // namespace desktop::bus
