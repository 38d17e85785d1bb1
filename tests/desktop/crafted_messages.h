#pragma once

// D-Bus messages written byte by byte in either byte order, as a peer might
// send them: well-formed replies, and replies with one part wrong. Written
// here without the client's own code, so that a fault shared by the writer
// and the reader cannot hide.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "desktop/bounded_bus_client.h"

namespace crafted {

enum class ByteOrder { Little, Big };

// Writes values in one byte order; numbers are aligned to their size, as
// the format asks, with the padding filled as told.
class WireWriter {
  public:
    explicit WireWriter(ByteOrder order) : order_(order) {}

    WireWriter& pad(std::size_t boundary, char fill = '\0');
    WireWriter& byte(std::uint8_t value);
    WireWriter& number(std::uint64_t value, std::size_t size);
    WireWriter& uint32(std::uint32_t value) { return number(value, 4); }
    WireWriter& string(std::string_view text);  // length, text, nul
    WireWriter& signature(std::string_view text);
    WireWriter& raw(std::string_view bytes);
    // Overwrites the number of `size` bytes at `at`.
    void patch(std::size_t at, std::uint64_t value, std::size_t size);

    ByteOrder order() const { return order_; }
    const std::string& bytes() const { return bytes_; }

  private:
    ByteOrder order_;
    std::string bytes_;
};

using Write = std::function<void(WireWriter&)>;

struct Field {
    std::uint8_t code;
    std::string type;  // the variant's signature
    Write value;
};

Field textField(std::uint8_t code, const char* type, std::string text);
Field numberField(std::uint8_t code, std::uint32_t value);

// A message with every part open to change.
struct Message {
    std::uint8_t type = 2;  // a method return
    std::uint8_t flags = 0;
    std::uint8_t version = 1;
    std::uint32_t serial = 9;
    std::vector<Field> fields;
    Write body;                               // written from an 8-aligned start
    char headerPadding = '\0';                // the fill between the fields and the body
    std::optional<std::uint32_t> bodyLength;  // declared instead of the true one
    std::optional<std::uint32_t> fieldsLength;

    std::string bytes(ByteOrder order) const;
};

// The answer to the call with this serial, from ":1.0": a body of the
// signature, as written (no signature field when empty).
Message replyTo(std::uint32_t serial, std::string signature, Write body);

// The client's first call after Hello has the serial 2.
constexpr std::uint32_t firstCallSerial = 2;

// How the client ends a call answered with a case's bytes.
enum class Expected {
    Read,        // answered, with the value read right
    Refused,     // unavailable at once: the peer broke the format
    PassedOver,  // a good message but not the answer: silent at the deadline
    Incomplete,  // a message not yet whole: silent at the deadline
};

struct WireCase {
    std::string name;
    std::function<std::string(ByteOrder)> bytes;
    Expected expected;
    std::optional<desktop::bus::Value> firstValue = std::nullopt;  // when read
    bool isError = false;
};

// Every case, each to be sent in both byte orders.
const std::vector<WireCase>& wireCases();

// Names the case in a test's parameter.
void PrintTo(const WireCase& wireCase, std::ostream* out);

// The case's name and its byte order, as a test's name.
std::string caseName(const std::tuple<WireCase, ByteOrder>& caseInOrder);

}  // namespace crafted
