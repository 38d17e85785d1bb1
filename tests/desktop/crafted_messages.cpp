/*
 * Builds D-Bus messages byte by byte, well-formed and malformed, and pairs each with the outcome a
 * reader of the stream must reach. A WireWriter lays values out with their alignment and byte
 * order; a Message holds its fields and body as functions that write into such a writer, and runs
 * them when its bytes are asked for. Both lengths in the header are patched in last, once the real
 * sizes are known or a case has put a false one in their place. A case likewise keeps a function
 * from byte order to bytes, so one entry serves both orders. The table of cases is built on first
 * use and then shared by the tests.
 */
#include "crafted_messages.h"

#include <ostream>

namespace crafted {

using desktop::bus::Value;

// Alignment is counted from the start of this writer's own buffer, not from any enclosing message.
// Nothing is added when the size is already a multiple of the boundary, which must not be zero.
// The format wants zeros here; another fill lets a case write padding that must be refused.
WireWriter& WireWriter::pad(std::size_t boundary, char fill) {
    while (bytes_.size() % boundary != 0) {
        bytes_ += fill;
    }
    return *this;
}

WireWriter& WireWriter::byte(std::uint8_t value) {
    bytes_ += static_cast<char>(value);
    return *this;
}

// An integer is aligned to its own size: after 11 bytes, a 4-byte number gets one byte of padding
// and starts at 12. Zeros are appended first to make room, then patch() writes over them, so the
// byte order is dealt with in one place.
WireWriter& WireWriter::number(std::uint64_t value, std::size_t size) {
    pad(size);
    bytes_.append(size, '\0');
    patch(bytes_.size() - size, value, size);
    return *this;
}

// Overwrites bytes that must already exist, and neither grows nor aligns the buffer. For 0x1234 in
// two bytes, little-endian shifts by 0 then 1 byte and gives 34 12; big-endian shifts by 1 then 0
// and gives 12 34.
void WireWriter::patch(std::size_t at, std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t shift = order_ == ByteOrder::Little ? i : size - 1 - i;
        bytes_[at + i] = static_cast<char>((value >> (8 * shift)) & 0xff);
    }
}

// The length leaves out the closing NUL: "hello" is written as 5, five letters and a zero, ten
// bytes from an aligned start. The text is copied unchecked, so cases can pass an inner NUL or
// broken UTF-8.
WireWriter& WireWriter::string(std::string_view text) {
    uint32(static_cast<std::uint32_t>(text.size()));
    return raw(text).byte(0);
}

// Unlike a string's, the length is a single byte, so no padding comes before it. A text longer
// than 255 bytes would have its length cut to the low eight bits.
WireWriter& WireWriter::signature(std::string_view text) {
    byte(static_cast<std::uint8_t>(text.size()));
    return raw(text).byte(0);
}

// Adds neither padding nor a length, which lets cases place bytes where the format would not have
// them.
WireWriter& WireWriter::raw(std::string_view bytes) {
    bytes_ += bytes;
    return *this;
}

// The type decides the layout: "g" takes the one-byte length of a signature, while anything else,
// "s" and "o" alike, is laid out as a string. The text is captured by value because the field is
// written long after this call returns.
Field textField(std::uint8_t code, const char* type, std::string text) {
    const bool isSignature = std::string_view(type) == "g";
    return {code, type, [text, isSignature](WireWriter& out) {
                isSignature ? out.signature(text) : out.string(text);
            }};
}

Field numberField(std::uint8_t code, std::uint32_t value) {
    return {code, "u", [value](WireWriter& out) { out.uint32(value); }};
}

