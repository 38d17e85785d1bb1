#pragma once

// The D-Bus wire format as the bounded client speaks it: the method calls it
// writes, and the messages it reads from whatever peer is on the other end.
// Reading is strict: a message in either byte order is taken only if every
// part of it is as the format allows, and read only within its bytes.
//
// Plain C++, no sockets: the framing and parsing can be fed any bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bounded_bus_client.h"

namespace desktop::bus {

// Message types of the wire format; others may come and are passed over.
enum class MessageType : std::uint8_t {
    MethodCall = 1,
    MethodReturn = 2,
    Error = 3,
    Signal = 4,
};

// Nothing a bus says to a call made here is anywhere near this long.
inline constexpr std::size_t largestMessage = std::size_t{1} << 20;

// The call as bytes, little-endian, numbered with the serial.
std::string methodCallMessage(const MethodCall& call, std::uint32_t serial);

// The length of the first whole message at the front of what was received:
// 0 while more bytes are needed, nullopt if what is there cannot be the start
// of a message this client reads.
std::optional<std::size_t> firstMessageLength(std::string_view received);

// What the client needs of a received message.
struct ReceivedMessage {
    std::uint8_t type = 0;            // a MessageType, or another that is passed over
    std::uint32_t replySerial = 0;    // the call it answers; 0 for none
    std::optional<Value> firstValue;  // the body's first value if a string, path or
                                      // boolean, a variant's content unwrapped
};

// The message that is exactly these bytes; nullopt unless it is one the format
// allows and this client can read (it takes no file descriptors, and nothing
// longer than largestMessage).
std::optional<ReceivedMessage> parseMessage(std::string_view bytes);

}  // namespace desktop::bus
