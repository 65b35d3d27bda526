// Aseprite files. The fixtures are written here after the public Aseprite
// file-format document; written files are checked by a small Python reader
// after the same document (struct and zlib only), since the npm reader
// takes only the frame's new chunk-count field, which stays 0 below 65,536.
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ImageTools.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerList.h"
#include "files/CAsepriteReader.h"
#include "files/CAsepriteSprite.h"
#include "files/CAsepriteWriter.h"
#include "files/CRuvo2DataExporter.h"
#include "files/CSerializerImageAseprite.h"
#include "files/LossySave.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"

namespace {

using Bytes = std::vector<uint8_t>;
// The unit passed to GetDelay and SetDelay, so that page delays compare directly with the
// durations in the file.
constexpr int kMilliseconds = 2;
// Part of the message expected when the sizes of chunks, frames or the file do not add up.
const char kCorrupt[] = "壊れている";

// Low byte first, whatever the machine's own order; bits above the sixteenth are dropped. 0x2005
// becomes 05 20.
void Add16(Bytes& b, unsigned v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Add32(Bytes& b, uint32_t v) {
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}
// The length counts bytes, not characters: 腕 is written as 3 followed by its three UTF-8 bytes.
void AddString(Bytes& b, const std::string& s) {
    Add16(b, unsigned(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}

// The size field counts its own 6 header bytes as well as the payload. sizeChange falsifies that
// field alone: an empty payload with -1 claims 5 bytes and with -6 claims 0, while the bytes
// written stay the same.
Bytes Chunk(uint16_t type, const Bytes& payload, int sizeChange = 0) {
    Bytes b;
    Add32(b, uint32_t(int(payload.size()) + 6 + sizeChange));
    Add16(b, type);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// One run of colours in the old palette chunk, each as red, green, blue. skip says how many
// entries are passed over before the run.
struct Packet {
    int skip;
    std::vector<std::array<uint8_t, 3>> colors;
};
// The colour count has a single byte, so 256 colours would be stored as 0, which the Python reader
// below also takes as 256.
Bytes OldPalette(const std::vector<Packet>& packets) {
    Bytes p;
    Add16(p, unsigned(packets.size()));
    for (const Packet& packet : packets) {
        p.push_back(uint8_t(packet.skip));
        p.push_back(uint8_t(packet.colors.size()));
        for (const auto& c : packet.colors) p.insert(p.end(), c.begin(), c.end());
    }
    return Chunk(0x0004, p);
}

// New-form palette: entries first..last with alpha; entry 1 has a name.
Bytes NewPalette(uint32_t size, uint32_t first, uint32_t last, const std::vector<uint8_t>& alphas) {
    // size is the colour count the chunk claims and need not match the entries that follow, which
    // lets one case claim 257 colours while holding two. alphas[0] belongs to entry first, so
    // alphas needs last - first + 1 values.
    Bytes p;
    Add32(p, size);
    Add32(p, first);
    Add32(p, last);
    p.resize(p.size() + 8, 0);
    for (uint32_t i = first; i <= last; ++i) {
        // The flag announces a name; only then does a string follow the four colour bytes.
        Add16(p, i == 1 ? 1 : 0);
        p.insert(p.end(), {uint8_t(i * 7), uint8_t(i * 3), uint8_t(255 - i), alphas[i - first]});
        if (i == 1) AddString(p, "named");
    }
    return Chunk(0x2019, p);
}

// Bit 0 of flags makes the layer visible and bit 1 leaves it editable, so the default 3 is both, 1
// reads back as locked and 2 as hidden. Type 0 holds pictures, 1 is a group and 2 a tilemap.
// childLevel is the nesting depth: 1 puts the layer inside the group written before it.
Bytes Layer(const std::string& name, int type = 0, int childLevel = 0, int flags = 3) {
    Bytes p;
    Add16(p, unsigned(flags));
    Add16(p, unsigned(type));
    Add16(p, unsigned(childLevel));
    Add16(p, 0);
    Add16(p, 0);
    Add16(p, 0);
    p.push_back(255);
    p.resize(p.size() + 3, 0);
    AddString(p, name);
    return Chunk(0x2004, p);
}

// The 16 bytes that image cels and linked cels share; what comes after them depends on type.
// Positions are signed 16-bit numbers, so x = -1 is stored as FF FF and a cel can begin left of
// the canvas or above it.
Bytes CelHeader(int layer, int x, int y, int type) {
    Bytes p;
    Add16(p, unsigned(layer));
    Add16(p, unsigned(uint16_t(int16_t(x))));
    Add16(p, unsigned(uint16_t(int16_t(y))));
    p.push_back(255);
    Add16(p, unsigned(type));
    Add16(p, 0);
    p.resize(p.size() + 5, 0);
    return p;
}

Bytes Deflated(const Bytes& pixels) {
    // compressBound gives the largest length the result can have. compress2 then puts the real
    // length into size and the buffer is cut to it; without the cut, unused zeros would be counted
    // in the chunk.
    uLongf size = compressBound(uLong(pixels.size()));
    Bytes out(size);
    compress2(out.data(), &size, pixels.data(), uLong(pixels.size()), 6);
    out.resize(size);
    return out;
}

// w and h are written as given and not compared with pixels, so a case can pair a 2 x 2 cel with
// three or five bytes. type changes only the header: the data is deflated even when the cel claims
// type 0 or 7.
Bytes ImageCel(int layer, int x, int y, int w, int h, const Bytes& pixels, int type = 2) {
    Bytes p = CelHeader(layer, x, y, type);
    Add16(p, unsigned(w));
    Add16(p, unsigned(h));
    const Bytes z = Deflated(pixels);
    p.insert(p.end(), z.begin(), z.end());
    return Chunk(0x2005, p);
}

// Instead of a size and pixels, a linked cel carries only the index of the frame whose cel on the
// same layer it repeats. Its own position is written as 0, 0.
Bytes LinkedCel(int layer, int frame) {
    Bytes p = CelHeader(layer, 0, 0, 1);
    Add16(p, unsigned(frame));
    return Chunk(0x2005, p);
}

// duration is in milliseconds. sizeChange falsifies the frame's size field just as in Chunk: -16
// on a frame without chunks claims 0 bytes.
struct Frame {
    int duration = 100;
    std::vector<Bytes> chunks;
    int sizeChange = 0;
};

// A header of 128 bytes, then the frames in order. transparent lands at byte 28, and depth is in
// bits per pixel, 8 meaning indexed colour. Without frames the result is a bare header, which is
// enough for the cases about the magic number, the depth and the canvas size.
Bytes Sprite(int width, int height, const std::vector<Frame>& frames, int transparent = 0, int depth = 8) {
    Bytes b;
    Add32(b, 0);
    Add16(b, 0xA5E0);
    Add16(b, unsigned(frames.size()));
    Add16(b, unsigned(width));
    Add16(b, unsigned(height));
    Add16(b, unsigned(depth));
    Add32(b, 1);
    Add16(b, 100);
    b.resize(28, 0);
    b.push_back(uint8_t(transparent));
    b.resize(128, 0);
    for (const Frame& f : frames) {
        Bytes body;
        for (const Bytes& c : f.chunks) body.insert(body.end(), c.begin(), c.end());
        // The frame size includes the 16-byte frame header. The chunk count goes into the old
        // 16-bit field below, and the newer 32-bit one is left at 0.
        Add32(b, uint32_t(int(body.size()) + 16 + f.sizeChange));
        Add16(b, 0xF1FA);
        Add16(b, unsigned(f.chunks.size()));
        Add16(b, unsigned(f.duration));
        Add16(b, 0);
        Add32(b, 0);
        b.insert(b.end(), body.begin(), body.end());
    }
    // The file size is known only now, so it replaces the four zero bytes written first.
    const uint32_t size = uint32_t(b.size());
    std::memcpy(b.data(), &size, 4);
    return b;
}

Bytes Fill(int count, uint8_t value) { return Bytes(size_t(count), value); }

// Sends the bytes through a real file and the serializer, as opening a document would. The error
// text is returned instead of the result of Read, so a test compares it directly with the message
// it expects. Repeated calls with one directory overwrite the same file.
std::string ReadAse(const TempDir& dir, const Bytes& bytes, CRuvo2Data& data) {
    const std::string path = dir.File("in.aseprite");
    WriteAllBytes(path, bytes);
    CSerializerImageAseprite format;
    format.Read(path, data, true);
    return format.GetErrorText();
}

// Copies the layer's whole buffer. Comparing it with width x height values also checks that rows
// follow each other without padding: 24 bytes for 6 x 4.
Bytes Pixels(const CLayer& layer) { return Bytes(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes()); }

TEST(AsepriteFormat, ReadsAHandMadeSprite) {
    // 6 x 4; palette by two packets (the second skips 3); a group holding
    // two layers; a cel partly outside the canvas; a linked cel; a frame of
    // duration 0 without chunks; a colour profile and an unknown chunk.
    const Bytes arm = {2, 3, 4, 3, 4, 2, 4, 2, 3};
    // Cels name their layer by its place in the file, groups included: 0 is background, 1 the
    // group, 2 is 腕 and 3 is hand.
    const std::vector<Frame> frames = {
        {50,
         {OldPalette({{0, {{{10, 20, 30}}, {{40, 50, 60}}}}, {3, {{{70, 80, 90}}, {{100, 110, 120}}}}}),
          Layer("background"), Layer("group", 1), Layer("腕", 0, 1, 1), Layer("hand", 0, 1, 2),
          ImageCel(0, 0, 0, 6, 4, Fill(24, 1)), ImageCel(2, -1, 2, 3, 3, arm), Chunk(0x2007, Bytes(16, 0)),
          Chunk(0x2018, Bytes(10, 0xEE))}},
        {100, {LinkedCel(0, 0), ImageCel(3, 4, 1, 2, 2, {4, 4, 3, 3})}},
        {0, {}},
    };
    TempDir dir;
    CRuvo2Data data;
    ASSERT_EQ(ReadAse(dir, Sprite(6, 4, frames, 0), data), "");
    ASSERT_EQ(data.GetPageCount(), 3);
    EXPECT_EQ(data.GetColorCount(), 5);
    const CRuvo2Palette& palette = *data.GetCurrentPalette();
    // Fifteen bytes are five entries, stored blue, green, red, so 10, 20, 30 in the file comes
    // back as 30, 20, 10. The second packet's skip of 3 leads to entry 3, not to 2 + 3 = 5, which
    // leaves only entry 2 black and makes the count 5.
    EXPECT_EQ(Bytes(palette.GetColor(0), palette.GetColor(0) + 15),
              (Bytes{30, 20, 10, 60, 50, 40, 0, 0, 0, 90, 80, 70, 120, 110, 100}));
    EXPECT_EQ(data.GetBackColor().m_index, 0);
    // The third frame's duration of 0 is raised to 1.
    const int delays[] = {50, 100, 1};
    for (int p = 0; p < 3; ++p) {
        const CPage& page = *data.GetPage(p);
        EXPECT_EQ(page.GetFrame().GetDelay(kMilliseconds), delays[p]) << p;
        ASSERT_EQ(page.GetLayerCount(), 3) << p;  // the group itself is dropped
        // The file lists layers from the bottom up and a page from the top down, so the layer
        // written last comes first.
        EXPECT_EQ(page.GetLayer(0)->GetName(), "hand");
        EXPECT_EQ(page.GetLayer(1)->GetName(), "腕");
        EXPECT_EQ(page.GetLayer(2)->GetName(), "background");
        EXPECT_FALSE(page.GetLayer(0)->IsVisible());
        EXPECT_TRUE(page.GetLayer(1)->IsLocked());
        EXPECT_FALSE(page.GetLayer(2)->IsLocked());
    }
    const Bytes empty(24, 0);
    EXPECT_EQ(Pixels(*data.GetPage(0)->GetLayer(2)), Fill(24, 1));
    // The 3 x 3 cel starts at x -1, y 2. Its first column is left of the canvas and its third row
    // would be row 4, below the last row 3. What remains is 3, 4 at the start of row 2 and 4, 2 at
    // the start of row 3.
    EXPECT_EQ(Pixels(*data.GetPage(0)->GetLayer(1)),
              (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4, 0, 0, 0, 0, 4, 2, 0, 0, 0, 0}));
    EXPECT_EQ(Pixels(*data.GetPage(0)->GetLayer(0)), empty);
    EXPECT_EQ(Pixels(*data.GetPage(1)->GetLayer(2)), Fill(24, 1));  // the linked cel
    EXPECT_EQ(Pixels(*data.GetPage(1)->GetLayer(1)), empty);
    // The 2 x 2 cel at (4, 1) fills the last two columns of rows 1 and 2, which are offsets 10, 11
    // and 16, 17.
    EXPECT_EQ(Pixels(*data.GetPage(1)->GetLayer(0)),
              (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 0, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0}));
    // A frame without chunks still becomes a page with the same three layers, filled with the
    // transparent index 0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Pixels(*data.GetPage(2)->GetLayer(i)), empty);
}

TEST(AsepriteFormat, BothPaletteChunksGiveTheirColours) {
    // As Aseprite writes a 32-colour sprite: the new form, then the old one.
    std::vector<uint8_t> alphas(32, 255);
    alphas[0] = 0;  // the transparent index may be clear
    std::vector<std::array<uint8_t, 3>> colors;
    // The same formula as in NewPalette, so the two chunks agree and the expected colours do not
    // depend on which one the reader prefers.
    for (uint32_t i = 0; i < 32; ++i) colors.push_back({uint8_t(i * 7), uint8_t(i * 3), uint8_t(255 - i)});
    auto sprite = [&](const Bytes& palette) {
        const Bytes cel = ImageCel(0, 0, 0, 2, 2, {0, 5, 31, 2});
        return Sprite(2, 2, {{100, {palette, OldPalette({{0, colors}}), Layer("a"), cel}}});
    };
    TempDir dir;
    CRuvo2Data data;
    ASSERT_EQ(ReadAse(dir, sprite(NewPalette(32, 0, 31, alphas)), data), "");
    EXPECT_EQ(data.GetColorCount(), 32);
    // Byte 0 is blue, 255 - 31 = 224, and byte 2 is red, 31 * 7 = 217.
    EXPECT_EQ(data.GetCurrentPalette()->GetColor(31)[0], 255 - 31);
    EXPECT_EQ(data.GetCurrentPalette()->GetColor(31)[2], 31 * 7);

    // Without the old chunk the new one alone gives the colours.
    CRuvo2Data alone;
    ASSERT_EQ(ReadAse(dir, Sprite(1, 1, {{100, {NewPalette(32, 0, 31, alphas), Layer("a")}}}), alone), "");
    EXPECT_EQ(alone.GetColorCount(), 32);
    EXPECT_EQ(alone.GetCurrentPalette()->GetColor(1)[1], 3);

    alphas[4] = 128;
    CRuvo2Data refused;
    EXPECT_EQ(ReadAse(dir, sprite(NewPalette(32, 0, 31, alphas)), refused),
              "半透明を含むパレットには対応していません。");
    // The refused file has left the document without pages.
    EXPECT_EQ(refused.GetPageCount(), 0);
    alphas[4] = 255;
    alphas[0] = 0;
    CRuvo2Data otherClear;  // alpha 0 away from the transparent index is see-through too
    EXPECT_EQ(ReadAse(dir, Sprite(2, 2, {{100, {NewPalette(32, 0, 31, alphas), Layer("a")}}}, 3), otherClear),
              "半透明を含むパレットには対応していません。");
}

TEST(AsepriteFormat, RefusesWhatItCannotRead) {
    const Bytes pal = OldPalette({{0, {{{1, 2, 3}}, {{4, 5, 6}}}}});
    Bytes badMagic = Sprite(2, 2, {});
    // Byte 4 is the low half of the magic number 0xA5E0, right after the file size.
    badMagic[4] = 0;
    // A 2 x 2 cel must inflate to exactly four bytes; these two streams hold three and five.
    Bytes shortStream = ImageCel(0, 0, 0, 2, 2, Fill(3, 1));
    Bytes longStream = ImageCel(0, 0, 0, 2, 2, Fill(5, 1));
    Bytes truncated = Sprite(2, 2, {{100, {pal, Layer("a"), ImageCel(0, 0, 0, 2, 2, Fill(4, 1))}}});
    // Only the data is shortened: the size fields of file, frame and chunk still count the three
    // lost bytes.
    truncated.erase(truncated.end() - 3, truncated.end());
    struct Case {
        const char* what;
        Bytes file;
        std::string message;
    };
    // Numbers behind some cases: a run of 10 colours from entry 250 would end at entry 259; the
    // chunk past its frame claims 11 bytes where 10 are left; nine frames of two layers at 8000 x
    // 8000 would need 1,152,000,000 pixels, although that file contains no cel at all.
    const Case cases[] = {
        {"magic", badMagic, "Asepriteのファイルではありません。"},
        {"RGBA", Sprite(2, 2, {}, 0, 32), "Asepriteの画像ファイルは現在インデックスカラーモードのみ対応しています。"},
        {"width 0", Sprite(0, 2, {}), "スプライトのサイズが異常です。"},
        {"wider than the limit", Sprite(9000, 2, {}), "キャンバスサイズが上限を超えています。"},
        {"64-level palette", Sprite(2, 2, {{100, {Chunk(0x0011, Bytes(4, 0))}}}),
         "64階調のパレットには対応していません。"},
        {"257 colours", Sprite(2, 2, {{100, {NewPalette(257, 0, 1, {255, 255})}}}),
         "パレット内の色数が256色を超えるため読み込めません。"},
        {"old palette past 255", Sprite(2, 2, {{100, {OldPalette({{250, std::vector<std::array<uint8_t, 3>>(10)}})}}}),
         "パレット内の色数が256色を超えるため読み込めません。"},
        {"tilemap", Sprite(2, 2, {{100, {Layer("t", 2)}}}), "タイルマップには対応していません。"},
        {"cel layer missing", Sprite(2, 2, {{100, {pal, Layer("a"), ImageCel(1, 0, 0, 2, 2, Fill(4, 1))}}}),
         "セルのレイヤ番号が異常です。"},
        {"cel on a group", Sprite(2, 2, {{100, {pal, Layer("g", 1), ImageCel(0, 0, 0, 2, 2, Fill(4, 1))}}}),
         "セルの所属レイヤは画像を含めません。"},
        {"raw cel", Sprite(2, 2, {{100, {pal, Layer("a"), ImageCel(0, 0, 0, 2, 2, Fill(4, 1), 0)}}}),
         "未圧縮の画像はサポートしていません。"},
        {"unknown cel type", Sprite(2, 2, {{100, {pal, Layer("a"), ImageCel(0, 0, 0, 2, 2, Fill(4, 1), 7)}}}),
         "不明なセルタイプです。"},
        {"cel of width 0", Sprite(2, 2, {{100, {pal, Layer("a"), ImageCel(0, 0, 0, 0, 2, {})}}}),
         "セルサイズが異常です。"},
        {"cel past the limit", Sprite(2, 2, {{100, {pal, Layer("a"), ImageCel(0, 0, 0, 9000, 1, Fill(9000, 1))}}}),
         "キャンバスサイズが上限を超えています。"},
        {"link to a missing cel", Sprite(2, 2, {{100, {pal, Layer("a")}}, {100, {LinkedCel(0, 0)}}}),
         "リンクセルが見つかりません。"},
        {"link to a later frame",
         Sprite(2, 2, {{100, {pal, Layer("a"), LinkedCel(0, 1)}}, {100, {ImageCel(0, 0, 0, 2, 2, Fill(4, 1))}}}),
         "リンクセルが見つかりません。"},
        {"link to its own frame", Sprite(2, 2, {{100, {pal, Layer("a"), LinkedCel(0, 0)}}}),
         "リンクセルが見つかりません。"},
        {"pixels end early", Sprite(2, 2, {{100, {pal, Layer("a"), shortStream}}}),
         "圧縮データ展開中にエラーが発生しました。"},
        {"pixels run long", Sprite(2, 2, {{100, {pal, Layer("a"), longStream}}}),
         "圧縮データ展開中にエラーが発生しました。"},
        {"chunk below 6 bytes", Sprite(2, 2, {{100, {pal, Chunk(0x2004, {}, -1)}}}), kCorrupt},
        {"chunk of size 0", Sprite(2, 2, {{100, {pal, Chunk(0x1234, {}, -6)}}}), kCorrupt},
        {"chunk past its frame", Sprite(2, 2, {{100, {pal, Chunk(0x1234, Bytes(4, 0), 1)}}}), kCorrupt},
        {"frame below 16 bytes", Sprite(2, 2, {{100, {}, -16}}), kCorrupt},
        {"frame past the file", Sprite(2, 2, {{100, {pal}, 40}}), kCorrupt},
        {"layer chunk cut short", Sprite(2, 2, {{100, {Chunk(0x2004, Bytes(8, 0))}}}), kCorrupt},
        {"file cut short", truncated, kCorrupt},
        {"no palette", Sprite(2, 2, {{100, {Layer("a")}}}), "パレットが見つかりません。"},
        {"no image layer", Sprite(2, 2, {{100, {pal, Layer("g", 1)}}}), "画像を含むレイヤがありません。"},
        {"layers x frames past the budget",
         Sprite(8000, 8000, {{100, {pal, Layer("a"), Layer("b")}}, {}, {}, {}, {}, {}, {}, {}, {}}),
         "キャンバスサイズが上限を超えています。"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // A new document for each case, so that nothing read before one error reaches the next
        // case.
        CRuvo2Data data;
        const std::string error = ReadAse(dir, c.file, data);
        // The message may stand anywhere in the error text, so wording around it does not matter
        // here.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // An empty string is found in any text, so a case without a message would pass the check
        // above unnoticed.
        EXPECT_FALSE(c.message.empty());
    }
}

// The document of the round trip: three pages of 8 x 6 with two layers;
// page 1 sits 2 to the right, so the canvas is 10 x 6.
struct ThreePages {
    CRuvo2Data data;
    ThreePages() {
        // 8 bits per pixel with 16 colours. The loop below adds pages 1 and 2 in the same size.
        EXPECT_TRUE(data.Create(8, 6, 8, 16, 0, true));
        for (int p = 1; p < 3; ++p) EXPECT_TRUE(data.InsertNewPage(p, 8, 6));
        // Both layers are filled with this index further down, so only the shapes drawn afterwards
        // count as picture when the writer cuts its cels.
        data.GetBackColor().m_index = 2;
        CRuvo2Palette& palette = *data.GetCurrentPalette();
        for (int i = 0; i < 16; ++i) {
            // Entries are stored blue first: colour 15 has blue 240, green 15 and red 240.
            palette.GetColor(i)[0] = uint8_t(i * 16);
            palette.GetColor(i)[1] = uint8_t(i);
            palette.GetColor(i)[2] = uint8_t(255 - i);
        }
        palette.RebuildColorTable();
        for (int p = 0; p < 3; ++p) {
            CPage& page = *data.GetPage(p);
            // The new layer goes in at index 0, above the page's first layer, which becomes index
            // 1.
            EXPECT_TRUE(page.AddLayer(0));
            // Delays of 40, 65 and 90, different for each page so that a mix-up of frames shows.
            page.GetFrame().SetDelay(40 + p * 25, kMilliseconds);
            page.GetLayer(0)->SetName("top");
            page.GetLayer(1)->SetName("下");
            CLayer& top = *page.GetLayer(0);
            CLayer& bottom = *page.GetLayer(1);
            std::memset(top.GetPixels(), 2, top.GetPixelBytes());
            std::memset(bottom.GetPixels(), 2, bottom.GetPixelBytes());
            // The top layer: a 2 x 2 square of colour 5 + p at (1 + p, 1).
            for (int y = 1; y < 3; ++y)
                for (int x = 1 + p; x < 3 + p; ++x) top.GetPixels()[y * 8 + x] = uint8_t(5 + p);
            // The bottom layer: colour 9 in row 4 from x 0 to 7, except on page 2 (empty).
            if (p != 2)
                for (int x = 0; x < 8; ++x) bottom.GetPixels()[4 * 8 + x] = uint8_t(9 + (x & 1));
        }
        // Page 1 now covers columns 2 to 9, which widens the common canvas from 8 to 10.
        data.GetPage(1)->GetFrame().GetDestX().SetValue(2);
    }
};

// A reader after the public format document: prints frames, layers and cels.
const char kPythonReader[] = R"(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
size, magic, frames, w, h, depth = struct.unpack_from('<IHHHHH', data, 0)
assert magic == 0xA5E0 and size == len(data)
print('sprite', frames, w, h, depth, data[28], struct.unpack_from('<H', data, 32)[0])
pos = 128
layers = []
for f in range(frames):
    fsize, fmagic, old, duration, _, new = struct.unpack_from('<IHHHHI', data, pos)
    assert fmagic == 0xF1FA
    count = new if old == 0xFFFF else old
    print('frame', f, duration, count)
    c = pos + 16
    for i in range(count):
        csize, ctype = struct.unpack_from('<IH', data, c)
        p = c + 6
        if ctype == 0x2004:
            flags, ltype, child = struct.unpack_from('<HHH', data, p)
            n = struct.unpack_from('<H', data, p + 16)[0]
            print('layer', flags, ltype, child, data[p + 18:p + 18 + n].decode('utf-8'))
        elif ctype == 0x0004:
            packets = struct.unpack_from('<H', data, p)[0]
            skip, n = data[p + 2], data[p + 3] or 256
            print('palette', packets, skip, n, data[p + 4:p + 4 + 3 * n][-3:].hex())
        elif ctype == 0x2005:
            li, x, y, opacity, ctype2 = struct.unpack_from('<HhhBH', data, p)
            cw, ch = struct.unpack_from('<HH', data, p + 16)
            pixels = zlib.decompress(data[p + 20:c + csize])
            assert len(pixels) == cw * ch
            print('cel', f, li, x, y, cw, ch, opacity, ctype2, pixels.hex())
        else:
            print('chunk', hex(ctype))
        c += csize
    assert c == pos + fsize
    pos += fsize
assert pos == len(data)
)";

TEST(AsepriteFormat, PagesRoundTripAndAPythonReaderAgrees) {
    TempDir dir;
    ThreePages doc;
    const std::string path = dir.File("pages.aseprite");
    CSerializerImageAseprite format;
    ASSERT_TRUE(format.Write(path, doc.data)) << format.GetErrorText();

    std::string printed;
    // A failed assert in the script ends Python with a non-zero code, so this line also covers the
    // magic numbers, the size sums and the length of the inflated pixels.
    ASSERT_EQ(tools::RunPython(dir, kPythonReader, {path}, &printed), 0) << printed;
    // Cels are cut to what differs from index 2: the bottom one is row 4 alone, 8 x 1, with 9 and
    // 10 in turn. On page 1 the destination adds 2, so the square drawn at x 2 is written at x 4.
    // Page 2 has an empty bottom layer and no cel for it, which leaves one chunk. Layers appear in
    // frame 0 only, the bottom one first.
    const std::string expected =
        "sprite 3 10 6 8 2 16\n"
        "frame 0 40 6\n"
        "chunk 0x2007\n"
        "palette 1 0 16 f00ff0\n"  // the last colour: red 240, green 15, blue 240
        "layer 3 0 0 下\n"
        "layer 3 0 0 top\n"
        "cel 0 0 0 4 8 1 255 2 090a090a090a090a\n"
        "cel 0 1 1 1 2 2 255 2 05050505\n"
        "frame 1 65 2\n"
        "cel 1 0 2 4 8 1 255 2 090a090a090a090a\n"
        "cel 1 1 4 1 2 2 255 2 06060606\n"
        "frame 2 90 1\n"
        "cel 2 1 3 1 2 2 255 2 07070707\n";
    EXPECT_EQ(printed, expected);

    CRuvo2Data back;
    ASSERT_TRUE(format.Read(path, back, true)) << format.GetErrorText();
    ASSERT_EQ(back.GetPageCount(), 3);
    EXPECT_EQ(back.GetBackColor().m_index, 2);
    EXPECT_EQ(back.GetColorCount(), 16);
    EXPECT_EQ(back.GetCurrentPalette()->GetColor(15)[0], 240);
    for (int p = 0; p < 3; ++p) {
        const CPage& page = *back.GetPage(p);
        const CPage& original = *doc.data.GetPage(p);
        ASSERT_EQ(page.GetLayerCount(), 2);
        EXPECT_EQ(page.GetWidth(), 10);
        // Pages come back as large as the canvas and at its origin; the offset of page 1 now lives
        // in its pixels.
        EXPECT_EQ(page.GetFrame().GetDestPoint(), CPoint(0, 0));
        EXPECT_EQ(page.GetFrame().GetDelay(kMilliseconds), 40 + p * 25);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(page.GetLayer(i)->GetName(), original.GetLayer(i)->GetName());
            // The page's pixels, moved by its destination, on a canvas of the background index.
            const int shift = p == 1 ? 2 : 0;
            // 10 x 6 bytes. On page 1 columns 0 and 1 keep the background index, since its pixels
            // begin at x 2.
            Bytes expectedPixels(60, 2);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x)
                    expectedPixels[size_t(y * 10 + x + shift)] = original.GetLayer(i)->GetPixels()[y * 8 + x];
            EXPECT_EQ(Pixels(*page.GetLayer(i)), expectedPixels) << p << " " << i;
        }
    }
}

TEST(AsepriteFormat, WritingRefusesTrueColourAndAsksForPagePalettes) {
    TempDir dir;
    CRuvo2Data rgb;
    // 24 bits per pixel, so there are no colour indices to write. The refusal must also leave no
    // file behind.
    ASSERT_TRUE(rgb.Create(4, 4, 24, 256, 0, true));
    CSerializerImageAseprite format;
    EXPECT_FALSE(format.Write(dir.File("rgb.aseprite"), rgb));
    EXPECT_EQ(format.GetErrorText(), "現在のRUVO2では256以下のみ保存可能です。");
    EXPECT_FALSE(std::filesystem::exists(dir.File("rgb.aseprite")));

    // Pages with palettes of their own: only the edit palette is written, so
    // the save asks first.
    ThreePages doc;
    EXPECT_EQ(ListSaveLosses(doc.data, format.GetSaveFeatures()), "");
    ASSERT_TRUE(doc.data.InsertNewPalette(1));
    doc.data.SetPerPagePalettes(true);
    EXPECT_EQ(ListSaveLosses(doc.data, format.GetSaveFeatures()), "　　・パレットは編集パレットのみ保存されます。\n");
    EXPECT_EQ(ListSaveLosses(doc.data, 0x3FF), "");  // the native format keeps them

    CSerializerList formats;
    formats.Add(std::make_unique<CSerializerImageAseprite>());
    CRuvo2DataExporter exporter(formats);
    const std::string path = dir.File("asked.aseprite");
    RecordingHost host;
    // The answer has to be set before the export that asks. After No, ExportDocument returns false
    // and creates nothing; after Yes the same call writes the file.
    host.Answer(IDNO);
    EXPECT_FALSE(exporter.ExportDocument(doc.data, path));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("パレットは編集パレットのみ保存されます。"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
    host.Answer(IDYES);
    EXPECT_TRUE(exporter.ExportDocument(doc.data, path)) << exporter.GetErrorText();
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(AsepriteFormat, SpriteLevelLinksShareTheirPicture) {
    // A later cel for the same slot replaces the one a link points to; the
    // link keeps its picture.
    const Bytes pal = OldPalette({{0, {{{1, 2, 3}}, {{4, 5, 6}}, {{7, 8, 9}}}}});
    // Frame 1 links to frame 0, and frame 2 links to frame 1, which is itself a link.
    const Bytes file = Sprite(2, 1,
                              {{100, {pal, Layer("a"), ImageCel(0, 0, 0, 2, 1, {1, 1})}},
                               {100, {LinkedCel(0, 0)}},
                               {100, {LinkedCel(0, 1)}}});
    CMemFile stream(file.data(), file.size());
    CAsepriteSprite sprite;
    CAsepriteReader reader;
    ASSERT_TRUE(reader.ReadSprite(sprite, stream)) << reader.GetErrorText();
    const CAsepriteLayer& layer = *sprite.m_layers[0];
    ASSERT_NE(layer.GetCel(2), nullptr);
    // Comparing addresses, not pixels, shows that the chain of links was resolved and the picture
    // shared instead of copied.
    EXPECT_EQ(&layer.GetCel(2)->GetImageCel(), layer.GetCel(0));  // straight to the image cel
    EXPECT_EQ(sprite.m_frames.size(), 3u);

    // Written again, every frame holds the picture itself.
    TempDir dir;
    const std::string path = dir.File("links.aseprite");
    CAsepriteWriter writer;
    ASSERT_TRUE(writer.WriteSprite(sprite, path)) << writer.GetErrorText();
    CAsepriteSprite again;
    // ReadSprite accepts a path as well as the stream used above.
    ASSERT_TRUE(reader.ReadSprite(again, path)) << reader.GetErrorText();
    ASSERT_EQ(again.m_frames.size(), 3u);
    for (size_t f = 0; f < 3; ++f) {
        const CAsepriteCel* cel = again.m_layers[0]->GetCel(f);
        ASSERT_NE(cel, nullptr);
        // A null m_link marks a cel that holds its own pixels, so neither link survived the
        // writing as a link.
        EXPECT_EQ(cel->m_link, nullptr);
        EXPECT_EQ(Bytes(cel->GetPixels(), cel->GetPixels() + cel->GetPixelCount()), (Bytes{1, 1}));
    }
    EXPECT_EQ(again.GetColorCount(), 3);
    EXPECT_FALSE(writer.WriteSprite(sprite, dir.Path().string()));  // a folder cannot be created
    EXPECT_EQ(writer.GetErrorText(), "ファイルのオープンに失敗しました。");
}

}  // namespace