// May be called repeatedly, once for each byte order, as it starts a new writer and leaves the
// message unchanged. The fixed header takes 16 bytes: body length at 4, serial at 8, fields length
// at 12.
std::string Message::bytes(ByteOrder order) const {
    WireWriter out(order);
    out.byte(order == ByteOrder::Little ? 'l' : 'B').byte(type).byte(flags).byte(version);
    out.uint32(0).uint32(serial).uint32(0);  // the lengths are filled in below
    for (const Field& field : fields) {
        // Each field is a struct and so starts on a multiple of 8. The padding goes before a
        // field, never after the last one, which keeps it out of the fields length.
        out.pad(8).byte(field.code).signature(field.type);
        field.value(out);
    }
    // Taken before the header is padded, since that padding is not part of the fields length. In
    // the usual "hello" answer the fields end at 47, so the length is 31 and one byte of padding
    // brings the header to 48.
    const std::size_t fieldsEnd = out.bytes().size();
    out.pad(8, headerPadding);
    // The body gets its own writer so that its size can be measured alone. Its alignment still
    // holds once appended, because the header before it ends on a multiple of 8.
    WireWriter bodyBytes(order);
    if (body) {
        body(bodyBytes);
    }
    out.raw(bodyBytes.bytes());
    // A length set by the case replaces the measured one in the header only; the bytes that follow
    // stay as they were written.
    out.patch(4, bodyLength.value_or(static_cast<std::uint32_t>(bodyBytes.bytes().size())), 4);
    out.patch(12, fieldsLength.value_or(static_cast<std::uint32_t>(fieldsEnd - 16)), 4);
    return out.bytes();
}

// The order of the fields matters to the cases below, which change them by position: reply serial
// at 0, sender at 1, signature at 2 and last. With an empty signature the field is left out
// altogether, as for a reply without a body.
Message replyTo(std::uint32_t serial, std::string signature, Write body) {
    Message message;
    message.fields = {numberField(5, serial), textField(7, "s", ":1.0")};
    if (!signature.empty()) {
        message.fields.push_back(textField(8, "g", signature));
    }
    message.body = std::move(body);
    return message;
}

