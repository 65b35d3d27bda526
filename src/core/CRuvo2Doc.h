#pragma once
// The document of one image: its data, the name shown for it, its modified
// state counted in command steps, the choices of the new-image dialog that the
// first view applies, and the new, open, save, save-as and save-modified
// flows. Opening and saving go through the image format registry, so every
// format, the native one included, is opened and saved the same way.
//
// The views attached to it are the framework's list: the first one gives the
// zoom the title shows and the tool whose pending operation a save commits.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CInitBGColorInfo.h"
#include "core/CRuvo2Data.h"

class IRuvo2DocHost;
class IRuvo2DocView;

class CRuvo2Doc {
public:
    enum : int { ID_FILE_SAVE = 57603, ID_FILE_SAVE_AS = 57604 };

    explicit CRuvo2Doc(IRuvo2DocHost& host);
    virtual ~CRuvo2Doc();
    CRuvo2Doc(const CRuvo2Doc&) = delete;
    CRuvo2Doc& operator=(const CRuvo2Doc&) = delete;

    // The framework's entry points; true on success.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::string& path);
    virtual bool OnSaveDocument(const std::string& path);
    // True when the caller may go on closing.
    virtual bool SaveModified();
    // The save and save-as commands; true when the id was one of them.
    bool OnCommand(int id);

    bool Save();
    bool SaveAs();
    // modified: step (+1 after a command or a redo, -1 after an undo) is added
    // to the step count; clear (after a save): the count becomes 0. The
    // document is modified while the count is not 0.
    void SetModifiedStep(bool modified, int step);
    // Display name, " *" when modified, the first view's zoom, "【Tip】" in
    // chip mode.
    void UpdateDocumentTitle();
    IRuvo2DocView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    // Every view's tool finishes its pending operation, as before a command:
    // for a dialog that reads and writes the layers over the user's input.
    void FinishOperations();
    // A navigator stroke writes the shared layers: while it runs, no window's
    // tool on the document draws, whatever key or timer reaches it.
    void SetOutsideStroke(bool on) { m_outsideStroke = on; }
    bool IsOutsideStrokeOn() const { return m_outsideStroke; }
    // While it lives, no view's tool preview is in the document's layers, so
    // one synchronous read (a save's write, a duplicate, a backup, a pick)
    // sees the picture itself; the tools go on as they were. Nothing but the
    // read runs inside it: whoever changes the layers finishes the tools first.
    class PreviewsAside {
    public:
        explicit PreviewsAside(CRuvo2Doc& document);
        ~PreviewsAside();
        PreviewsAside(const PreviewsAside&) = delete;
        PreviewsAside& operator=(const PreviewsAside&) = delete;

    private:
        CRuvo2Doc& m_document;
    };
    // This document becomes a modified copy of data built in memory; an empty
    // name gives the next "Ruvo%d".
    bool InitFromData(const CRuvo2Data& data, const std::string& name);

    // "CheckOnOverwrite" ("Config\Warning.ini") and "OpenSameFile"
    // ("Config\General.ini"), both off by default.
    static void LoadDocumentSettings();
    static bool GetCheckOnOverwrite();
    static void SetCheckOnOverwrite(bool check);
    static bool GetOpenSameFile();
    static void SetOpenSameFile(bool open);

    // The framework's members.
    void AddView(IRuvo2DocView& view);
    void RemoveView(IRuvo2DocView& view);
    const std::vector<IRuvo2DocView*>& GetViews() const { return m_views; }
    const std::string& GetTitle() const { return m_title; }
    // Both are published (ChangeKind::documentTitle): whatever shows the
    // document's name or path draws it again.
    void SetTitle(const std::string& title);
    // Empty for a new image.
    const std::string& GetPathName() const { return m_pathName; }
    void SetPathName(const std::string& path);
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    CRuvo2Data& GetData() { return m_data; }
    const CRuvo2Data& GetData() const { return m_data; }
    const std::string& GetDisplayName() const { return m_displayName; }
    int32_t GetStepCount() const { return m_stepCount; }
    bool IsNewImage() const { return m_newImage != 0; }
    int GetNewImagePalette() const { return m_newImagePalette; }
    const CInitBGColorInfo& GetNewImageBackground() const { return m_newImageBackground; }
    // The first view's undo step counter at the last automatic backup.
    int32_t GetBackupMark() const { return m_backupMark; }
    void SetBackupMark(int32_t mark) { m_backupMark = mark; }

    // The further images of a file opened as several documents (an icon
    // file's second and later images), each with its title; the caller opens
    // them as documents of their own once this one is open.
    struct FurtherImage {
        std::unique_ptr<CRuvo2Data> data;
        std::string title;
    };
    std::vector<FurtherImage> TakeFurtherImages() { return std::exchange(m_furtherImages, {}); }

private:
    bool ReadWithFormat(const std::string& path);
    bool ExportDocument(const std::string& path, std::string& errorText);
    // The registry's question before a save; true when there is none.
    bool AskBeforeSave(const std::string& path);
    void PublishTitleChange() const;

    IRuvo2DocHost& m_host;
    int32_t m_stepCount = 0;
    std::string m_displayName;
    CRuvo2Data m_data;
    uint8_t m_newImage = 0;
    int32_t m_newImagePalette = 0;
    CInitBGColorInfo m_newImageBackground;
    int32_t m_backupMark = -1;
    std::vector<FurtherImage> m_furtherImages;

    std::vector<IRuvo2DocView*> m_views;
    std::string m_title;
    std::string m_pathName;
    bool m_modified = false;
    bool m_outsideStroke = false;
};
