// Work-group files: a round trip, an independent reader, refused and damaged
// files, old colour chunks and the thumbnail's checks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ImageTools.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CCompData.h"
#include "core/CFileOperatorChunk.h"
#include "engine/CDibSection.h"
#include "files/CFileGroup.h"
#include "files/CSerializerFileGroup.h"
#include "platform/CFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a 24-bit picture in which a pixel's bytes tell its place: x * 10, then y * 20, then a
// constant 200. Pixel (1, 1) is thus 10, 20, 200, the 0a14c8 that the Python reader must find. The
// values wrap at 256, so from x = 26 on the first byte repeats earlier ones; the 90-pixel picture
// below is therefore compared by size alone.
std::unique_ptr<CDibSection> Picture(int width, int height) {
    auto dib = std::make_unique<CDibSection>();
    EXPECT_TRUE(dib->CreateEx(width, height, 24));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = dib->GetRow(y) + 3 * x;
            pixel[0] = uint8_t(x * 10);
            pixel[1] = uint8_t(y * 20);
            pixel[2] = 200;
        }
    return dib;
}

// Two entries with mostly equal values; the path number, active flag, zoom and last placement byte
// depend on i, so swapped or merged documents show up. The grid and the player's saved zoom are
// left alone on purpose of the round trip, which expects 1 for both.
CFileGroup TwoDocuments() {
    CFileGroup group;
    for (int i = 0; i < 2; ++i) {
        auto entry = std::make_unique<CFileGroupData>();
        entry->m_path = "/work/画像" + std::to_string(i) + ".png";
        entry->m_active = i == 1;
        entry->m_zoom = 4 + i;
        // One negative value and one above 65535: storing the scroll position unsigned or in 16
        // bits would lose one of them.
        entry->m_scroll[0] = -3;
        entry->m_scroll[1] = 70000;
        // Indices 0 and 43 are the two ends of the 44 bytes that chunk 1002 holds, so a block cut
        // short or shifted does not compare equal.
        entry->m_placement[0] = 44;
        entry->m_placement[43] = uint8_t(i + 1);
        entry->m_navigator.m_savedScroll[1] = 9;
        entry->m_onionMode = 7;
        entry->m_onionPath = "/onion.png";
        entry->m_currentPage = 1;
        // The first page keeps its defaults and the second gets values, which shows whether page
        // data stays with its own page.
        entry->m_pages.resize(2);
        entry->m_pages[1].m_editLayer = 3;
        entry->m_pages[1].m_layerScroll = 12;
        entry->m_drawColor.m_index = 5;
        entry->m_backColor.m_color = RGBTRIPLE{1, 2, 3};
        entry->m_player.zoom = 2;
        group.m_entries.push_back(std::move(entry));
    }
    group.m_lists[CFileGroup::kCaptureList].m_paths = {"/a.cap", "/b.cap"};
    group.m_lists[CFileGroup::kCaptureList].m_active = 1;
    group.m_lists[CFileGroup::kGroupList].m_paths = {"/g.cgg"};
    // The active index is stored in 16 unsigned bits, so -1 comes back as 65535 and not as -1. The
    // third list is not touched at all.
    group.m_lists[CFileGroup::kGroupList].m_active = -1;
    return group;
}

// The whole group, the magic and the chunks written by hand.
Bytes GroupFile(const std::function<void(CFileOperatorChunk&)>& chunks) {
    // The writer works on memory, so a test can lay out chunks that CFileGroup::Write need not
    // produce. The magic is 16 bytes: 11 characters padded with 5 spaces, without the terminating
    // zero.
    CMemFile file;
    CFileOperatorChunk writer(&file);
    writer.Write("RUVO2 GROUP     ", 16);
    chunks(writer);
    return file.Data();
}

