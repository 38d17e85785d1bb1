// The bounded client's wire format without sockets: crafted messages in both
// byte orders, each part of them wrong in turn, and real replies that GLib's
// D-Bus implementation wrote.
#include "desktop/bus_wire_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <tuple>

#include "crafted_messages.h"

namespace {

using crafted::ByteOrder;
using crafted::Expected;
using crafted::firstCallSerial;
using crafted::WireCase;
using desktop::bus::firstMessageLength;
using desktop::bus::parseMessage;
using desktop::bus::ReceivedMessage;
using desktop::bus::Value;

struct StreamEnd {
    Expected how;
    std::optional<ReceivedMessage> answer;
};

// How a stream of received bytes ends for the call with the serial: split
// into messages and each one parsed, as the client does with what it reads,
// with the answer as the client gives it.
StreamEnd readStream(std::string_view stream, std::uint32_t serial) {
    for (;;) {
        const auto length = firstMessageLength(stream);
        if (!length) {
            return {Expected::Refused, std::nullopt};
        }
        if (*length == 0) {
            return {stream.empty() ? Expected::PassedOver : Expected::Incomplete, std::nullopt};
        }
        auto message = parseMessage(stream.substr(0, *length));
        if (!message) {
            return {Expected::Refused, std::nullopt};
        }
        stream.remove_prefix(*length);
        if ((message->type == 2 || message->type == 3) && message->replySerial == serial) {
            if (message->type == 3) {
                message->firstValue.reset();  // an error's text is no answer
            }
            return {Expected::Read, std::move(message)};
        }
    }
}

class WireCases : public ::testing::TestWithParam<std::tuple<WireCase, ByteOrder>> {};

TEST_P(WireCases, EndInTheirOutcome) {
    const auto& [wireCase, order] = GetParam();
    const std::string bytes = wireCase.bytes(order);
    const StreamEnd end = readStream(bytes, firstCallSerial);
    ASSERT_EQ(end.how, wireCase.expected);
    if (end.answer) {
        EXPECT_EQ(end.answer->type == 3, wireCase.isError);
        EXPECT_EQ(end.answer->firstValue, wireCase.firstValue);
    }
}

INSTANTIATE_TEST_SUITE_P(Crafted, WireCases,
                         ::testing::Combine(::testing::ValuesIn(crafted::wireCases()),
                                            ::testing::Values(ByteOrder::Little, ByteOrder::Big)),
                         [](const auto& caseInOrder) {
                             return crafted::caseName(caseInOrder.param);
                         });

// Every shorter part of a good message asks for more, and is not taken for
// a message of its own.
TEST(Framing, WaitsForTheRestOfEveryGoodMessage) {
    for (const WireCase& wireCase : crafted::wireCases()) {
        for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
            if (wireCase.expected != Expected::Read) {
                continue;
            }
            const std::string bytes = wireCase.bytes(order);
            const std::size_t whole = firstMessageLength(bytes).value_or(0);
            ASSERT_GT(whole, 0u) << wireCase.name;
            for (std::size_t cut = 0; cut < whole; ++cut) {
                const std::string_view part = std::string_view(bytes).substr(0, cut);
                ASSERT_EQ(firstMessageLength(part), 0u) << wireCase.name << " cut at " << cut;
                ASSERT_FALSE(parseMessage(part)) << wireCase.name << " cut at " << cut;
            }
        }
    }
}

// Lengths past what the client reads are refused from the fixed header
// alone, not waited for: counted in 32 bits, the wrapping ones would seem short.
TEST(Framing, RefusesLengthsPastTheLargestMessageFromTheFixedHeader) {
    for (const char* name :
         {"BodyLengthAllOnes", "FieldsLengthAllOnes", "FieldsLengthWrapping32Bits",
          "BodyLengthWrapping32Bits", "LongerThanTheClientReads"}) {
        const auto& cases = crafted::wireCases();
        const auto found = std::find_if(cases.begin(), cases.end(),
                                        [name](const WireCase& c) { return c.name == name; });
        ASSERT_NE(found, cases.end()) << name;
        for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
            const std::string fixedHeader = found->bytes(order).substr(0, 16);
            EXPECT_EQ(firstMessageLength(fixedHeader), std::nullopt) << found->name;
        }
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RealReply {
    const char* file;
    std::optional<Value> firstValue;
    bool isError = false;
};

TEST(RealReplies, AreReadAlikeInBothByteOrders) {
    const RealReply replies[] = {
        {"hello", Value(std::string(":1.42"))},
        {"get-id", Value(std::string("0123456789abcdef0123456789abcdef"))},
        {"name-has-owner-true", Value(true)},
        {"name-has-owner-false", Value(false)},
        {"screen-reader-enabled", Value(true)},
        {"get-address", Value(std::string("unix:path=/run/user/1000/at-spi/bus_0,guid=0f"))},
        {"get-all", std::nullopt},
        {"empty", std::nullopt},
        {"unknown-method", std::nullopt, true},
    };
    for (const RealReply& reply : replies) {
        for (const char* order : {".le", ".be"}) {
            const std::string name = std::string(reply.file) + order;
            const std::string bytes = readFile(std::string(KT_BUS_REPLIES_DIR) + "/" + name);
            const StreamEnd end = readStream(bytes, firstCallSerial);
            ASSERT_EQ(end.how, Expected::Read) << name;
            EXPECT_EQ(end.answer->type == 3, reply.isError) << name;
            EXPECT_EQ(end.answer->firstValue, reply.firstValue) << name;
        }
    }
}

// The writer's calls, read back: a bus would take them.
TEST(WrittenCalls, AreMessagesTheReaderTakes) {
    const std::string call = desktop::bus::methodCallMessage({"org.a11y.Bus",
                                                              "/org/a11y/bus",
                                                              "org.freedesktop.DBus.Properties",
                                                              "Get",
                                                              {"org.a11y.Status", "IsEnabled"}},
                                                             5);
    ASSERT_EQ(firstMessageLength(call), call.size());
    const auto message = parseMessage(call);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->type, 1);
    EXPECT_EQ(message->firstValue, Value(std::string("org.a11y.Status")));
}

}  // namespace
