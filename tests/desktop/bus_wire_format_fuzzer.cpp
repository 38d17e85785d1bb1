// libFuzzer's entry to the bounded client's wire format: the bytes are a
// stream a peer sent, split into messages and each one parsed, as the client
// does; and the same bytes taken as one message. Whatever they are, the
// framing and the parser must end without reading past them, crashing or
// leaking (the sanitizers watch), and what they give must hold together.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "desktop/bus_wire_format.h"

namespace {

using desktop::bus::firstMessageLength;
using desktop::bus::largestMessage;
using desktop::bus::parseMessage;

// Stops the run on a result that breaks what the client relies on.
void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void readStream(std::string_view stream) {
    for (;;) {
        const auto length = firstMessageLength(stream);
        if (!length || *length == 0) {
            return;  // refused, or waiting for more
        }
        require(*length <= stream.size() && *length <= largestMessage);
        const auto message = parseMessage(stream.substr(0, *length));
        if (!message) {
            return;  // the client ends the call here
        }
        require(message->type != 0);
        stream.remove_prefix(*length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readStream(bytes);
    if (const auto message = parseMessage(bytes)) {
        // Taken whole, it must be a message the framing finds whole too.
        require(firstMessageLength(bytes) == size);
    }
    return 0;
}