// Writes a group, reads it into a fresh object and compares field by field. The host records
// message boxes, and the last line requires that neither direction raised one.
TEST(GroupFile, TwoDocumentsAndListsRoundTrip) {
    RecordingHost host;
    TempDir dir;
    const std::string path = dir.File("work.grp");
    CFileGroup written = TwoDocuments();
    // The group takes over the picture, which is why the comparison below gets it back through
    // GetThumbnail.
    written.SetThumbnail(Picture(5, 3));
    ASSERT_TRUE(written.Write(path));
    CFileGroup read;
    ASSERT_TRUE(CFileGroup::Read(read, path));
    // An ASSERT, because the loop below indexes both entries.
    ASSERT_EQ(read.m_entries.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const CFileGroupData& a = *written.m_entries[i];
        const CFileGroupData& b = *read.m_entries[i];
        EXPECT_EQ(b.m_path, a.m_path);
        EXPECT_EQ(b.m_active, a.m_active);
        EXPECT_EQ(std::memcmp(b.m_placement, a.m_placement, sizeof a.m_placement), 0);
        EXPECT_EQ(b.m_zoom, a.m_zoom);
        EXPECT_EQ(b.m_scroll[0], -3);
        EXPECT_EQ(b.m_scroll[1], 70000);
        EXPECT_EQ(b.m_navigator.m_savedScroll[1], 9);
        EXPECT_EQ(b.m_onionMode, 7);
        EXPECT_EQ(b.m_onionPath, "/onion.png");
        // TwoDocuments does not set this field, so 1 is what an untouched entry carries through
        // the file.
        EXPECT_EQ(b.m_grid, 1);
        ASSERT_EQ(b.m_pages.size(), 2u);
        EXPECT_EQ(b.m_pages[1].m_editLayer, 3);
        EXPECT_EQ(b.m_pages[1].m_layerScroll, 12);
        EXPECT_EQ(b.m_drawColor.m_index, 5);
        EXPECT_FALSE(b.m_backColor.IsDifferent(a.m_backColor));
        EXPECT_EQ(b.m_player.zoom, 2);
        EXPECT_EQ(b.m_player.savedZoom, 1);
    }
    EXPECT_EQ(read.m_lists[0].m_paths, written.m_lists[0].m_paths);
    EXPECT_EQ(read.m_lists[0].m_active, 1);
    EXPECT_EQ(read.m_lists[1].m_paths, written.m_lists[1].m_paths);
    // Written as -1; see TwoDocuments. Code that reads a group has to expect 65535 here.
    EXPECT_EQ(read.m_lists[1].m_active, 65535);
    EXPECT_TRUE(read.m_lists[2].m_paths.empty());
    ASSERT_NE(read.GetThumbnail(), nullptr);
    EXPECT_EQ(read.GetThumbnail()->GetWidth(), 5);
    // Row 2 is the last of three rows, and 15 bytes are its five pixels of 3 bytes. Anything that
    // follows the pixels in the row is left out of the comparison.
    EXPECT_EQ(std::memcmp(read.GetThumbnail()->GetRow(2), written.GetThumbnail()->GetRow(2), 15), 0);
    EXPECT_TRUE(host.boxes.empty());
}

// A round trip cannot notice a mistake that writer and reader share, so here a separate parser
// checks the bytes. A failed assert in the script ends Python with a nonzero status, which fails
// the test and prints the script's output.
TEST(GroupFile, PythonReaderAgrees) {
    ASSERT_TRUE(tools::HasTool(tools::kPython));
    TempDir dir;
    const std::string path = dir.File("work.grp");
    CFileGroup group = TwoDocuments();
    group.SetThumbnail(Picture(4, 2));
    ASSERT_TRUE(group.Write(path));
    // A chunk is a 16-bit tag, a 32-bit size and the body, little-endian and unpadded, so the next
    // one starts 6 + size bytes further on. Documents, pages and lists nest chunks in their
    // bodies, and the same generator walks them; its final assert demands that the sizes add up
    // exactly. The order of a document's first 17 and last 5 chunks is fixed too. Paths are
    // decoded from cp932, so writing them in another encoding would garble the Japanese names.
    const std::string script = R"(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:16] == b'RUVO2 GROUP     '
def chunks(buf):
    pos = 0
    while pos < len(buf):
        tag, size = struct.unpack_from('<HI', buf, pos)
        yield tag, buf[pos + 6:pos + 6 + size]
        pos += 6 + size
    assert pos == len(buf)
out = []
for tag, body in chunks(data[16:]):
    if tag == 1000:
        fields = dict()
        order = []
        for t, b in chunks(body):
            order.append(t)
            fields.setdefault(t, []).append(b)
        assert order[:17] == list(range(1000, 1013)) + [1014, 1015, 2000, 2001], order
        assert order[-5:] == [3000, 3001, 3004, 3005, 1013], order
        assert len(fields[1002][0]) == 44
        zoom, = struct.unpack('<i', fields[1003][0])
        sx, sy = struct.unpack('<ii', fields[1004][0])
        page, = struct.unpack('<H', fields[2000][0])
        layers = [dict(chunks(p))[1000] for p in fields.get(2002, [])]
        out.append('doc %s active=%d zoom=%d scroll=%d,%d page=%d pages=%d layer1=%d' % (
            fields[1001][0].decode('cp932'), fields[1000][0][0], zoom, sx, sy, page, len(layers),
            struct.unpack('<H', layers[1])[0]))
    elif tag in (1001, 1002, 1003):
        paths = [b.decode('cp932') for t, b in chunks(body) if t == 1000]
        active = [struct.unpack('<H', b)[0] for t, b in chunks(body) if t == 1001]
        out.append('list %d %s %d' % (tag, ','.join(paths), active[0]))
    elif tag == 1004:
        w, h, csize, usize = struct.unpack_from('<HHII', body)
        pixels = zlib.decompress(body[12:12 + csize])
        assert len(pixels) == usize == w * h * 3 and len(body) == 12 + csize
        out.append('thumb %dx%d %s' % (w, h, pixels[3 * 5:3 * 6].hex()))
print('\n'.join(out))
)";
    std::string output;
    ASSERT_EQ(tools::RunPython(dir, script, {path}, &output), 0) << output;
    // The thumbnail's sample is pixel 5 of a picture 4 wide, which is x = 1, y = 1, hence 0a 14
    // c8. With the rows stored in reverse the middle byte would be 00. The third list has no
    // paths, which leaves two spaces before its 65535.
    EXPECT_EQ(output,
              "doc /work/画像0.png active=0 zoom=4 scroll=-3,70000 page=1 pages=2 layer1=3\n"
              "doc /work/画像1.png active=1 zoom=5 scroll=-3,70000 page=1 pages=2 layer1=3\n"
              "list 1001 /a.cap,/b.cap 1\n"
              "list 1002 /g.cgg 65535\n"
              "list 1003  65535\n"
              "thumb 4x2 0a14c8\n");
}

