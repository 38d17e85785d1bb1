#include "bus_wire_format.h"

#include <algorithm>

namespace desktop::bus {
namespace {

constexpr char littleEndian = 'l';
constexpr char bigEndian = 'B';
constexpr std::uint8_t protocolVersion = 1;

// Header field codes.
enum FieldCode : std::uint8_t {
    invalidField = 0,
    pathField = 1,
    interfaceField = 2,
    memberField = 3,
    errorNameField = 4,
    replySerialField = 5,
    destinationField = 6,
    senderField = 7,
    signatureField = 8,
    unixFdsField = 9,
};

// The fixed part of the header: byte order, type, flags, version, body
// length, serial and the length of the header fields.
constexpr std::size_t fixedHeaderLength = 16;
constexpr std::size_t typeAt = 1;
constexpr std::size_t versionAt = 3;
constexpr std::size_t bodyLengthAt = 4;
constexpr std::size_t serialAt = 8;
constexpr std::size_t fieldsLengthAt = 12;

// Limits of the format: names and signatures, the nesting of containers
// within a signature and within a value (variants count there), arrays.
constexpr std::size_t longestName = 255;
constexpr int deepestArrays = 32;
constexpr int deepestStructs = 32;
constexpr int deepestValue = 64;
constexpr std::uint32_t longestArray = std::uint32_t{1} << 26;

// An unsigned integer of `size` bytes at `at`, which the caller has checked
// lies within the bytes.
std::uint64_t unsignedAt(std::string_view bytes, std::size_t at, std::size_t size, bool big) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t index = big ? at + i : at + size - 1 - i;
        value = (value << 8) | static_cast<unsigned char>(bytes[index]);
    }
    return value;
}

// ---- Signatures and names -------------------------------------------------

bool isBasicType(char code) {
    static constexpr std::string_view basic = "ybnqiuxtdhsog";
    return basic.find(code) != std::string_view::npos;
}

// Where the single complete type that starts at `at` ends; nullopt if none
// starts there, or its containers nest deeper than the format allows.
std::optional<std::size_t> completeTypeEnd(std::string_view signature, std::size_t at, int arrays,
                                           int structs) {
    if (at >= signature.size()) {
        return std::nullopt;
    }
    const char code = signature[at];
    if (isBasicType(code) || code == 'v') {
        return at + 1;
    }
    if (code == 'a') {
        if (arrays == deepestArrays) {
            return std::nullopt;
        }
        if (at + 1 < signature.size() && signature[at + 1] == '{') {
            // A dictionary entry: a basic key and one value, only as an array's element.
            if (structs == deepestStructs || at + 2 >= signature.size() ||
                !isBasicType(signature[at + 2])) {
                return std::nullopt;
            }
            const auto valueEnd = completeTypeEnd(signature, at + 3, arrays + 1, structs + 1);
            if (!valueEnd || *valueEnd >= signature.size() || signature[*valueEnd] != '}') {
                return std::nullopt;
            }
            return *valueEnd + 1;
        }
        return completeTypeEnd(signature, at + 1, arrays + 1, structs);
    }
    if (code == '(') {
        if (structs == deepestStructs) {
            return std::nullopt;
        }
        std::size_t next = at + 1;
        int members = 0;
        while (next < signature.size() && signature[next] != ')') {
            const auto memberEnd = completeTypeEnd(signature, next, arrays, structs + 1);
            if (!memberEnd) {
                return std::nullopt;
            }
            next = *memberEnd;
            ++members;
        }
        if (next >= signature.size() || members == 0) {
            return std::nullopt;
        }
        return next + 1;
    }
    return std::nullopt;  // a closing bracket, a lone '{' or a code the format lacks
}

// A signature: any number of complete types, at most 255 codes.
bool isValidSignature(std::string_view signature) {
    if (signature.size() > longestName) {
        return false;
    }
    for (std::size_t at = 0; at < signature.size();) {
        const auto end = completeTypeEnd(signature, at, 0, 0);
        if (!end) {
            return false;
        }
        at = *end;
    }
    return true;
}

bool isSingleCompleteType(std::string_view signature) {
    return completeTypeEnd(signature, 0, 0, 0) == signature.size();
}

bool isNameCharacter(char c, bool hyphens) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           (hyphens && c == '-');
}

// How many dot-separated elements the name has, or 0 if one of them is
// empty or has a character the kind of name does not allow.
std::size_t nameElements(std::string_view name, bool digitFirst, bool hyphens) {
    std::size_t elements = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = std::min(name.find('.', start), name.size());
        const std::string_view element = name.substr(start, dot - start);
        if (element.empty() || (!digitFirst && element[0] >= '0' && element[0] <= '9')) {
            return 0;
        }
        for (const char c : element) {
            if (!isNameCharacter(c, hyphens)) {
                return 0;
            }
        }
        ++elements;
        if (dot == name.size()) {
            return elements;
        }
        start = dot + 1;
    }
}

