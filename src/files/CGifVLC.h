#pragma once
// The variable-length code bit stream of GIF image data: codes packed least
// significant bit first. Small and inline, since the LZW coder calls it once
// per code.
#include <cstddef>
#include <cstdint>
#include <vector>

class CGifVLC {
public:
    CGifVLC() = default;
    // A reader over bytes owned by the caller.
    CGifVLC(const uint8_t* input, size_t length) : m_input(input), m_inputLength(length) {}
    virtual ~CGifVLC() = default;

    void Write(uint32_t code, int bits) {
        m_buffer |= uint64_t(code) << m_bitCount;
        m_bitCount += bits;
        while (m_bitCount >= 8) {
            m_output.push_back(uint8_t(m_buffer));
            m_buffer >>= 8;
            m_bitCount -= 8;
        }
    }
    // The last partial byte, its remaining high bits zero.
    void Flush() {
        if (m_bitCount > 0) m_output.push_back(uint8_t(m_buffer));
        m_buffer = 0;
        m_bitCount = 0;
    }
    std::vector<uint8_t>& Output() { return m_output; }

    // False when the input ends before the code is complete.
    bool Read(int bits, uint32_t& code) {
        while (m_bitCount < bits) {
            if (m_position >= m_inputLength) return false;
            m_buffer |= uint64_t(m_input[m_position++]) << m_bitCount;
            m_bitCount += 8;
        }
        code = uint32_t(m_buffer) & ((1u << bits) - 1);
        m_buffer >>= bits;
        m_bitCount -= bits;
        return true;
    }

private:
    uint64_t m_buffer = 0;
    int m_bitCount = 0;
    std::vector<uint8_t> m_output;
    const uint8_t* m_input = nullptr;
    size_t m_inputLength = 0;
    size_t m_position = 0;
};
