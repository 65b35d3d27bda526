/*
 * Checks reading a zlib stream through a file object that is told the unpacked length beforehand.
 * Each test packs known bytes into a memory file, reads them back through CInflateFile and
 * compares them with the source. HasFailed() separates a broken stream from one that merely ends
 * or is limited by the declared length.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "core/CInflateFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// i * 31 alone repeats every 256 bytes. Mixing in i >> 9 changes the pattern every 512 bytes,
// which helps to expose data read from a wrong position.
Bytes Content(size_t n) {
    Bytes v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t((i * 31) ^ (i >> 9));
    return v;
}

Bytes Compress(const Bytes& raw) {
    // compress() needs room for the worst case and then sets size to the bytes really used, hence
    // the resize afterwards.
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    compress(out.data(), &size, raw.data(), uLong(raw.size()));
    out.resize(size);
    return out;
}

TEST(InflateFile, ReadsSmallAndLargePiecesAndSeeksWithinTheWindow) {
    const Bytes raw = Content(1 << 20);
    CMemFile input(Compress(raw));
    CInflateFile file(input, raw.size());
    ASSERT_TRUE(file.IsInitialized());
    EXPECT_EQ(file.GetLength(), raw.size());

    Bytes small(10);
    ASSERT_EQ(file.Read(small.data(), 10), 10u);
    EXPECT_EQ(0, std::memcmp(small.data(), raw.data(), 10));
    Bytes large(300000);
    ASSERT_EQ(file.Read(large.data(), uint32_t(large.size())), large.size());
    EXPECT_EQ(0, std::memcmp(large.data(), raw.data() + 10, large.size()));

    // Back over a few bytes, then forward past unread data.
    file.Seek(-7, CFile::current);
    ASSERT_EQ(file.Read(small.data(), 7), 7u);
    // 10 + 300000 bytes were read, and 7 back from 300010 is 300003.
    EXPECT_EQ(0, std::memcmp(small.data(), raw.data() + 300003, 7));
    file.Seek(700000, CFile::begin);
    ASSERT_EQ(file.Read(small.data(), 10), 10u);
    EXPECT_EQ(0, std::memcmp(small.data(), raw.data() + 700000, 10));
    // The position is now 700010, and 100 lies too far back to be reached.
    EXPECT_THROW(file.Seek(100, CFile::begin), CFileException);

    file.Seek(0, CFile::end);
    EXPECT_EQ(file.Read(small.data(), 1), 0u);
    EXPECT_FALSE(file.HasFailed());
}

TEST(InflateFile, NothingBeyondTheDeclaredLength) {
    const Bytes raw = Content(5000);
    CMemFile input(Compress(raw));
    CInflateFile file(input, 100);
    Bytes all(5000);
    EXPECT_EQ(file.Read(all.data(), 5000), 100u);
    EXPECT_FALSE(file.HasFailed());
}

TEST(InflateFile, EndedEarlyIsShortButNotFailed) {
    const Bytes raw = Content(1000);
    CMemFile input(Compress(raw));
    CInflateFile file(input, 2000);
    Bytes all(2000);
    EXPECT_EQ(file.Read(all.data(), 2000), 1000u);
    EXPECT_FALSE(file.HasFailed());
}

TEST(InflateFile, CutOrDamagedStreamsFail) {
    const Bytes raw = Content(200000);
    Bytes packed = Compress(raw);
    {
        // Half of the packed bytes ends before the stream does. The read comes up short and,
        // unlike the early end above, counts as a failure.
        CMemFile cut(packed.data(), packed.size() / 2);
        CInflateFile file(cut, raw.size());
        Bytes all(raw.size());
        EXPECT_LT(file.Read(all.data(), uint32_t(all.size())), raw.size());
        EXPECT_TRUE(file.HasFailed());
    }
    // Spoils the first byte of the zlib header, so not even one byte can be unpacked.
    packed[0] ^= 0xFF;
    CMemFile damaged(packed);
    CInflateFile file(damaged, raw.size());
    uint8_t byte;
    EXPECT_EQ(file.Read(&byte, 1), 0u);
    EXPECT_TRUE(file.HasFailed());
    EXPECT_THROW(file.Write(&byte, 1), CFileException);
}

}  // namespace