// Interface and error names: two or more elements.
bool isInterfaceName(std::string_view name) {
    return name.size() <= longestName && nameElements(name, false, false) >= 2;
}

bool isMemberName(std::string_view name) {
    return name.size() <= longestName && nameElements(name, false, false) == 1;
}

// A unique name (":1.42") or a well-known one ("org.a11y.Bus").
bool isBusName(std::string_view name) {
    if (name.size() > longestName) {
        return false;
    }
    if (!name.empty() && name[0] == ':') {
        return nameElements(name.substr(1), true, true) >= 2;
    }
    return nameElements(name, false, true) >= 2;
}

bool isObjectPath(std::string_view path) {
    if (path == "/") {
        return true;
    }
    if (path.empty() || path[0] != '/' || path.back() == '/') {
        return false;
    }
    for (std::size_t i = 1; i < path.size(); ++i) {
        const bool slash = path[i] == '/';
        if ((slash && path[i - 1] == '/') || (!slash && !isNameCharacter(path[i], false))) {
            return false;
        }
    }
    return true;
}

// UTF-8 as the format asks of every string: no overlong forms, no
// surrogates, nothing past U+10FFFF.
bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            point = lead & 0x1fu;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            point = lead & 0x0fu;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            point = lead & 0x07u;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0u) != 0x80u) {
                return false;
            }
            point = (point << 6) | (next & 0x3fu);
        }
        const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < least || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
            return false;
        }
        i += length;
    }
    return true;
}

// ---- Reading values -------------------------------------------------------

std::size_t alignmentOf(char code) {
    switch (code) {
        case 'n':
        case 'q':
            return 2;
        case 'b':
        case 'i':
        case 'u':
        case 'h':
        case 's':
        case 'o':
        case 'a':
            return 4;
        case 'x':
        case 't':
        case 'd':
        case '(':
        case '{':
            return 8;
        default:
            return 1;  // y, g, v
    }
}

// Reads the values of one message in its byte order, each read checked
// against the message's end; offsets count from the message's first byte.
class MessageReader {
  public:
    MessageReader(std::string_view bytes, bool big) : bytes_(bytes), big_(big) {}

    std::size_t position() const { return at_; }
    void seek(std::size_t at) { at_ = at; }

    // Skips the padding up to the boundary; the format wants it all zero.
    bool align(std::size_t boundary) {
        const std::size_t aligned = (at_ + boundary - 1) / boundary * boundary;
        if (aligned > bytes_.size()) {
            return false;
        }
        for (; at_ < aligned; ++at_) {
            if (bytes_[at_] != '\0') {
                return false;
            }
        }
        return true;
    }

    std::optional<std::uint64_t> fixed(std::size_t size) {
        if (!align(size) || bytes_.size() - at_ < size) {
            return std::nullopt;
        }
        const std::uint64_t value = unsignedAt(bytes_, at_, size, big_);
        at_ += size;
        return value;
    }

    std::optional<std::uint8_t> byte() {
        const auto value = fixed(1);
        return value ? std::optional(static_cast<std::uint8_t>(*value)) : std::nullopt;
    }

    std::optional<std::uint32_t> uint32() {
        const auto value = fixed(4);
        return value ? std::optional(static_cast<std::uint32_t>(*value)) : std::nullopt;
    }

