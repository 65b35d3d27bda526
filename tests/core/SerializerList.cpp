/*
 * Checks how a list of image formats picks one for a path, and what the user reads when loading or
 * saving fails. Stub formats join the native one in a CSerializerList, where the format added
 * first wins if several claim the same extension. The error tests read the boxes and status texts
 * that a RecordingHost collects, or the text CExporter holds after a lookup that found nothing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RecordingHost.h"
#include "core/CExporter.h"
#include "core/CSerializerImage.h"
#include "core/CSerializerImageRuvo2.h"
#include "core/CSerializerList.h"

namespace {

class Format : public CSerializerImage {
public:
    Format(int caps, std::string extensions) : m_caps(caps), m_extensions(std::move(extensions)) {}
    int GetCaps() const override { return m_caps; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override {
        // Index 1 gives every stub "zz" as well, so a lookup that stopped at filter 0 would miss
        // /a/b.zz.
        if (index > 1) return false;
        description = "filter";
        extensions = index == 0 ? m_extensions : "zz";
        return true;
    }

private:
    int m_caps;
    std::string m_extensions;
};

TEST(SerializerList, FindsTheFirstFormatThatFits) {
    CSerializerList list;
    CSerializer& native = list.Add(std::make_unique<CSerializerImageRuvo2>());
    CSerializer& readOnly = list.Add(std::make_unique<Format>(CSerializer::kCapsRead, "jpg,jpeg"));
    CSerializer& both = list.Add(std::make_unique<Format>(3, "jpg,png"));
    // The found format is compared by address, and null means that none fits. /a/b.jpg with caps 2
    // passes over the read-only stub and reaches the one built with 3, while /a/b.jpeg with 2
    // finds none.
    const struct {
        const char* path;
        int caps;
        CSerializer* found;
    } cases[] = {
        {"/a/b.ruv", 1, &native},    {"/a/B.RUV", 2, &native},  {"/a/b.jpg", 1, &readOnly}, {"/a/b.jpg", 2, &both},
        {"/a/b.JPEG", 1, &readOnly}, {"/a/b.jpeg", 2, nullptr}, {"/a/b.zz", 1, &readOnly},  {"/a/b.tar.png", 3, &both},
        {"/a/b", 1, nullptr},        {"/a.d/b", 1, nullptr},    {"/a/b.", 1, nullptr},      {"/a/b.pn", 1, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(list.FindByPath(c.path, c.caps), c.found) << c.path << " " << c.caps;
}

TEST(SerializerList, ErrorsNameThePathOnce) {
    RecordingHost ui;
    CSerializerImageRuvo2 format;
    // No error text is set yet, so no box may appear.
    format.ShowError("/x.ruv");
    EXPECT_TRUE(ui.boxes.empty());
    format.SetErrorText("壊れています。");
    format.ShowError("/x.ruv");
    format.SetErrorText("/x.ruv が壊れています。");
    format.ShowError("/x.ruv");
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "壊れています。\n\n/x.ruv");
    EXPECT_EQ(ui.boxes[1].text, "/x.ruv が壊れています。");

    // An empty error text falls back to a general message.
    ReportExportResult(false, "/y.png", "");
    EXPECT_EQ(ui.boxes.back().text, "ファイルの書き出しに失敗しました。\n\n/y.png");
    ReportExportResult(true, "/y.png", "");
    EXPECT_EQ(ui.statusTexts.back(), "書き出しました - /y.png");
}

TEST(SerializerList, ExporterNamesWhatIsMissing) {
    CSerializerList list;
    list.Add(std::make_unique<CSerializerImageRuvo2>());
    CExporter exporter(list);
    EXPECT_EQ(exporter.GetSerializer("/a/b"), nullptr);
    EXPECT_EQ(exporter.GetErrorText(), "拡張子が無いため、画像形式を判別出来ません。\n保存を中止します。");
    EXPECT_EQ(exporter.GetSerializer("/a/b.gif"), nullptr);
    EXPECT_EQ(exporter.GetErrorText(), "拡張子「.gif」の画像形式には対応していません。\n保存を中止します。");
    EXPECT_NE(exporter.GetSerializer("/a/b.ruv"), nullptr);
}

}  // namespace
