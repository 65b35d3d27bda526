/*
 * Checks file access through CFile and the memory-backed CMemFile by writing, seeking and reading,
 * then comparing bytes. The disk tests use a temporary folder and, where contents matter, a helper
 * outside CFile to write or read the whole file, so one side of the comparison does not depend on
 * the class under test. Sizes and offsets are chosen so that transfers cross 64 KB.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "TestFiles.h"
#include "platform/CFile.h"

namespace {

std::vector<uint8_t> Sequence(size_t n) {
    std::vector<uint8_t> v(n);
    // The i / 251 term keeps the bytes from repeating every 256: byte 0 is 0, but byte 256 is 0 +
    // 1 = 1. Data read from a wrong offset therefore shows up.
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 7 + i / 251);
    return v;
}

}  // namespace

TEST(File, SmallWritesPatchAndReadBack) {
    TempDir dir;
    const std::string path = dir.File("a.bin");
    const auto data = Sequence(200000);
    {
        CFile f(path, CFile::modeCreate | CFile::modeReadWrite);
        // 200000 is 3 * 66666 + 2, so the last write has only 2 bytes; the min keeps it inside the
        // data.
        for (size_t i = 0; i < data.size(); i += 3) f.Write(&data[i], uint32_t(std::min<size_t>(3, data.size() - i)));
        // Read while the file is still open, so position and length must count what was just
        // written.
        EXPECT_EQ(f.GetPosition(), data.size());
        EXPECT_EQ(f.GetLength(), data.size());
        // Patch a field far behind the write position, then go on appending.
        const uint32_t patch = 0xDEADBEEF;
        f.Seek(10, CFile::begin);
        f.Write(&patch, 4);
        f.SeekToEnd();
        f.Write("xy", 2);
        f.Close();
    }
    auto expect = data;
    // The lowest byte comes first, as a little-endian machine stores the value.
    const uint8_t patchBytes[] = {0xEF, 0xBE, 0xAD, 0xDE};
    std::copy(patchBytes, patchBytes + 4, expect.begin() + 10);
    expect.push_back('x');
    expect.push_back('y');
    EXPECT_EQ(ReadAllBytes(path), expect);
}

TEST(File, ReadsAcrossBufferAndSeeksInsideIt) {
    TempDir dir;
    const std::string path = dir.File("b.bin");
    const auto data = Sequence(300000);
    WriteAllBytes(path, data);
    CFile f(path, CFile::modeRead);
    std::vector<uint8_t> got(5);
    // These five bytes run from 65534 to 65538, across the 64 KB mark. The position is then 65539,
    // and going back 3 gives 65536.
    f.Seek(65534, CFile::begin);
    ASSERT_EQ(f.Read(got.data(), 5), 5u);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin() + 65534));
    f.Seek(-3, CFile::current);
    ASSERT_EQ(f.Read(got.data(), 1), 1u);
    EXPECT_EQ(got[0], data[65536]);
    std::vector<uint8_t> big(200000);
    f.SeekToBegin();
    ASSERT_EQ(f.Read(big.data(), uint32_t(big.size())), big.size());
    EXPECT_TRUE(std::equal(big.begin(), big.end(), data.begin()));
    f.Seek(-2, CFile::end);
    // Only two bytes are left, so the read returns 2 rather than throwing.
    EXPECT_EQ(f.Read(got.data(), 5), 2u);
    EXPECT_THROW(f.Seek(-1, CFile::begin), CFileException);
}

TEST(File, SetLengthAndOpenErrors) {
    TempDir dir;
    const std::string path = dir.File("c.bin");
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        f.Write("abcdef", 6);
        f.SetLength(3);
        EXPECT_EQ(f.GetLength(), 3u);
        f.Close();
    }
    EXPECT_EQ(ReadAllBytes(path).size(), 3u);

    CFile missing;
    // Starts with no cause, so the one checked below must come from Open.
    CFileException error(CFileException::none, 0);
    EXPECT_FALSE(missing.Open(dir.File("none/x.bin"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // A folder exists but cannot be opened as a file. The object stays closed, and the read that
    // follows throws.
    EXPECT_FALSE(missing.Open(dir.Path().string(), CFile::modeRead, &error));
    EXPECT_THROW(missing.Read(&error, 1), CFileException);
}

TEST(MemFile, GrowsSeeksAndDetaches) {
    CMemFile f;
    f.Write("hello", 5);
    // Seeking past the end is allowed. The write at 8 makes the length 9 and fills bytes 5 to 7
    // with zeros, which also end the string compared below.
    f.Seek(8, CFile::begin);
    f.Write("!", 1);
    EXPECT_EQ(f.GetLength(), 9u);
    EXPECT_EQ(f.Data()[6], 0);
    f.SeekToBegin();
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, 16), 9u);
    EXPECT_STREQ(buf, "hello");
    f.SetLength(2);
    // Detach hands over the two bytes that remain and leaves the file empty.
    EXPECT_EQ(f.Detach(), (std::vector<uint8_t>{'h', 'e'}));
    EXPECT_EQ(f.GetLength(), 0u);
}
