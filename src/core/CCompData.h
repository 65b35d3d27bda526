#pragma once
// One memory block deflated with zlib (default level) into an exact-size
// buffer: undo snapshots, clipboard payloads, thumbnails. Stored form: dword
// compressed size, dword uncompressed size, the zlib stream.
//
// Failures are shown in a message box, as they always were, and also returned
// so that a caller can abort instead of working on with missing data.
#include <cstddef>
#include <cstdint>
#include <vector>

class CFileOperator;

class CCompData {
public:
    CCompData() = default;
    virtual ~CCompData();
    CCompData(const CCompData&) = default;
    CCompData& operator=(const CCompData&) = default;
    CCompData(CCompData&&) noexcept = default;
    CCompData& operator=(CCompData&&) noexcept = default;

    // Replaces the contents with the deflated copy of size bytes; on failure
    // the object holds no bytes.
    bool Compress(const void* source, size_t size);
    // Inflates into a buffer of exactly the uncompressed size; a stream that
    // does not fill it exactly is a failure.
    bool Decompress(void* buffer, size_t bufferSize, bool freeCompressed = false);
    // The same into a new buffer of the uncompressed size.
    bool Decompress(std::vector<uint8_t>& out, bool freeCompressed = false);
    // Deletes the compressed bytes; both sizes stay recorded.
    void Free();

    // The recorded compressed size, plus the object's own size when asked
    // (the undo budget counts this way).
    size_t GetMemorySize(bool withObject) const;
    // Bytes that Write produces.
    uint64_t GetStreamSize() const { return m_data.size() + 8; }
    void Write(CFileOperator& op) const;
    // Throws the corrupt-file exception for sizes the stream cannot hold or
    // that no zlib stream of that length can inflate to.
    void Read(CFileOperator& op);

    // True when no compressed bytes are held (never filled, failed or freed).
    bool IsEmpty() const { return m_data.empty(); }
    int32_t GetCompressedSize() const { return m_compressedSize; }
    int32_t GetUncompressedSize() const { return m_uncompressedSize; }
    const uint8_t* GetData() const { return m_data.data(); }

    // What the undo budget counts for the object itself.
    static constexpr size_t kObjectSize = 24;

private:
    std::vector<uint8_t> m_data;
    int32_t m_compressedSize = 0;
    int32_t m_uncompressedSize = 0;
};