// Covers a file with the wrong magic and a file that does not exist. The 40 bytes are more than
// the 16 of the magic, so the first is refused for its content and not for being too short.
TEST(GroupFile, RefusedFilesGiveTheirMessageWithThePath) {
    RecordingHost host;
    TempDir dir;
    const std::string other = dir.File("other.grp");
    WriteAllBytes(other, Bytes(40, 'x'));
    CFileGroup group;
    EXPECT_FALSE(CFileGroup::Read(group, other));
    EXPECT_FALSE(CFileGroup::Read(group, dir.File("missing.grp")));
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, "このファイルはRUVO2の作業グループファイルではありません。\n\n" + other);
    EXPECT_EQ(host.boxes[1].text, "ファイルのオープンに失敗しました。\n\n" + dir.File("missing.grp"));

    // The file dialog's worker reads silently.
    std::string error;
    // With an error string given, the same text goes there and no box appears. The thumbnail call
    // stays silent as well, so the count of boxes is still 2 at the end.
    EXPECT_FALSE(CFileGroup::Read(group, other, &error));
    EXPECT_EQ(error, host.boxes[0].text);
    CDibSection thumbnail;
    EXPECT_FALSE(CSerializerFileGroup().MakeThumbnail(other, thumbnail, CSize(90, 90)));
    EXPECT_EQ(host.boxes.size(), 2u);
}

// Documents come before the lists in the file, so a reader may already hold both entries when it
// meets the missing 30 bytes. A failed read must not hand out such a partial group.
TEST(GroupFile, CutShortIsDamageAndLeavesTheGroupEmpty) {
    RecordingHost host;
    TempDir dir;
    const std::string path = dir.File("cut.grp");
    ASSERT_TRUE(TwoDocuments().Write(path));
    Bytes bytes = ReadAllBytes(path);
    bytes.resize(bytes.size() - 30);
    WriteAllBytes(path, bytes);
    CFileGroup group;
    std::string error;
    EXPECT_FALSE(CFileGroup::Read(group, path, &error));
    EXPECT_EQ(error, "ファイルが壊れているか、読み込めない形式です。\n\n" + path);
    EXPECT_TRUE(group.m_entries.empty());
    EXPECT_TRUE(host.boxes.empty());
}

