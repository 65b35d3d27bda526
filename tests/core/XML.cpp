/*
 * Checks the XML writer and parser against real files in a temporary folder. Writer tests compare
 * the raw Shift_JIS bytes, parser tests feed handmade bytes through ParseBytes, and the round trip
 * loads what the writer produced and reads it back through the typed getters. Failures surface in
 * two ways: the writer shows message boxes, which RecordingHost collects, while the parser returns
 * false and leaves its text in the global g_strXMLErrorText.
 */
#include <cstdlib>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CXMLParser_.h"
#include "core/CXMLWriter.h"
#include "platform/CodePage.h"

namespace {

// Copies byte for byte with no decoding, so Shift_JIS content can be compared exactly.
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Parses a file of these bytes, as a load from disk does.
bool ParseBytes(CXMLParser_& root, const std::string& bytes) {
    // The folder's scope ends on return, so callers work from the loaded tree alone.
    TempDir dir;
    WriteAllBytes(dir.File("in.xml"), Bytes(bytes));
    return root.Load(dir.File("in.xml"));
}

}  // namespace

TEST(XMLWriter, WritesTheDocumentByteForByte) {
    RecordingHost host;
    TempDir dir;
    const std::string path = dir.File("out.xml");
    {
        CXMLWriter writer;
        ASSERT_TRUE(writer.Open(path));
        writer.BeginElement("Capture");
        // The blank is written as &#32; and the ampersand as &amp;, while the two kanji become
        // four Shift_JIS bytes.
        writer.WriteElement("Name", "描画 A&B");
        writer.WriteInt("Count", -3);
        writer.WriteByte("Flag", 255);
        writer.BeginElement("Frame");
        writer.WriteDestPos(CPoint(4, -5));
        // Written as left, top, width, height: 4 - 1 = 3 and 6 - 2 = 4 give "1,2,3,4".
        writer.WriteRect("SrcRect", CRect(1, 2, 4, 6));
        writer.EndElement();
        // Takes a printf format and indents like an element. Frame is closed by now, so the line
        // gets one tab.
        writer.WriteLine("<!-- note %d -->", 7);
        writer.EndElement();
        writer.EndElement();  // nothing open: writes nothing
        EXPECT_TRUE(writer.Close());
    }
    // One tab for each open element, CRLF line ends, and a blank line after the declaration. The
    // escape \xe6 ends at '&' because that is no hex digit.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
        "\r\n"
        "<Capture>\r\n"
        "\t<Name>\x95\x60\x89\xe6&#32;A&amp;B</Name>\r\n"
        "\t<Count>-3</Count>\r\n"
        "\t<Flag>255</Flag>\r\n"
        "\t<Frame>\r\n"
        "\t\t<DestPos>4,-5</DestPos>\r\n"
        "\t\t<SrcRect>1,2,3,4</SrcRect>\r\n"
        "\t</Frame>\r\n"
        "\t<!-- note 7 -->\r\n"
        "</Capture>\r\n";
    EXPECT_EQ(Text(ReadAllBytes(path)), expected);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left
}

TEST(XMLWriter, TheTargetIsReplacedOnlyWhenTheWriterCloses) {
    RecordingHost host;
    TempDir dir;
    const std::string path = dir.File("index.xml");
    WriteAllBytes(path, Bytes("old"));
    {
        CXMLWriter writer;
        ASSERT_TRUE(writer.Open(path));
        writer.BeginElement("Root");
        // What has been written so far must not show in the target, so a reader still gets the
        // complete old file.
        EXPECT_EQ(Text(ReadAllBytes(path)), "old");
        // Its destructor closes it without ending the open element.
    }
    // Closing adds no missing end tags: the file stops after the start tag of Root.
    EXPECT_EQ(Text(ReadAllBytes(path)), "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n\r\n<Root>\r\n");
    EXPECT_TRUE(host.boxes.empty());
}

