/*
 * Drives a document through creating, opening, saving and closing questions, with fakes for the
 * image format, the view and the host. The fixture keeps the settings and all written files in one
 * temporary folder, so a test can list exactly what a save left behind. Saves write to a temporary
 * name beside the target before the target gets the new content, and the fake format records the
 * path it was given. Message boxes and status texts are collected in the fixture's RecordingHost,
 * where answers are also queued before the call that asks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CDocInitializeOptions.h"
#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/CSerializerImageRuvo2.h"
#include "core/CSerializerList.h"
#include "core/IRuvo2DocHost.h"
#include "core/IRuvo2DocView.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Turns a string into bytes without a terminating zero, so it compares equal to the content of a
// file.
Bytes Text(const std::string& text) { return {text.begin(), text.end()}; }

// A ".png" format that writes a fixed text, or fails halfway through. It
// claims to keep every page and layer unless told otherwise.
class FakeFormat : public CSerializerImage {
public:
    int GetCaps() const override { return kCapsRead | kCapsWrite; }
    // Reads the field at each call, so a test can lower the features after the document exists.
    unsigned GetSaveFeatures() const override { return features; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override {
        // Index 0 is the one filter on offer; false for the others ends the enumeration.
        if (index) return false;
        description = "PNG";
        extensions = "png";
        return true;
    }
    bool Write(const std::string& path, CRuvo2Data&) override {
        // Recorded before the outcome is known, so an empty list proves that the format was not
        // asked to write at all.
        written.push_back(path);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // A failing write still leaves a partial file on disk, which lets the tests see whether
        // the document cleans it up and spares the target.
        out << (fail ? "half a fi" : "new content");
        if (fail) m_errorText = "書き込みに失敗しました。";
        return !fail;
    }
    // Opening as documents: an image of 4 x 3 and `further` more, or a
    // failure with its message.
    bool ReadAll(const std::string&, CRuvo2Data& data, const FurtherImage& hand) override {
        if (fail) {
            m_errorText = "壊れています。";
            // One image is handed over before the failure is reported, so the document has to drop
            // what it has already received.
            if (hand) hand(std::make_unique<CRuvo2Data>(), "lost");
            return false;
        }
        data.Create(4, 3, 24, 256, 0, true);
        // Further image j measures j x j, so its width tells which one it is: with further = 2 the
        // images are 1 x 1 and 2 x 2.
        for (int j = 1; j <= further; ++j) {
            auto image = std::make_unique<CRuvo2Data>();
            image->Create(j, j, 24, 256, 0, true);
            hand(std::move(image), "image_(" + std::to_string(j) + ").png");
        }
        return true;
    }
    bool fail = false;
    int further = 0;
    unsigned features = kSaveLayers | kSavePages;
    std::vector<std::string> written;
};

// Counts the calls a document makes on its view and keeps each title it is sent, so the tests can
// check pairs of calls and the number of updates.
class FakeView : public IRuvo2DocView {
public:
    int GetZoom() const override { return zoom; }
    bool HasUnfinishedOperation() const override { return pending; }
    // Clears pending, so a view that is still pending after a save proves that the operation was
    // not finished.
    void FinishOperation() override {
        pending = false;
        ++finished;
    }
    void SetPreviewAside() override { ++asides; }
    void PutPreviewBack() override { ++backs; }
    void OnDocumentTitleChanged(const std::string& title) override { titles.push_back(title); }

    int zoom = 1;
    bool pending = false;
    int finished = 0;
    int asides = 0;
    int backs = 0;
    std::vector<std::string> titles;
};

// Stands in for the application around the document: it owns the formats, answers the dialogs from
// fields set by the test and logs the notifications.
class FakeHost : public IRuvo2DocHost {
public:
    FakeHost() {
        formats.Add(std::make_unique<CSerializerImageRuvo2>());
        // Add returns the stored object, so png points into the list that owns it and is valid as
        // long as formats is.
        png = static_cast<FakeFormat*>(&formats.Add(std::make_unique<FakeFormat>()));
    }
    const CSerializerList& GetImageSerializers() const override { return formats; }
    bool CanAddView() const override { return canAddView; }
    bool RunNewImageDialog(CDocInitializeOptions& options) override {
        ++newImageDialogs;
        // The options are filled in even when the dialog is then cancelled through newImageOk.
        if (fillNewImage) fillNewImage(options);
        return newImageOk;
    }
    bool RunImageSaveDialog(ImageSaveDialogRequest& request) override {
        // Copied before the request is changed, so the test sees what the document offered and not
        // what the dialog chose.
        saveRequest = request;
        // An empty savePath plays the part of a cancelled dialog.
        if (!savePath) return false;
        request.path = *savePath;
        request.folder = CItemIDList(fs::path(*savePath).parent_path().string());
        request.fileType = 3;
        return true;
    }
    // Additions and removals share one list with a sign in front, which keeps their order visible.
    void AddToFileHistory(const std::string& path) override { history.push_back("+" + path); }
    void RemoveFromFileHistory(const std::string& path) override { history.push_back("-" + path); }
    void OnDocumentSaved(const std::string& path) override { saved.push_back(path); }

    CSerializerList formats;
    // Not owned; the object belongs to formats.
    FakeFormat* png;
    bool canAddView = true;
    bool newImageOk = true;
    int newImageDialogs = 0;
    std::function<void(CDocInitializeOptions&)> fillNewImage;
    std::optional<std::string> savePath;
    ImageSaveDialogRequest saveRequest;
    std::vector<std::string> history, saved;
};

class DocumentTest : public ::testing::Test {
protected:
    // The overwrite check is a static setting shared by all documents, so it is reset here to keep
    // one test from affecting the next. The folder holds the ini file that Save As writes.
    void SetUp() override {
        CIniFile::SetRootFolder(dir.File("ini"));
        fs::create_directories(dir.Path() / "ini" / "Dialog" / "File");
        CRuvo2Doc::SetCheckOnOverwrite(false);
    }
    void TearDown() override { CIniFile::SetRootFolder({}); }

    // A new 8 x 6 image of 16 colours, with a view at zoom 1.
    void MakeNew(CRuvo2Doc& doc) {
        host.fillNewImage = [](CDocInitializeOptions& o) {
            o.m_width = 8;
            o.m_height = 6;
            o.m_colorMode = 1;
        };
        // A failed ASSERT leaves only this helper, not the calling test, and the view is then not
        // added.
        ASSERT_TRUE(doc.OnNewDocument());
        // The view joins after the image exists and gets no title for joining, so the titles it
        // records start with the next update.
        doc.AddView(view);
    }
    // Lists regular files only, which leaves out the ini folder. The names are sorted because a
    // directory iterator promises no order.
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    RecordingHost ui;
    FakeHost host;
    FakeView view;
};

// The step count is the distance from the last saved state: commands add 1, undos subtract 1, and
// the document is unmodified at 0.
TEST_F(DocumentTest, CommandsAndUndosCountSteps) {
    CRuvo2Doc doc(host);
    MakeNew(doc);
    doc.UpdateDocumentTitle();
    const std::string name = doc.GetDisplayName();
    EXPECT_EQ(doc.GetTitle(), name + " [ x1 ]");

    doc.SetModifiedStep(true, +1);  // command
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), name + " * [ x1 ]");
    doc.SetModifiedStep(true, +1);  // command
    doc.SetModifiedStep(true, -1);  // undo
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedStep(true, -1);  // undo
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetStepCount(), 0);
    EXPECT_EQ(doc.GetTitle(), name + " [ x1 ]");
    // The title is rebuilt only when the modified state changes.
    EXPECT_EQ(view.titles.size(), 3u);

    doc.SetModifiedStep(true, +1);
    // Saving restarts the count at 0, so the undo that follows gives -1, which is again a
    // difference from the file.
    doc.SetModifiedStep(false, 0);  // saved
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedStep(true, -1);  // undo past the save
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetStepCount(), -1);
}

TEST_F(DocumentTest, TitleShowsZoomOfFirstViewAndChipMode) {
    CRuvo2Doc doc(host);
    MakeNew(doc);
    FakeView second;
    // A zoom that none of the cases uses, so it would show up if the title took the zoom from the
    // wrong view.
    second.zoom = 8;
    doc.AddView(second);
    const std::string name = doc.GetDisplayName();
    const struct {
        int zoom;
        // A positive zoom n reads as x n and a negative one as a fraction, so -2 gives x1/2.
        std::string suffix;
    } cases[] = {{4, " [ x4 ]"}, {-2, " [ x1/2 ]"}, {1, " [ x1 ]"}, {-32, " [ x1/32 ]"}};
    for (const auto& c : cases) {
        view.zoom = c.zoom;
        doc.UpdateDocumentTitle();
        EXPECT_EQ(doc.GetTitle(), name + c.suffix);
        // The second view gets the same title, including the first view's zoom.
        EXPECT_EQ(second.titles.back(), name + c.suffix);
    }
    // The chip mark goes after the zoom, which is still -32 from the last case.
    doc.GetData().SetChipMode(true);
    doc.UpdateDocumentTitle();
    EXPECT_EQ(doc.GetTitle(), name + " [ x1/32 ]【Tip】");
}

TEST_F(DocumentTest, NewImagesAreNumberedAndCarryTheDialogChoices) {
    CRuvo2Doc first(host), second(host);
    host.fillNewImage = [](CDocInitializeOptions& o) {
        o.m_width = 30;
        o.m_height = 20;
        // In this mode the palette size comes from m_indexedColorCount, so 20 colours are kept as
        // they are in an 8-bit image.
        o.m_colorMode = 3;
        o.m_indexedColorCount = 20;
        o.m_paletteIndex = 2;
        o.m_backgroundChoice = CInitBGColorInfo::kChoiceBlack;
    };
    ASSERT_TRUE(first.OnNewDocument());
    ASSERT_TRUE(second.OnNewDocument());
    ASSERT_EQ(first.GetDisplayName().rfind("Ruvo", 0), 0u);
    // The number follows the four letters of "Ruvo". Only the difference is checked, because
    // documents made earlier in the same process may have used up numbers.
    EXPECT_EQ(std::stoi(second.GetDisplayName().substr(4)), std::stoi(first.GetDisplayName().substr(4)) + 1);
    EXPECT_TRUE(first.IsNewImage());
    EXPECT_FALSE(first.IsModified());
    EXPECT_EQ(first.GetPathName(), "");
    EXPECT_EQ(first.GetNewImagePalette(), 2);
    EXPECT_EQ(first.GetNewImageBackground().GetChoice(), CInitBGColorInfo::kChoiceBlack);
    const CRuvo2Data& data = first.GetData();
    EXPECT_EQ(data.GetBitDepth(), 8);
    EXPECT_EQ(data.GetColorCount(), 20);
    ASSERT_NE(data.GetCurrentPage(), nullptr);
    EXPECT_EQ(data.GetCurrentPage()->GetWidth(), 30);
    EXPECT_EQ(data.GetCurrentPage()->GetHeight(), 20);
}

TEST_F(DocumentTest, NewImageRefusedAtTheViewLimitOrOnCancel) {
    CRuvo2Doc doc(host);
    host.canAddView = false;
    EXPECT_FALSE(doc.OnNewDocument());
    // The limit is checked before the dialog opens, so the user does not fill in choices for an
    // image that cannot be made.
    EXPECT_EQ(host.newImageDialogs, 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "これ以上、同時に画像を編集する事は出来ません。\n安全のため、制限を設けています。");

    host.canAddView = true;
    host.newImageOk = false;
    EXPECT_FALSE(doc.OnNewDocument());
    EXPECT_EQ(host.newImageDialogs, 1);
    // Cancelling must leave the document without an image, not with a half-made one.
    EXPECT_FALSE(doc.GetData().IsValid());
}

TEST_F(DocumentTest, SavesNativeFileAndOpensItAgain) {
    CRuvo2Doc doc(host);
    MakeNew(doc);
    // An unfinished tool operation must survive the save, so the document may not call
    // FinishOperation here.
    view.pending = true;
    const std::string path = dir.File("picture.ruv");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The tool's preview was set aside for the write and put back; the tool goes on.
    EXPECT_EQ(view.finished, 0);
    EXPECT_TRUE(view.pending);
    EXPECT_GE(view.asides, 1);
    // Each preview set aside has to be put back, or the tool's preview would be missing after the
    // save. The number of pairs is left open.
    EXPECT_EQ(view.backs, view.asides);
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"picture.ruv"});
    EXPECT_EQ(ui.statusTexts.front(), "保存中...");
    EXPECT_EQ(ui.statusTexts.back(), "保存しました - " + path);
    EXPECT_EQ(host.saved, std::vector<std::string>{path});

    CRuvo2Doc opened(host);
    ASSERT_TRUE(opened.OnOpenDocument(path));
    EXPECT_EQ(opened.GetDisplayName(), "picture.ruv");
    EXPECT_EQ(opened.GetPathName(), path);
    EXPECT_EQ(opened.GetData().GetColorCount(), 16);
    EXPECT_EQ(opened.GetData().GetCurrentPage()->GetWidth(), 8);
    // Opening takes the path out of the history and then adds it again. The save above went
    // through OnSaveDocument, which adds no entry.
    EXPECT_EQ(host.history, (std::vector<std::string>{"-" + path, "+" + path}));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DocumentTest, SavingOverAFileSkipsATakenTemporaryName) {
    CRuvo2Doc doc(host);
    MakeNew(doc);
    // This is the first temporary name tried for a.png, so the save has to move on to number 001.
    const std::string target = dir.File("a.png"), taken = dir.File("a_temporary_000.png");
    WriteAllBytes(target, Text("old content"));
    WriteAllBytes(taken, Text("someone else's"));

    ASSERT_TRUE(doc.OnSaveDocument(target));
    // The temporary name keeps the target's extension, and the format never gets the target path
    // itself.
    EXPECT_EQ(host.png->written, std::vector<std::string>{dir.File("a_temporary_001.png")});
    EXPECT_EQ(ReadAllBytes(target), Text("new content"));
    // A file that already holds a temporary name belongs to someone else and must be neither
    // overwritten nor removed.
    EXPECT_EQ(ReadAllBytes(taken), Text("someone else's"));
    EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"a.png", "a_temporary_000.png"}));
}

TEST_F(DocumentTest, SavingToANewPathLeavesOnlyThatFile) {
    CRuvo2Doc doc(host);
    MakeNew(doc);
    ASSERT_TRUE(doc.OnSaveDocument(dir.File("b.png")));
    EXPECT_EQ(ReadAllBytes(dir.File("b.png")), Text("new content"));
    // No temporary file may stay behind when there was no earlier file to replace.
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"b.png"});
}

TEST_F(DocumentTest, FailedWriteLeavesTargetByteIdentical) {
    CRuvo2Doc doc(host);
    MakeNew(doc);
    const std::string target = dir.File("a.png");
    const Bytes original = Text("the user's good file");
    WriteAllBytes(target, original);
    // The format now writes half its text before failing; that half must end up in the temporary
    // file, which the save then removes.
    host.png->fail = true;

    EXPECT_FALSE(doc.OnSaveDocument(target));
    EXPECT_EQ(ReadAllBytes(target), original);
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"a.png"});
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The message is the format's own error text, a blank line and the target path, not the
    // temporary one.
    EXPECT_EQ(ui.boxes[0].text, "書き込みに失敗しました。\n\n" + target);
    // The host hears of a save only after it has succeeded.
    EXPECT_TRUE(host.saved.empty());
}

TEST_F(DocumentTest, FailedWriteToANewPathLeavesNothing) {
    CRuvo2Doc doc(host);
    MakeNew(doc);
    host.png->fail = true;
    EXPECT_FALSE(doc.OnSaveDocument(dir.File("c.png")));
    // Neither the target nor the partial temporary file may remain.
    EXPECT_TRUE(FilesInDir().empty());
}

TEST_F(DocumentTest, SavingWithAnExtensionNoFormatWritesIsRefused) {
    CRuvo2Doc doc(host);
    MakeNew(doc);
    const std::string target = dir.File("a.xyz");
    WriteAllBytes(target, Text("kept"));
    // The extension is matched against the formats before anything is written, so the existing
    // file keeps its content.
    EXPECT_FALSE(doc.OnSaveDocument(target));
    EXPECT_EQ(ReadAllBytes(target), Text("kept"));
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"a.xyz"});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "拡張子「.xyz」の画像形式には対応していません。\n保存を中止します。\n\n" + target);
}

// The registry's document export does the writing when one is installed;
// without one only a format that keeps everything gets the data.
TEST_F(DocumentTest, SavingGoesThroughTheRegistrysDocumentExport) {
    CRuvo2Doc doc(host);
    MakeNew(doc);
    // The format can still write, but no longer claims to keep layers and pages, so without an
    // installed export even this one-page image is refused.
    host.png->features = 0;
    const std::string target = dir.File("a.png");
    WriteAllBytes(target, Text("kept"));
    EXPECT_FALSE(doc.OnSaveDocument(target));
    EXPECT_TRUE(host.png->written.empty());
    EXPECT_EQ(ReadAllBytes(target), Text("kept"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "保存インターフェースの取得に失敗\n\n" + target);

    // Static, so the lambdas below can use it without a capture. It is cleared because it would
    // keep its entries if the test ran twice in one process.
    static std::vector<std::string> exported;
    exported.clear();
    // The first callback writes the file and the second decides beforehand whether to go on, here
    // only for data of exactly one page.
    host.formats.SetDocumentExport(
        [](const CSerializerList&, CRuvo2Data&, const std::string& path, std::string& errorText) {
            exported.push_back(path);
            std::ofstream(path, std::ios::binary) << "exported";
            errorText.clear();
            return true;
        },
        [](const CSerializerList&, const CRuvo2Data& data, const std::string&) { return data.GetPageCount() == 1; });
    ASSERT_TRUE(doc.OnSaveDocument(target));
    // The export also gets the temporary path, so the target is protected in the same way as with
    // a format's own Write.
    EXPECT_EQ(exported, std::vector<std::string>{dir.File("a_temporary_000.png")});
    EXPECT_EQ(ReadAllBytes(target), Text("exported"));
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"a.png"});

    // Declined: nothing written, nothing shown.
    ASSERT_TRUE(doc.GetData().InsertNewPage(1, 8, 6));
    // The image now has two pages, so the second callback returns false and the save ends quietly.
    EXPECT_FALSE(doc.OnSaveDocument(target));
    EXPECT_EQ(exported.size(), 1u);
    EXPECT_EQ(ReadAllBytes(target), Text("exported"));
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"a.png"});
    // The single box is the one from the refusal at the start.
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(DocumentTest, OpeningRefusesUnknownFormatsAndDamagedFiles) {
    CRuvo2Doc doc(host);
    const std::string unknown = dir.File("notes.txt");
    WriteAllBytes(unknown, Text("text"));
    EXPECT_FALSE(doc.OnOpenDocument(unknown));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "この形式には対応していません。\n\n" + unknown);

    const std::string damaged = dir.File("damaged.ruv");
    Bytes broken = {'R', 'U', 'V', 'O', '2', 0, 0, 1, 100, 0, 0, 0};  // version 0, zlib, 100 bytes
    // Only 20 filler bytes follow the header, and they do not form a valid zlib stream, so
    // unpacking has to fail.
    broken.resize(broken.size() + 20, 0x5A);
    WriteAllBytes(damaged, broken);
    EXPECT_FALSE(doc.OnOpenDocument(damaged));
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_NE(ui.boxes[1].text.find(damaged), std::string::npos);
    // A failed open must not give the document the path of the damaged file, or a later save would
    // go there.
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(std::count(host.history.begin(), host.history.end(), "+" + damaged), 0);
}

TEST_F(DocumentTest, OpeningAFileOfSeveralImagesKeepsTheFurtherOnesForTheCaller) {
    const std::string path = dir.File("image.png");
    WriteAllBytes(path, Text("images"));
    host.png->further = 2;
    CRuvo2Doc doc(host);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // The first image becomes the document itself; the others wait until the caller takes them.
    EXPECT_EQ(doc.GetData().GetCurrentPage()->GetWidth(), 4);
    std::vector<CRuvo2Doc::FurtherImage> images = doc.TakeFurtherImages();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[1].title, "image_(2).png");
    EXPECT_EQ(images[1].data->GetCurrentPage()->GetWidth(), 2);
    // Taking the images moves them out, so a second call finds none.
    EXPECT_TRUE(doc.TakeFurtherImages().empty());

    host.png->fail = true;
    CRuvo2Doc failed(host);
    EXPECT_FALSE(failed.OnOpenDocument(path));
    // The image titled "lost" was handed over before the failure and must not reach the caller.
    EXPECT_TRUE(failed.TakeFurtherImages().empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("壊れています。"), std::string::npos);
}

TEST_F(DocumentTest, SaveWithoutPathRunsSaveAsAndTakesTheNewName) {
    CRuvo2Doc doc(host);
    MakeNew(doc);
    doc.SetModifiedStep(true, 1);
    const std::string offered = doc.GetDisplayName();
    const std::string path = dir.File("chosen.ruv");
    // The document has no path yet, so Save asks the host for one and gets this answer.
    host.savePath = path;
    ASSERT_TRUE(doc.Save());
    // The dialog starts with the display name, as there is no file name to offer.
    EXPECT_EQ(host.saveRequest.fileName, offered);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetDisplayName(), "chosen.ruv");
    EXPECT_EQ(doc.GetTitle(), "chosen.ruv [ x1 ]");
    EXPECT_EQ(host.history.back(), "+" + path);
    const CIniFile ini("Dialog\\File\\ImageSave.ini");
    // The chosen type and folder are stored for later dialogs; 3 is the type that
    // RunImageSaveDialog of the fake host returns.
    EXPECT_EQ(ini.GetInt({}, "DefaultType", 0), 3);
    EXPECT_EQ(ini.GetItemIDList({}, "PIDLSize", "PIDL").GetPath(), dir.Path().string());
}

TEST_F(DocumentTest, SaveAsOffersTheDisplayNameAndKeepsItWhenAsked) {
    CRuvo2Doc doc(host);
    MakeNew(doc);
    const std::string name = doc.GetDisplayName();
    // With this option off, Save As writes a copy and the document keeps its name and its empty
    // path.
    doc.GetData().GetSaveOption().m_updateFileName = 0;
    host.savePath = dir.File("copy.ruv");
    ASSERT_TRUE(doc.SaveAs());
    EXPECT_EQ(host.saveRequest.fileName, name);
    // The dialog gets the document's own data, not a copy.
    EXPECT_EQ(host.saveRequest.data, &doc.GetData());
    EXPECT_TRUE(fs::exists(dir.File("copy.ruv")));
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetDisplayName(), name);

    host.savePath.reset();  // cancelled
    EXPECT_FALSE(doc.SaveAs());
}

TEST_F(DocumentTest, CheckOnOverwriteAsksBeforeReplacing) {
    CRuvo2Doc doc(host);
    MakeNew(doc);
    const std::string path = dir.File("a.png");
    WriteAllBytes(path, Text("old"));
    // With a path set, Save goes straight to the file and shows no dialog, so the overwrite
    // question is the only box.
    doc.SetPathName(path);
    CRuvo2Doc::SetCheckOnOverwrite(true);
    ui.Answer(IDNO);
    // Answering No makes the save report failure, and the file keeps its old content.
    EXPECT_FALSE(doc.Save());
    EXPECT_EQ(ReadAllBytes(path), Text("old"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, path + " は既に存在します。\n\n上書きしてもよろしいですか？");
    EXPECT_EQ(ui.boxes[0].type & MB_TYPEMASK, unsigned(MB_YESNO));

    ui.Answer(IDYES);
    EXPECT_TRUE(doc.Save());
    EXPECT_EQ(ReadAllBytes(path), Text("new content"));
}

TEST_F(DocumentTest, SaveModifiedAsksYesNoCancel) {
    CRuvo2Doc doc(host);
    MakeNew(doc);
    // Without changes there is nothing to ask, and the caller may go on.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(ui.boxes.empty());

    doc.SetModifiedStep(true, 1);
    ui.Answer(IDCANCEL);
    // False tells the caller to stop what it was about to do, such as closing the document.
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, doc.GetDisplayName() + " への変更を保存しますか?");
    EXPECT_EQ(ui.boxes[0].type & MB_TYPEMASK, unsigned(MB_YESNOCANCEL));

    ui.Answer(IDNO);
    // No lets the caller go on without saving, so the document is still modified afterwards.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(doc.IsModified());

    // A path is needed for the Yes case: the fake host has no savePath, so a dialog would count as
    // cancelled.
    doc.SetPathName(dir.File("kept.png"));
    ui.Answer(IDYES);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ReadAllBytes(dir.File("kept.png")), Text("new content"));
}

TEST_F(DocumentTest, InitFromDataMakesAModifiedCopy) {
    CRuvo2Data source;
    ASSERT_TRUE(source.Create(5, 4, 24, 256, 0, true));
    CRuvo2Doc named(host), unnamed(host);
    ASSERT_TRUE(named.InitFromData(source, "複製"));
    EXPECT_EQ(named.GetDisplayName(), "複製");
    EXPECT_TRUE(named.IsModified());
    // The copy starts at step 1, so it counts as modified although no command has run.
    EXPECT_EQ(named.GetStepCount(), 1);
    // No view was added, so the title has no zoom part.
    EXPECT_EQ(named.GetTitle(), "複製 *");
    EXPECT_EQ(named.GetData().GetBitDepth(), 24);
    ASSERT_TRUE(unnamed.InitFromData(source, ""));
    EXPECT_EQ(unnamed.GetDisplayName().rfind("Ruvo", 0), 0u);
    // One step back reaches 0, and the copy then counts as unmodified.
    named.SetModifiedStep(true, -1);
    EXPECT_FALSE(named.IsModified());
}

TEST_F(DocumentTest, SettingsAreReadFromTheirFiles) {
    fs::create_directories(dir.Path() / "ini" / "Config");
    // The folder is made first, then the setting is written to the file that LoadDocumentSettings
    // reads.
    CIniFile("Config\\Warning.ini").WriteBool({}, "CheckOnOverwrite", true);
    CRuvo2Doc::LoadDocumentSettings();
    EXPECT_TRUE(CRuvo2Doc::GetCheckOnOverwrite());
    // General.ini does not exist yet, so this setting falls back to false.
    EXPECT_FALSE(CRuvo2Doc::GetOpenSameFile());
    CIniFile("Config\\General.ini").WriteBool({}, "OpenSameFile", true);
    CIniFile("Config\\Warning.ini").WriteBool({}, "CheckOnOverwrite", false);
    // The settings are held in memory, so changes to the files count only after another load.
    CRuvo2Doc::LoadDocumentSettings();
    EXPECT_FALSE(CRuvo2Doc::GetCheckOnOverwrite());
    EXPECT_TRUE(CRuvo2Doc::GetOpenSameFile());
}

}  // namespace