// Chunks 3002 and 3003 pack a colour in 4 bytes: index, blue, green, red. For the drawing colour
// 7, 10, 20, 30 this gives index 7, blue 10 and red 30. The document has no other chunk but its
// path, so the grid must fall back to 1.
TEST(GroupFile, OldColourChunksRestoreIndexAndColour) {
    TempDir dir;
    const std::string path = dir.File("old.grp");
    WriteAllBytes(path, GroupFile([](CFileOperatorChunk& w) {
                      w.BeginChunk(1000);
                      w.WriteChunkString(1001, "/old.png");
                      const uint8_t draw[4] = {7, 10, 20, 30}, back[4] = {2, 40, 50, 60};
                      w.WriteChunk(3002, 4, draw);
                      w.WriteChunk(3003, 4, back);
                      w.EndChunk();
                  }));
    CFileGroup group;
    std::string error;
    ASSERT_TRUE(CFileGroup::Read(group, path, &error)) << error;
    ASSERT_EQ(group.m_entries.size(), 1u);
    const CFileGroupData& entry = *group.m_entries[0];
    EXPECT_EQ(entry.m_drawColor.m_index, 7);
    EXPECT_EQ(entry.m_drawColor.m_color.rgbtBlue, 10);
    EXPECT_EQ(entry.m_drawColor.m_color.rgbtRed, 30);
    EXPECT_EQ(entry.m_backColor.m_index, 2);
    EXPECT_EQ(entry.m_backColor.m_color.rgbtGreen, 50);
    EXPECT_EQ(entry.m_grid, 1);
    EXPECT_EQ(group.GetThumbnail(), nullptr);
    CDibSection thumbnail;
    // The group itself is valid, yet without a thumbnail chunk there is nothing to show, and the
    // call reports failure.
    EXPECT_FALSE(CSerializerFileGroup().MakeThumbnail(path, thumbnail, CSize(90, 90)));
}

// A 4 x 4 thumbnail needs 48 bytes. The cases supply 36 bytes, none at all with a width of 0, and
// 60 bytes.
TEST(GroupFile, ThumbnailWhoseSizeDisagreesIsDroppedAndTheRestRead) {
    TempDir dir;
    struct Case {
        int width, height, rows;
    } cases[] = {{4, 4, 3}, {0, 4, 0}, {4, 4, 5}};
    for (const Case& c : cases) {
        const std::string path = dir.File("thumb.grp");
        // The thumbnail comes before the document, so finding /after.png proves that the reader
        // went on at the next chunk after dropping the bad one.
        WriteAllBytes(path, GroupFile([&](CFileOperatorChunk& w) {
                          w.BeginChunk(1004);
                          w.WriteWord(uint16_t(c.width));
                          w.WriteWord(uint16_t(c.height));
                          const Bytes rows(size_t(c.width ? c.width : 4) * 3 * size_t(c.rows), 9);
                          CCompData block;
                          // With no rows there is nothing to compress, and the block is written as
                          // constructed. A failing ASSERT leaves just the lambda, not the test.
                          ASSERT_TRUE(rows.empty() || block.Compress(rows.data(), rows.size()));
                          block.Write(w);
                          w.EndChunk();
                          w.BeginChunk(1000);
                          w.WriteChunkString(1001, "/after.png");
                          w.EndChunk();
                      }));
        CFileGroup group;
        std::string error;
        ASSERT_TRUE(CFileGroup::Read(group, path, &error)) << error;
        EXPECT_EQ(group.GetThumbnail(), nullptr) << c.rows;
        ASSERT_EQ(group.m_entries.size(), 1u);
        EXPECT_EQ(group.m_entries[0]->m_path, "/after.png");
    }
}

// A 90 x 45 picture in a 30 x 30 box is scaled by a third to 30 x 15, keeping its proportions. In
// a 200 x 200 box it stays 90 wide. The group has no documents, which does not stop it from being
// written or shown.
TEST(GroupFile, ThumbnailFitsTheBoxWithoutEnlarging) {
    TempDir dir;
    const std::string path = dir.File("pic.grp");
    CFileGroup group;
    group.SetThumbnail(Picture(90, 45));
    ASSERT_TRUE(group.Write(path));
    CSerializerFileGroup format;
    CDibSection small, large;
    ASSERT_TRUE(format.MakeThumbnail(path, small, CSize(30, 30)));
    EXPECT_EQ(small.GetWidth(), 30);
    EXPECT_EQ(small.GetHeight(), 15);
    ASSERT_TRUE(format.MakeThumbnail(path, large, CSize(200, 200)));
    EXPECT_EQ(large.GetWidth(), 90);
    std::string description, extensions;
    ASSERT_TRUE(format.GetFilter(0, description, extensions));
    EXPECT_EQ(description, "GRP - RUVO2 Workgroup File");
    EXPECT_EQ(extensions, "grp");
}

// The parent folders do not exist, so the file cannot be created. The text differs from the one
// for a failed open in Read.
TEST(GroupFile, UncreatableFileShowsItsMessage) {
    RecordingHost host;
    TempDir dir;
    EXPECT_FALSE(CFileGroup().Write(dir.File("no/such/folder.grp")));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "ファイルを開けませんでした。\n\n" + dir.File("no/such/folder.grp"));
}

}  // namespace
