#pragma once
// The base of the files that stand for a stream passing through: always open,
// never opened by name, nothing to flush or close, with a position and a
// length of their own.
#include <cstdint>
#include <string>

#include "platform/CFile.h"

class CStreamFile : public CFile {
public:
    bool Open(const std::string&, unsigned, CFileException* = nullptr) override { return false; }
    uint64_t GetPosition() const override { return m_pos; }
    uint64_t GetLength() const override { return m_length; }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    bool IsOpen() const override { return true; }

protected:
    explicit CStreamFile(uint64_t length = 0) : m_length(length) {}

    uint64_t m_pos = 0;
    uint64_t m_length;
};
