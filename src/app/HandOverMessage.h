#pragma once
// The message in which a second start hands its command line to the first:
// the arguments as they were split, without the program's own path.
//
// magic "RUVO2ARG" (8 bytes), u32 payload length, then the payload: u32
// count, and per argument a u32 byte length and its bytes; little-endian.
// Both sides refuse more than kMaxArguments arguments or a payload above
// kMaxPayload bytes, a payload whose lengths do not add up exactly, and an
// argument holding a zero byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace HandOver {

constexpr char kMagic[8] = {'R', 'U', 'V', 'O', '2', 'A', 'R', 'G'};
constexpr size_t kHeaderSize = 12;
constexpr uint32_t kMaxArguments = 4096;
constexpr uint32_t kMaxPayload = 1024 * 1024;
// The one byte the first instance answers with once it has taken the files.
constexpr uint8_t kAcknowledge = 0x06;

// None when the arguments exceed the limits.
std::optional<std::vector<uint8_t>> Encode(const std::vector<std::string>& arguments);
// The payload length a header announces; none for a wrong magic or a length
// above the limit.
std::optional<uint32_t> PayloadLength(const uint8_t* header);
std::optional<std::vector<std::string>> DecodePayload(const uint8_t* payload, size_t size);

}  // namespace HandOver
