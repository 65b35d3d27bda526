#pragma once
// The documents open in one capture window's list and the active one. The
// index is stored in 16 bits: -1 (none) is written as 0xFFFF and read back
// as 65535, which names no entry.
#include <cstdint>
#include <string>
#include <vector>

class CFileOperator;
class CFileOperatorChunk;

class CFileGroupAnimation {
public:
    virtual ~CFileGroupAnimation() = default;
    void WriteChunks(CFileOperatorChunk& writer) const;
    // Replaces the paths and the index with the block's.
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    std::vector<std::string> m_paths;
    int m_active = -1;
};