    // A string's or signature's text: as many bytes as its length (read
    // before it) says, then a nul, and none within.
    std::optional<std::string_view> text(std::optional<std::uint64_t> length) {
        if (!length || *length >= bytes_.size() - at_) {
            return std::nullopt;
        }
        const auto size = static_cast<std::size_t>(*length);
        const std::string_view value = bytes_.substr(at_, size);
        if (bytes_[at_ + size] != '\0' || value.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        at_ += value.size() + 1;
        return value;
    }

    std::optional<std::string_view> string() {
        const auto value = text(fixed(4));
        return value && isUtf8(*value) ? value : std::nullopt;
    }

    std::optional<std::string_view> signature() {
        const auto value = text(fixed(1));
        return value && isValidSignature(*value) ? value : std::nullopt;
    }

    // Reads one value of the single complete type, checking it whole. The
    // first value of a body is kept when it is a string, a path or a
    // boolean, looked for inside variants.
    bool value(std::string_view type, int depth, std::optional<Value>* kept) {
        switch (type[0]) {
            case 'y':
                return byte().has_value();
            case 'n':
            case 'q':
                return fixed(2).has_value();
            case 'i':
            case 'u':
                return fixed(4).has_value();
            case 'x':
            case 't':
            case 'd':
                return fixed(8).has_value();
            case 'h':
                return false;  // a file descriptor's index: this client takes none
            case 'b':
                return boolean(kept);
            case 's':
            case 'o':
                return stringValue(type[0] == 'o', kept);
            case 'g':
                return signature().has_value();
            case 'v':
                return variant(depth, kept);
            case 'a':
                return array(type.substr(1), depth);
            default:
                return structure(type, depth);
        }
    }

  private:
    bool boolean(std::optional<Value>* kept) {
        const auto flag = uint32();
        if (!flag || *flag > 1) {
            return false;
        }
        if (kept != nullptr) {
            *kept = Value(*flag == 1);
        }
        return true;
    }

    bool stringValue(bool path, std::optional<Value>* kept) {
        const auto text = string();
        if (!text || (path && !isObjectPath(*text))) {
            return false;
        }
        if (kept != nullptr) {
            *kept = Value(std::string(*text));
        }
        return true;
    }

    bool variant(int depth, std::optional<Value>* kept) {
        const auto inner = signature();
        return inner && depth < deepestValue && isSingleCompleteType(*inner) &&
               value(*inner, depth + 1, kept);
    }

    bool array(std::string_view element, int depth) {
        const auto length = uint32();
        if (!length || *length > longestArray || depth >= deepestValue ||
            !align(alignmentOf(element[0])) || bytes_.size() - at_ < *length) {
            return false;
        }
        const std::size_t end = at_ + *length;
        while (at_ < end) {
            if (!value(element, depth + 1, nullptr)) {
                return false;
            }
        }
        return at_ == end;
    }

    // A struct "(…)" or a dictionary entry "{…}": its members in turn.
    bool structure(std::string_view type, int depth) {
        if (depth >= deepestValue || !align(8)) {
            return false;
        }
        const std::string_view members = type.substr(1, type.size() - 2);
        for (std::size_t at = 0; at < members.size();) {
            const std::size_t end = *completeTypeEnd(members, at, 0, 0);
            if (!value(members.substr(at, end - at), depth + 1, nullptr)) {
                return false;
            }
            at = end;
        }
        return true;
    }

    std::string_view bytes_;
    bool big_;
    std::size_t at_ = 0;
};

// ---- The header -----------------------------------------------------------

struct HeaderFields {
    std::uint32_t seen = 0;  // a bit for each known field code met
    std::uint32_t replySerial = 0;
    std::string_view bodySignature;
};

// The type each known field's value must have.
constexpr std::string_view fieldTypes[] = {"", "o", "s", "s", "s", "u", "s", "s", "g", "u"};

// Reads the value of one header field into the fields, checking that it is
// of the field's type and a value the field allows.
bool readField(MessageReader& reader, std::uint8_t code, std::string_view type,
               HeaderFields& fields) {
    if (code == invalidField) {
        return false;
    }
    if (code > unixFdsField) {
        return reader.value(type, 1, nullptr);  // a field of a later version: passed over
    }
    const std::uint32_t bit = std::uint32_t{1} << code;
    if ((fields.seen & bit) != 0 || type != fieldTypes[code]) {
        return false;
    }
    fields.seen |= bit;
    if (code == signatureField) {
        const auto signature = reader.signature();
        fields.bodySignature = signature.value_or("");
        return signature.has_value();
    }
    if (code == replySerialField) {
        const auto serial = reader.uint32();
        fields.replySerial = serial.value_or(0);
        return fields.replySerial != 0;  // no message has the serial 0
    }
    if (code == unixFdsField) {
        const auto count = reader.uint32();
        return count == 0u;  // file descriptors: this client never asks to receive any
    }
    const auto text = reader.string();
    if (!text) {
        return false;
    }
    switch (code) {
        case pathField:
            return isObjectPath(*text);
        case interfaceField:
        case errorNameField:
            return isInterfaceName(*text);
        case memberField:
            return isMemberName(*text);
        default:
            return isBusName(*text);  // the destination or the sender
    }
}

// The fields each type of message must have.
bool hasRequiredFields(std::uint8_t type, std::uint32_t seen) {
    const auto has = [seen](std::uint8_t code) { return (seen & (std::uint32_t{1} << code)) != 0; };
    switch (static_cast<MessageType>(type)) {
        case MessageType::MethodCall:
            return has(pathField) && has(memberField);
        case MessageType::MethodReturn:
            return has(replySerialField);
        case MessageType::Error:
            return has(errorNameField) && has(replySerialField);
        case MessageType::Signal:
            return has(pathField) && has(interfaceField) && has(memberField);
    }
    return true;  // a later type: nothing is asked of it here
}

// Reads the array of header fields, from after the fixed part to its end.
std::optional<HeaderFields> readHeaderFields(MessageReader& reader, std::size_t fieldsEnd) {
    HeaderFields fields;
    reader.seek(fixedHeaderLength);
    while (reader.position() < fieldsEnd) {
        if (!reader.align(8)) {
            return std::nullopt;
        }
        const auto code = reader.byte();
        const auto type = reader.signature();
        if (!code || !type || !isSingleCompleteType(*type) ||
            !readField(reader, *code, *type, fields)) {
            return std::nullopt;
        }
    }
    if (reader.position() != fieldsEnd) {
        return std::nullopt;
    }
    return fields;
}

// Reads the whole body against its signature, keeping the first value.
bool readBody(MessageReader& reader, std::string_view signature, ReceivedMessage& message) {
    for (std::size_t at = 0; at < signature.size();) {
        const std::size_t end = *completeTypeEnd(signature, at, 0, 0);
        if (!reader.value(signature.substr(at, end - at), 0,
                          at == 0 ? &message.firstValue : nullptr)) {
            return false;
        }
        at = end;
    }
    return true;
}

// The message's byte order, from its first byte.
std::optional<bool> isBigEndian(std::string_view bytes) {
    if (bytes.empty() || (bytes[0] != littleEndian && bytes[0] != bigEndian)) {
        return std::nullopt;
    }
    return bytes[0] == bigEndian;
}

// The length the fixed header gives the whole message, or nullopt if more
// than this client reads. Counted in 64 bits: no sum of two 32-bit lengths
// wraps there, whatever the width of size_t.
std::optional<std::size_t> declaredLength(std::string_view bytes, bool big) {
    const std::uint64_t bodyLength = unsignedAt(bytes, bodyLengthAt, 4, big);
    const std::uint64_t fieldsLength = unsignedAt(bytes, fieldsLengthAt, 4, big);
    const std::uint64_t total = (fixedHeaderLength + fieldsLength + 7) / 8 * 8 + bodyLength;
    if (total > largestMessage) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(total);
}

// ---- Writing --------------------------------------------------------------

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

}  // namespace