TEST(XMLWriter, AFileThatCannotBeMadeIsReported) {
    RecordingHost host;
    TempDir dir;
    // Two ways to fail: a folder that does not exist, and a path that is itself a folder.
    for (const std::string& path : {dir.File("missing/out.xml"), dir.Path().string()}) {
        CXMLWriter writer;
        EXPECT_FALSE(writer.Open(path));
        EXPECT_FALSE(writer.IsOpen());
        writer.WriteElement("Lost", "x");  // harmless on a closed writer
        ASSERT_FALSE(host.boxes.empty());
        EXPECT_EQ(host.boxes.back().text, "ファイルのオープンに失敗しました。\n\n" + path);
    }
    // One box for each failed Open; the lost write and the destructor added none.
    EXPECT_EQ(host.boxes.size(), 2u);
}

TEST(XML, JapaneseTextAndEveryEscapedCharacterRoundTrip) {
    RecordingHost host;
    TempDir dir;
    const std::string path = dir.File("round.xml");
    const std::string name = "ﾄﾞｯﾄ絵 \"表\" <a> & 'b'";
    // "&lt;" is meant as literal text here, so it must be escaped again on disk or it would come
    // back as "<". "&amp;lt;" shows up a parser that decodes twice. The last two cover a line
    // break and leading blanks.
    const std::vector<std::string> values = {"&lt;", "&amp;lt;", "a\nb", "  lead"};
    {
        CXMLWriter writer;
        ASSERT_TRUE(writer.Open(path));
        writer.BeginElement("Sequence");
        writer.WriteElement("Name", name);
        writer.WriteElement("Emoji", "a\xF0\x9F\x98\x80");  // not in code page 932
        for (const std::string& v : values) writer.WriteElement("Value", v);
        writer.BeginElement("Frame");
        writer.WriteInt("Delay", 500);
        writer.WriteDestPos(CPoint(-7, 8));
        writer.WriteRect("SrcRect", CRect(10, 20, 42, 36));
        writer.EndElement();
        writer.EndElement();
        ASSERT_TRUE(writer.Close());
    }
    const std::string onDisk = Text(ReadAllBytes(path));
    // Searches for the code page 932 bytes, as the file is not UTF-8.
    EXPECT_NE(onDisk.find(Utf8ToCp932("ﾄﾞｯﾄ絵")), std::string::npos);
    EXPECT_EQ(onDisk.find("絵"), std::string::npos);  // no UTF-8 on disk
    // A standard reader (libxml2, which knows Shift_JIS) accepts the file.
    EXPECT_EQ(std::system(("/usr/bin/xmllint --noout '" + path + "'").c_str()), 0);

    CXMLParser_ root;
    ASSERT_TRUE(root.Load(path)) << g_strXMLErrorText;
    const CXMLParser_* seq = root.FindChild("Sequence");
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->GetText("Name"), name);
    // The four UTF-8 bytes of the emoji turn into a single question mark.
    EXPECT_EQ(seq->GetText("Emoji"), "a?");
    std::vector<std::string> read;
    // GetText with a name gives the first match, so repeated elements are gathered by walking the
    // children. An empty name asks an element for its own text.
    for (const auto& child : seq->GetChildren()) {
        if (child->GetName() == "Value") read.push_back(child->GetText({}));
    }
    // The line feed comes back as CRLF; the other values return unchanged.
    EXPECT_EQ(read, (std::vector<std::string>{"&lt;", "&amp;lt;", "a\r\nb", "  lead"}));
    const CXMLParser_* frame = seq->FindChild("Frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetInt("Delay", 0), 500);
    EXPECT_EQ(frame->GetDestPos(CPoint()), CPoint(-7, 8));
    // Stored as 10,20,32,16 and rebuilt by adding: 10 + 32 = 42 and 20 + 16 = 36.
    EXPECT_EQ(frame->GetSrcRect(CRect()), CRect(10, 20, 42, 36));
}

TEST(XMLParser, BlanksOfOlderFilesAreStillRead) {
    TempDir dir;
    const std::string path = dir.File("old.xml");
    WriteAllBytes(
        path, Bytes("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<Root><Name>a&nbsp;b&#32;c</Name></Root>\r\n"));
    CXMLParser_ root;
    ASSERT_TRUE(root.Load(path)) << g_strXMLErrorText;
    ASSERT_NE(root.FindChild("Root"), nullptr);
    // XML itself does not define &nbsp;, so the parser has to know it. Both references come back
    // as blanks.
    EXPECT_EQ(root.FindChild("Root")->GetText("Name"), "a b c");
}