namespace {

// Header field codes.
constexpr std::uint8_t pathField = 1, interfaceField = 2, memberField = 3, errorNameField = 4,
                       replySerialField = 5, senderField = 7, signatureField = 8, unixFdsField = 9;

Write text(std::string value) {
    return [value](WireWriter& out) { out.string(value); };
}

Message answer(std::string signature, Write body) {
    return replyTo(firstCallSerial, std::move(signature), std::move(body));
}

// The usual answer, "hello", with one change made to it.
std::function<std::string(ByteOrder)> changed(std::function<void(Message&)> change) {
    // Each call changes a freshly built message, so nothing carries over from one byte order to
    // the other. The change comes before the bytes are written: fields it adds or removes are
    // counted in the lengths, unless it sets a length itself.
    return [change](ByteOrder order) {
        Message message = answer("s", text("hello"));
        change(message);
        return message.bytes(order);
    };
}

// An answer whose body is as written, under this signature.
std::function<std::string(ByteOrder)> body(std::string signature, Write write) {
    // The signature is not checked against what the function writes; cases for bodies of the wrong
    // type rest on that.
    return [signature, write](ByteOrder order) { return answer(signature, write).bytes(order); };
}

// Where the usual answer's signature field starts, after three bytes of padding.
std::size_t signatureFieldAt(const std::string& bytes) {
    // Looks for the field's code 8, then its type as a signature: length 1 and "g". In the usual
    // answer that is offset 40, as the sender's text ends at 37.
    return bytes.find(std::string("\x08\x01g", 3));
}

// The usual answer's bytes, then changed as bytes.
std::function<std::string(ByteOrder)> edited(std::function<void(std::string&)> edit) {
    // The edit comes after the lengths are filled in, so the header still announces the whole 58
    // bytes. Cutting the end off therefore gives a message that is not yet complete, not a shorter
    // valid one.
    return [edit](ByteOrder order) {
        std::string bytes = answer("s", text("hello")).bytes(order);
        edit(bytes);
        return bytes;
    };
}

// An array of dictionary entries, its length in bytes counted from the
// first entry.
void dictionary(WireWriter& out, const Write& entries) {
    out.uint32(0);
    // Read back after writing, because the length itself may have needed padding first.
    const std::size_t lengthAt = out.bytes().size() - 4;
    out.pad(8);
    // The padding up to the first entry is not counted in the array's length. In
    // ManyValuesOfEveryAlignment the length stands at 20, the entries run from 24 to 56, and 32 is
    // patched in.
    const std::size_t start = out.bytes().size();
    entries(out);
    out.patch(lengthAt, out.bytes().size() - start, 4);
}

// A variant holding a variant, and so on, `depth` deep, holding "deep".
Write nestedVariants(std::size_t depth) {
    // The body's own "v" is the first variant, and each signature written here gives the type
    // inside one. So 63 makes 64 variants in all, the innermost holding the string, and is read;
    // 64 makes 65 and is refused. Each level costs three bytes, so even 300000 levels take about
    // 900 kB, below the 2 MiB body length that LongerThanTheClientReads announces.
    return [depth](WireWriter& out) {
        for (std::size_t i = 0; i < depth; ++i) {
            out.signature("v");
        }
        out.signature("s").string("deep");
    };
}

// A complete signal with no reply serial, so it can answer no call: a reader has to parse it and
// go on to what follows.
Message signalFromBus() {
    Message signal;
    signal.type = 4;
    signal.fields = {textField(pathField, "o", "/org/freedesktop/DBus"),
                     textField(interfaceField, "s", "org.freedesktop.DBus"),
                     textField(memberField, "s", "NameAcquired"),
                     textField(senderField, "s", ":1.0"), textField(signatureField, "g", "s")};
    signal.body = text(":1.7");
    return signal;
}

std::vector<WireCase> makeCases() {
    const Value hello = std::string("hello");
    // Each entry gives a name, the bytes for a byte order, the outcome, and for messages that are
    // read, the first value and whether it is an error. A value left out means the reader must
    // give none, as for an integer answer. Names must be unique and made of letters and digits,
    // since they become GoogleTest test names.
    std::vector<WireCase> cases = {
        // Well-formed answers, read right.
        {"StringAnswer", body("s", text("hello")), Expected::Read, hello},
        {"BooleanInAVariant", body("v", [](WireWriter& out) { out.signature("b").uint32(1); }),
         Expected::Read, Value(true)},
        {"FalseAnswer", body("b", [](WireWriter& out) { out.uint32(0); }), Expected::Read,
         Value(false)},
        {"ObjectPathAnswer", body("o", text("/org/a11y/bus")), Expected::Read,
         Value(std::string("/org/a11y/bus"))},
        {"VariantsNestedToTheLimit", body("v", nestedVariants(63)), Expected::Read,
         Value(std::string("deep"))},
        {"AnswerOfAnotherTypeHasNoValue", body("u", [](WireWriter& out) { out.uint32(7); }),
         Expected::Read},
        {"EmptyAnswer", body("", {}), Expected::Read},
        {"ManyValuesOfEveryAlignment",
         body("syatna{sv}(xd)gq",
              [](WireWriter& out) {
                  // The values follow the signature one by one. Uneven sizes in between make the
                  // reader skip padding before 2-, 4- and 8-byte values: the string and the byte
                  // end at 11, so the array length after them starts at 12.
                  out.string("hello").byte(0x55);
                  out.uint32(0).pad(8);  // an empty array of 8-byte integers, padded all the same
                  out.number(0xfffe, 2);
                  dictionary(out, [](WireWriter& entries) {
                      // The pad puts each entry on a multiple of 8. The first ends at 40, already
                      // aligned, so the second follows at once.
                      entries.pad(8).string("key").signature("i").uint32(42);
                      entries.pad(8).string("two").signature("as").uint32(0);
                  });
                  // The struct is aligned to 8 whatever it holds. Its second number is the bit
                  // pattern of the double 1.0.
                  out.pad(8).number(0x0102030405060708, 8).number(0x3ff0000000000000, 8);
                  // Here the signature is itself the value, so no dictionary follows it. It takes
                  // seven bytes and ends at 79, leaving one byte of padding before the last
                  // number.
                  out.signature("a{sv}").number(0x1234, 2);
              }),
         Expected::Read, hello},
        {"ErrorAnswer",
         [](ByteOrder order) {
             // The error has a text in its body, yet the expected value is none: an error's text
             // does not count as an answer. The name field added below is required, as
             // ErrorWithoutItsName shows by leaving it out.
             Message error = answer("s", text("no such method"));
             error.type = 3;
             error.fields.push_back(
                 textField(errorNameField, "s", "org.freedesktop.DBus.Error.UnknownMethod"));
             return error.bytes(order);
         },
         Expected::Read, std::nullopt, true},
        {"UnknownFlagsIgnored", changed([](Message& m) { m.flags = 0xff; }), Expected::Read, hello},
        {"FieldOfALaterVersionPassedOver", changed([](Message& m) {
             // Code 200 is no known field, but its value must still be walked by its type to find
             // where it ends. The entry takes ten bytes: six for the key, three for the signature
             // and one for the value.
             m.fields.push_back({200, "a{sv}", [](WireWriter& out) {
                                     dictionary(out, [](WireWriter& entries) {
                                         entries.pad(8).string("k").signature("y").byte(1);
                                     });
                                 }});
         }),
         Expected::Read, hello},
        {"SignalBeforeTheAnswer",
         [](ByteOrder order) {
             // The two are joined with no padding between them. Each message counts its alignment
             // from its own first byte, so the answer may start at any offset in the stream.
             return signalFromBus().bytes(order) + answer("s", text("hello")).bytes(order);
         },
         Expected::Read, hello},

        // Good messages that do not answer the call: the client waits on.
        {"AnswerToAnotherCall",
         [](ByteOrder order) { return replyTo(99, "s", text("hello")).bytes(order); },
         Expected::PassedOver},
        {"MessageOfALaterType", changed([](Message& m) { m.type = 9; }), Expected::PassedOver},
        {"SignalAlone", [](ByteOrder order) { return signalFromBus().bytes(order); },
         Expected::PassedOver},

        // Messages not yet whole: the client waits for the rest.
        {"FixedHeaderCutShort", edited([](std::string& b) { b.resize(10); }), Expected::Incomplete},
        {"FieldsCutShort", edited([](std::string& b) { b.resize(30); }), Expected::Incomplete},
        {"BodyCutShort", edited([](std::string& b) { b.pop_back(); }), Expected::Incomplete},

        // The fixed part of the header wrong.
        {"UnknownByteOrder", edited([](std::string& b) { b[0] = 'X'; }), Expected::Refused},
        {"TypeZero", changed([](Message& m) { m.type = 0; }), Expected::Refused},
        {"VersionZero", changed([](Message& m) { m.version = 0; }), Expected::Refused},
        {"VersionTwo", changed([](Message& m) { m.version = 2; }), Expected::Refused},
        {"SerialZero", changed([](Message& m) { m.serial = 0; }), Expected::Refused},
        {"BodyLengthAllOnes", changed([](Message& m) { m.bodyLength = 0xffffffff; }),
         Expected::Refused},
        {"FieldsLengthAllOnes", changed([](Message& m) { m.fieldsLength = 0xffffffff; }),
         Expected::Refused},
        // In 32 bits, 16 + 0xfffffff0 is 0, and the message would seem 32 bytes long.
        {"FieldsLengthWrapping32Bits", changed([](Message& m) {
             m.fieldsLength = 0xfffffff0;
             m.bodyLength = 32;
         }),
         Expected::Refused},
        // In 32 bits, the header's 48 bytes and this body length add up to 8.
        {"BodyLengthWrapping32Bits", changed([](Message& m) { m.bodyLength = 0xffffffd8; }),
         Expected::Refused},
        {"LongerThanTheClientReads", changed([](Message& m) { m.bodyLength = 2 << 20; }),
         Expected::Refused},
        {"BodyLengthShorterThanTheBody", changed([](Message& m) { m.bodyLength = 8; }),
         Expected::Refused},
        {"BodyLongerThanItsSignature",
         body("s", [](WireWriter& out) { out.string("hello").pad(4).uint32(0x01010101); }),
         Expected::Refused},
        {"FieldsLengthEndingInAField", changed([](Message& m) { m.fieldsLength = 10; }),
         Expected::Refused},

        // Header fields wrong.
        {"FieldCodeZero", changed([](Message& m) { m.fields.push_back(numberField(0, 1)); }),
         Expected::Refused},
        {"ReplySerialAsAString",
         changed([](Message& m) { m.fields[0] = textField(replySerialField, "s", "2"); }),
         Expected::Refused},
        {"ReplySerialZero",
         changed([](Message& m) { m.fields[0] = numberField(replySerialField, 0); }),
         Expected::Refused},
        {"ReplySerialTwice", changed([](Message& m) {
             // The same serial as the first one, so only the repetition is wrong, not a conflict
             // between two values.
             m.fields.push_back(numberField(replySerialField, firstCallSerial));
         }),
         Expected::Refused},
        {"AnswerWithoutReplySerial", changed([](Message& m) { m.fields.erase(m.fields.begin()); }),
         Expected::Refused},
        {"ErrorWithoutItsName", changed([](Message& m) { m.type = 3; }), Expected::Refused},
        {"SignatureFieldAsAString",
         changed([](Message& m) { m.fields[2] = textField(signatureField, "s", "s"); }),
         Expected::Refused},
        {"PathFieldAsAString",
         changed([](Message& m) { m.fields.push_back(textField(pathField, "s", "/a")); }),
         Expected::Refused},
        {"FieldOfTwoTypes", changed([](Message& m) {
             // The value matches its signature, and an unknown code is passed over elsewhere, so
             // the refusal must come from the field holding two types instead of one.
             m.fields.push_back({200, "uu", [](WireWriter& out) { out.uint32(1).uint32(2); }});
         }),
         Expected::Refused},
        {"FieldTypeUnclosed", changed([](Message& m) {
             m.fields.push_back({200, "(u", [](WireWriter& out) { out.pad(8).uint32(1); }});
         }),
         Expected::Refused},
        {"InterfaceOfOneElement",
         changed([](Message& m) { m.fields.push_back(textField(interfaceField, "s", "nodots")); }),
         Expected::Refused},
        {"MemberWithADot",
         changed([](Message& m) { m.fields.push_back(textField(memberField, "s", "Get.All")); }),
         Expected::Refused},
        {"SenderStartingWithADigit",
         changed([](Message& m) { m.fields[1] = textField(senderField, "s", "1bad.name"); }),
         Expected::Refused},
        {"PathWithAnEmptyElement",
         changed([](Message& m) { m.fields.push_back(textField(pathField, "o", "/a//b")); }),
         Expected::Refused},
        {"FileDescriptorsAnnounced",
         changed([](Message& m) { m.fields.push_back(numberField(unixFdsField, 1)); }),
         Expected::Refused},
        {"FieldMisaligned", edited([](std::string& b) {
             // The signature field moved back over the padding before it.
             b.erase(signatureFieldAt(b) - 3, 3);
             // Makes up for the three bytes removed, so the message keeps the length its header
             // announces. Without them it would count as incomplete instead of refused.
             b.append(3, '\0');
         }),
         Expected::Refused},
        {"FieldPaddingNotZero", edited([](std::string& b) { b[signatureFieldAt(b) - 1] = '\x01'; }),
         Expected::Refused},
        {"HeaderPaddingNotZero", changed([](Message& m) { m.headerPadding = '\x01'; }),
         Expected::Refused},

        // Body signatures the format does not allow.
        {"BodyWithoutSignature", changed([](Message& m) { m.fields.pop_back(); }),
         Expected::Refused},
        {"SignatureOfUnknownCode", body("s!", text("hello")), Expected::Refused},
        {"StructUnclosed", body("(s", text("hello")), Expected::Refused},
        {"EmptyStruct", body("()", {}), Expected::Refused},
        {"DictionaryEntryOutsideAnArray", body("{sv}", {}), Expected::Refused},
        {"DictionaryKeyNotBasic", body("a{vs}", [](WireWriter& out) { out.uint32(0); }),
         Expected::Refused},
        {"ArraysNestedTooDeep", body(std::string(33, 'a') + "y", {}), Expected::Refused},
        {"StructsNestedTooDeep", body(std::string(33, '(') + "y" + std::string(33, ')'), {}),
         Expected::Refused},
        {"BodyOfAnotherType", body("b", text("hello")), Expected::Refused},

        // Values the format does not allow.
        {"BooleanTwo", body("b", [](WireWriter& out) { out.uint32(2); }), Expected::Refused},
        {"BooleanAllOnes", body("b", [](WireWriter& out) { out.uint32(0xffffffff); }),
         Expected::Refused},
        {"StringWithoutItsNul",
         body("s", [](WireWriter& out) { out.uint32(5).raw("hellox").pad(8, 'x'); }),
         Expected::Refused},
        {"StringWithANulInside",
         body("s", [](WireWriter& out) { out.string(std::string("he\0lo", 5)); }),
         Expected::Refused},
        {"StringNotUtf8", body("s", text("caf\xc3")), Expected::Refused},
        {"StringWithASurrogate", body("s", text("\xed\xa0\x80")), Expected::Refused},
        {"StringLengthAllOnes",
         body("s", [](WireWriter& out) { out.uint32(0xffffffff).raw("hello").byte(0); }),
         Expected::Refused},
        {"StringLengthPastTheBody",
         body("s", [](WireWriter& out) { out.uint32(64).raw("hello").byte(0); }),
         Expected::Refused},
        {"IntegerMisaligned",
         body("yu", [](WireWriter& out) { out.byte(1).raw("\x01\x01\x01\x01"); }),
         Expected::Refused},
        {"ArrayPaddingNotZero", body("at", [](WireWriter& out) { out.uint32(0).pad(8, '\x01'); }),
         Expected::Refused},
        {"ArrayLengthAllOnes",
         body("au", [](WireWriter& out) { out.uint32(0xffffffff).uint32(1); }), Expected::Refused},
        {"ArrayLengthPastTheBody", body("au", [](WireWriter& out) { out.uint32(8).uint32(1); }),
         Expected::Refused},
        {"ArrayLengthEndingInAnElement",
         body("au", [](WireWriter& out) { out.uint32(6).uint32(1).uint32(2); }), Expected::Refused},
        {"ObjectPathWithATrailingSlash", body("o", text("/org/")), Expected::Refused},
        {"SignatureValueUnclosed", body("g", [](WireWriter& out) { out.signature("(s"); }),
         Expected::Refused},
        {"FileDescriptorValue", body("h", [](WireWriter& out) { out.uint32(0); }),
         Expected::Refused},
        {"VariantOfTwoTypes",
         body("v", [](WireWriter& out) { out.signature("bb").uint32(1).uint32(1); }),
         Expected::Refused},
        {"VariantOfNoType", body("v", [](WireWriter& out) { out.signature(""); }),
         Expected::Refused},
        {"VariantsNestedPastTheLimit", body("v", nestedVariants(64)), Expected::Refused},
        // Deep enough to overflow the stack of a reader that followed it.
        {"VariantsNestedDeeply", body("v", nestedVariants(300000)), Expected::Refused},
    };
    return cases;
}

}  // namespace

const std::vector<WireCase>& wireCases() {
    // Built once, on the first call. Later calls return the same vector, so references and
    // iterators into it stay valid between calls.
    static const std::vector<WireCase> cases = makeCases();
    return cases;
}

// Found by GoogleTest through the argument's namespace, so a failing test shows the case's name
// and not a dump of the object.
void PrintTo(const WireCase& wireCase, std::ostream* out) {
    *out << wireCase.name;
}

// The byte order is part of the name because each case runs once in each order, and GoogleTest
// needs the names within a suite to differ.
std::string caseName(const std::tuple<WireCase, ByteOrder>& caseInOrder) {
    const auto& [wireCase, order] = caseInOrder;
    return wireCase.name + (order == ByteOrder::Little ? "_LittleEndian" : "_BigEndian");
}

}  // namespace crafted