std::string methodCallMessage(const MethodCall& call, std::uint32_t serial) {
    MessageWriter body;
    for (const std::string& argument : call.arguments) {
        body.string(argument);  // the body starts 8-aligned, so its offsets align alike
    }
    MessageWriter message;
    message.byte(littleEndian);
    message.byte(static_cast<std::uint8_t>(MessageType::MethodCall));
    message.byte(0);  // flags: a reply is wanted, and the service may be started for it
    message.byte(protocolVersion);
    message.uint32(static_cast<std::uint32_t>(body.size()));
    message.uint32(serial);
    const std::size_t fieldsLengthPosition = message.size();
    message.uint32(0);
    const std::size_t fieldsStart = message.size();
    message.field(pathField, "o", call.path);
    message.field(interfaceField, "s", call.interface);
    message.field(memberField, "s", call.member);
    message.field(destinationField, "s", call.destination);
    if (!call.arguments.empty()) {
        message.field(signatureField, "g", std::string(call.arguments.size(), 's'));
    }
    message.patchUint32(fieldsLengthPosition,
                        static_cast<std::uint32_t>(message.size() - fieldsStart));
    message.align(8);
    return message.bytes() + body.bytes();
}

std::optional<std::size_t> firstMessageLength(std::string_view received) {
    if (received.empty()) {
        return 0;
    }
    const auto big = isBigEndian(received);
    if (!big) {
        return std::nullopt;
    }
    if (received.size() < fixedHeaderLength) {
        return 0;
    }
    const auto length = declaredLength(received, *big);
    if (!length) {
        return std::nullopt;
    }
    return received.size() >= *length ? *length : 0;
}

std::optional<ReceivedMessage> parseMessage(std::string_view bytes) {
    const auto big = isBigEndian(bytes);
    if (!big || bytes.size() < fixedHeaderLength || declaredLength(bytes, *big) != bytes.size()) {
        return std::nullopt;
    }
    ReceivedMessage message;
    message.type = static_cast<std::uint8_t>(bytes[typeAt]);
    // The flags change nothing in reading, and unknown ones are to be ignored.
    if (message.type == 0 || static_cast<std::uint8_t>(bytes[versionAt]) != protocolVersion ||
        unsignedAt(bytes, serialAt, 4, *big) == 0) {
        return std::nullopt;
    }
    MessageReader reader(bytes, *big);
    const std::size_t fieldsEnd =
        fixedHeaderLength + static_cast<std::size_t>(unsignedAt(bytes, fieldsLengthAt, 4, *big));
    const auto fields = readHeaderFields(reader, fieldsEnd);
    if (!fields || !hasRequiredFields(message.type, fields->seen) || !reader.align(8)) {
        return std::nullopt;
    }
    message.replySerial = fields->replySerial;
    if (!readBody(reader, fields->bodySignature, message) || reader.position() != bytes.size()) {
        return std::nullopt;
    }
    return message;
}

}  // namespace desktop::bus