TEST(XMLParser, ReadsValuesAndFallsBackToDefaults) {
    CXMLParser_ root;
    ASSERT_TRUE(ParseBytes(root,
                           "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                           "<Root>\r\n"
                           "\t<!-- a comment with <Tags> inside -->\r\n"
                           "\t<?another instruction?>\r\n"
                           "\t<Blank> 12</Blank><Letters>abc</Letters><Empty></Empty><Closed/>\r\n"
                           "\t<Big>99999999999</Big>\r\n"
                           "\t<DestPos>1,2,3</DestPos><SrcRect>1,2,3</SrcRect>\r\n"
                           "\t<Group><Inner>deep</Inner></Group>\r\n"
                           "\t<Item>first</Item><Item>second</Item><item>lower</item>\r\n"
                           "\t<Tagged Kind=\"&lt;x&gt;\" kind=\"later\" Other=\"\x95\x60\"/>\r\n"
                           "</Root>\r\n"))
        << g_strXMLErrorText;
    const CXMLParser_* r = root.FindChild("Root");
    ASSERT_NE(r, nullptr);
    // A leading blank is skipped. Text without digits gives 0 and not the default, which is kept
    // for empty and missing elements.
    EXPECT_EQ(r->GetInt("Blank", 5), 12);
    EXPECT_EQ(r->GetInt("Letters", 5), 0);
    EXPECT_EQ(r->GetInt("Empty", 5), 5);
    EXPECT_EQ(r->GetInt("Missing", 5), 5);
    // Too large for 32 bits, so the value is held at the maximum and does not wrap.
    EXPECT_EQ(r->GetInt("Big", 0), INT32_MAX);
    EXPECT_EQ(r->GetText("Empty", "def"), "def");
    EXPECT_EQ(r->GetText("Closed", "def"), "def");
    EXPECT_EQ(r->GetText("Missing", "def"), "def");
    // A surplus third number is ignored for a point, but a rectangle with three of its four
    // numbers falls back to the default.
    EXPECT_EQ(r->GetDestPos(CPoint(9, 9)), CPoint(1, 2));
    EXPECT_EQ(r->GetSrcRect(CRect(0, 0, 9, 9)), CRect(0, 0, 9, 9));
    EXPECT_EQ(r->FindChild("Inner"), nullptr);  // only direct children
    EXPECT_EQ(r->FindChild("Group")->GetText("Inner"), "deep");
    // Element names are case-sensitive, and the first of several equal names wins.
    EXPECT_EQ(r->GetText("Item"), "first");
    EXPECT_EQ(r->GetText("item"), "lower");
    const auto& attributes = r->FindChild("Tagged")->GetAttributes();
    // Attribute names are folded to lower case, unlike element names. Kind and kind share one key
    // and the later value replaces the earlier, so three attributes leave two entries.
    EXPECT_EQ(attributes.at("kind"), "later");
    EXPECT_EQ(attributes.at("other"), "描");
    EXPECT_EQ(attributes.size(), 2u);

    CXMLParser_ rect;
    ASSERT_TRUE(ParseBytes(rect, "<SrcRect>1,2,3,4</SrcRect>"));
    // The getter looks for a SrcRect child, so it is asked of the root. Width and height turn into
    // edges: 1 + 3 = 4 and 2 + 4 = 6.
    EXPECT_EQ(rect.GetSrcRect(CRect()), CRect(1, 2, 4, 6));

    CXMLParser_ none;
    // Text outside an element is no error; it leaves a tree without children.
    ASSERT_TRUE(ParseBytes(none, "<?xml version=\"1.0\"?>\r\njust text\r\n"));
    EXPECT_TRUE(none.GetChildren().IsEmpty());
}

// One refused input. The name becomes part of the test's name, so it may hold only letters, digits
// and underscores; the message is compared whole.
struct BadXml {
    const char* name;
    std::string bytes;
    std::string message;
};

class XMLParserRefuses : public ::testing::TestWithParam<BadXml> {};

TEST_P(XMLParserRefuses, WithAClearMessage) {
    CXMLParser_ root;
    EXPECT_FALSE(ParseBytes(root, GetParam().bytes));
    EXPECT_EQ(g_strXMLErrorText, GetParam().message);
}

