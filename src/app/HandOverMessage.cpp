/*
 * Packs a command line into a byte message and unpacks it again. Encode builds header and payload
 * in one buffer. The receiving side works in two steps: PayloadLength judges the fixed-size header
 * and tells how many bytes follow, then DecodePayload takes exactly those bytes. A breach of the
 * limits gives an empty optional, not a shortened list.
 */
#include "app/HandOverMessage.h"

#include <cstring>

namespace HandOver {
namespace {

// Shifting instead of copying memory fixes the byte order on any host: 0x0102 is written as 02 01
// 00 00.
void PutDword(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

uint32_t GetDword(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

std::optional<std::vector<uint8_t>> Encode(const std::vector<std::string>& arguments) {
    if (arguments.size() > kMaxArguments) return std::nullopt;
    // Starts at 4 for the argument count. A single argument "a.png" makes 4 + 4 + 5 = 13 payload
    // bytes, and 25 with the header.
    size_t payload = 4;
    for (const std::string& argument : arguments) {
        payload += 4 + argument.size();
        if (payload > kMaxPayload) return std::nullopt;
    }
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    out.reserve(kHeaderSize + payload);
    PutDword(out, uint32_t(payload));
    PutDword(out, uint32_t(arguments.size()));
    for (const std::string& argument : arguments) {
        PutDword(out, uint32_t(argument.size()));
        out.insert(out.end(), argument.begin(), argument.end());
    }
    return out;
}

// The caller must supply kHeaderSize readable bytes, since no size is passed. A length below 4
// could not even hold the count.
std::optional<uint32_t> PayloadLength(const uint8_t* header) {
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return std::nullopt;
    const uint32_t length = GetDword(header + sizeof kMagic);
    if (length < 4 || length > kMaxPayload) return std::nullopt;
    return length;
}

std::optional<std::vector<std::string>> DecodePayload(const uint8_t* payload, size_t size) {
    if (size < 4 || size > kMaxPayload) return std::nullopt;
    const uint32_t count = GetDword(payload);
    if (count > kMaxArguments) return std::nullopt;
    std::vector<std::string> arguments;
    size_t pos = 4;
    for (uint32_t i = 0; i < count; ++i) {
        // pos never passes size, so the subtraction cannot wrap, whereas pos + length might where
        // size_t has 32 bits.
        if (size - pos < 4) return std::nullopt;
        const uint32_t length = GetDword(payload + pos);
        pos += 4;
        if (size - pos < length) return std::nullopt;
        // A path never holds a zero byte; one would name another file.
        if (std::memchr(payload + pos, 0, length)) return std::nullopt;
        arguments.emplace_back(reinterpret_cast<const char*>(payload + pos), length);
        pos += length;
    }
    if (pos != size) return std::nullopt;
    return arguments;
}

}  // namespace HandOver
