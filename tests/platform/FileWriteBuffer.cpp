#include <gtest/gtest.h>

#include <random>

#include "TestFiles.h"
#include "platform/CFile.h"

// The disk file's write buffer against a memory file doing the same: small
// and large writes, patches inside, behind and across the pending bytes,
// seeks past the end, reads in between, truncation.
TEST(FileWriteBuffer, BehavesLikeMemoryUnderMixedOperations) {
    TempDir dir;
    const std::string path = dir.File("model.bin");
    CFile disk(path, CFile::modeCreate | CFile::modeReadWrite);
    CMemFile model;
    std::mt19937 rng(2024);
    std::vector<uint8_t> data(2100000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(rng());
    auto pick = [&](uint32_t n) { return uint32_t(rng() % n); };
    int64_t lastJump = 0;

    for (int step = 0; step < 8000; ++step) {
        SCOPED_TRACE(step);
        const uint32_t op = pick(100);
        if (op < 55) {
            // Mostly fields; now and then blocks that fill the buffer or pass it by.
            const uint32_t size = pick(100);
            const uint32_t n = size == 0 ? 1000000 + pick(1000000) : size < 6 ? 1 + pick(300000) : 1 + pick(64);
            const uint32_t from = pick(uint32_t(data.size() - n));
            disk.Write(&data[from], n);
            model.Write(&data[from], n);
        } else if (op < 75) {
            disk.SeekToEnd();
            model.SeekToEnd();
        } else if (op < 90) {
            // Anywhere, also past the end; a few bytes on; back to around
            // where the last jump went, which is where the buffer starts.
            const uint64_t length = model.GetLength();
            const int64_t pos = int64_t(model.GetPosition());
            const int64_t to = op < 82   ? int64_t(pick(uint32_t(length + 100)))
                               : op < 86 ? pos + 1 + pick(3)
                                         : std::max<int64_t>(0, lastJump - 6 + pick(12));
            disk.Seek(to, CFile::begin);
            model.Seek(to, CFile::begin);
            lastJump = to;
        } else if (op < 98) {
            uint8_t a[300] = {}, b[300] = {};
            const uint32_t n = 1 + pick(300);
            ASSERT_EQ(disk.Read(a, n), model.Read(b, n));
            ASSERT_EQ(std::vector<uint8_t>(a, a + n), std::vector<uint8_t>(b, b + n));
        } else {
            const uint64_t length = pick(uint32_t(model.GetLength() + 1));
            disk.SetLength(length);
            model.SetLength(length);
        }
        ASSERT_EQ(disk.GetPosition(), model.GetPosition());
        ASSERT_EQ(disk.GetLength(), model.GetLength());
    }
    disk.Close();
    EXPECT_EQ(ReadAllBytes(path), model.Data());
}