// For an element left open, the message names the line of its start tag: Child gives 2, although
// the wrong end tag stands on the third. In UnterminatedComment neither the lone ">" nor "->" may
// end the comment.
INSTANTIATE_TEST_SUITE_P(
    Cases, XMLParserRefuses,
    ::testing::Values(BadXml{"MissingEndTag", "<Root>\r\n\t<Child>\r\n</Root>",
                             "閉じるタグが見つかりません。\n\nタグ : Child\n行数 : 2"},
                      BadXml{"OpenAtTheEnd", "<Root>\r\n\t<Child>x</Child>\r\n",
                             "閉じるタグが見つかりません。\n\nタグ : Root\n行数 : 1"},
                      BadXml{"EndTagAtTopLevel", "\r\n</Root>", "閉じるタグが見つかりません。\n\nタグ : \n行数 : 1"},
                      BadXml{"UnterminatedComment", "<Root>\r\n<!-- open > ->\r\n</Root>",
                             "コメントの閉じタグが見つかりません。\n\n行数 : 2"},
                      BadXml{"BlankBeforeEquals", "<Root>\r\n<A x =\"1\"/></Root>",
                             "属性の解析に失敗しました。\n\nタグ : A\n行数 : 2"},
                      BadXml{"UnquotedValue", "<A x=1></A>", "属性の解析に失敗しました。\n\nタグ : A\n行数 : 1"},
                      BadXml{"UnclosedQuote", "<A x=\"1></A>", "属性の解析に失敗しました。\n\nタグ : A\n行数 : 1"},
                      BadXml{"TooDeep",
                             [] {
                                 // None of these tags is closed either, so the depth check must
                                 // stop the parser before it can report a missing end tag.
                                 std::string s;
                                 for (int i = 0; i < 100000; ++i) s += "<a>";
                                 return s;
                             }(),
                             "要素の階層が深すぎます。\n\nタグ : a\n行数 : 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XMLParser, NestingUpToTheLimitIsRead) {
    std::string s;
    // Exactly the deepest nesting allowed, the counterpart of the TooDeep case.
    for (int i = 0; i < CXMLParser_::kMaxDepth; ++i) s += "<a>";
    s += "x";
    for (int i = 0; i < CXMLParser_::kMaxDepth; ++i) s += "</a>";
    CXMLParser_ root;
    ASSERT_TRUE(ParseBytes(root, s)) << g_strXMLErrorText;
    const CXMLParser_* node = &root;
    // FindChild sees direct children only, so each step goes down one level until the innermost
    // element is reached.
    for (int i = 0; i < CXMLParser_::kMaxDepth; ++i) node = node->FindChild("a");
    EXPECT_EQ(node->GetText({}), "x");
}

TEST(XMLParser, FilesThatCannotBeReadAreRefused) {
    TempDir dir;
    CXMLParser_ root;
    const std::string missing = dir.File("missing.xml");
    EXPECT_FALSE(root.Load(missing));
    EXPECT_EQ(g_strXMLErrorText, "ファイルの読み込みに失敗しました。\n\n" + missing);
    EXPECT_FALSE(root.Load(dir.Path().string()));
    EXPECT_EQ(g_strXMLErrorText, "ファイルの読み込みに失敗しました。\n\n" + dir.Path().string());

    const std::string huge = dir.File("huge.xml");
    WriteAllBytes(huge, {});
    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(huge, CXMLParser_::kMaxFileSize + 1);  // sparse: nothing is read
    EXPECT_FALSE(root.Load(huge));
    EXPECT_EQ(g_strXMLErrorText, "ファイルが大きすぎます。\n\n" + huge);

    ASSERT_TRUE(ParseBytes(root, "<A>1</A>"));  // a later load replaces the tree
    ASSERT_TRUE(ParseBytes(root, "<B>2</B>"));
    EXPECT_EQ(root.FindChild("A"), nullptr);
    EXPECT_EQ(root.GetInt("B", 0), 2);
    // A successful load also clears the error text left by the failures above.
    EXPECT_TRUE(g_strXMLErrorText.empty());
}
