#pragma once
// The text-shape selection tool: a text drawn in a chosen style is
// rendered once into a mask; its outline follows the cursor, centred on
// it, and a click selects the covered pixels there as a new, added,
// removed or intersected selection. Every instance shares one
// CSelectTextShareInfo (text, style, shape), read from and written to
// "ImageTool\SelectText.ini".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CImageSelector.h"
#include "view/CImageToolSelect.h"

class CIniFile;

struct CSelectTextStyle {
    int height = 16;
    int width = 0;  // 0: the font chooses
    std::string fontName = "ＭＳ Ｐゴシック";
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int align = 0;  // 0 left, 1 centre, 2 right

    void LoadSave(bool save, const std::string& section, const CIniFile& ini);
    bool operator==(const CSelectTextStyle&) const = default;
};

// Renders a text into a mask (1 where it covers a pixel) trimmed to its
// bounds; the application draws with its fonts. None when nothing would be
// covered or the bitmap would be too large.
class ITextMaskRenderer {
public:
    virtual ~ITextMaskRenderer() = default;
    virtual std::vector<uint8_t> RenderTextMask(const CSelectTextStyle& style, const std::u16string& text,
                                                CSize& size) = 0;
};
ITextMaskRenderer* SetTextMaskRenderer(ITextMaskRenderer* renderer);
ITextMaskRenderer* GetTextMaskRenderer();

// The style dialog; none: cancelled.
struct SelectTextChoice {
    std::u16string text;
    CSelectTextStyle style;
};
class ISelectTextDialog {
public:
    virtual ~ISelectTextDialog() = default;
    virtual std::optional<SelectTextChoice> AskSelectText(const SelectTextChoice& current) = 0;
};
ISelectTextDialog* SetSelectTextDialog(ISelectTextDialog* dialog);
ISelectTextDialog* GetSelectTextDialog();

class CImageToolSelectText;

class CSelectTextShareInfo {
public:
    CSelectTextShareInfo();
    // Reads or writes the text and the style.
    void LoadSave(bool save);
    bool BuildTextShape();
    void InvalidateTextShape();
    std::vector<uint8_t> CopyTextShapeMask() const { return m_mask; }

    CImageToolSelectText* m_owner = nullptr;
    std::vector<uint8_t> m_mask;
    CSize m_size;
    CImageSelector m_outline;
    std::u16string m_text;
    CSelectTextStyle m_style;
    bool m_valid = false;
};

class CImageToolSelectText : public CImageToolSelect {
public:
    explicit CImageToolSelectText(CRuvo2View* view = nullptr);
    ~CImageToolSelectText() override;

    // The shared data of the living instances; none while there is none.
    static CSelectTextShareInfo* GetShareInfo();
    // "ImageTool\SelectText.ini", [General]: the tool's own edit units.
    static void ExchangeSettings(bool save);

    int GetToolIndex() const override { return kToolSelectText; }
    int GetZoneCursorIndex(int zone) override { return zone + 44; }
    bool HasUnfinishedOperation() override;
    void FinishOperation() override;
    // The outline is no edit: it goes and the tool owns no preview until the
    // next move.
    void HideCursorPreview() override;
    void Activate(bool active) override;
    void SetUseEditUnit(bool use) override;
    void SetUseEditUnit2(bool use) override;
    void OnLButtonDblClk(const ToolMouseEvent&) override {}
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    void OnRButtonUp(const ToolMouseEvent& event) override;
    void RefreshOptionBar() override;
    void BuildOptionBar() override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

    void ShowTextPreview();
    void MoveTextPreview();
    void HideTextPreview();
    CPoint GetTextPreviewOrigin() const;
    // The option bar's "詳細設定(&S)...".
    void OpenTextDialog();
    void SetText(const std::u16string& text);
    // A user edit of the option bar's quick-text field.
    void OnQuickTextChanged(const std::u16string& text) { SetText(text); }
    const std::u16string& GetText() const { return Share().m_text; }

protected:
    void BeginShape(int) override {}
    void ContinueShape() override {}
    void StartShapeFromPress() override {}

private:
    CSelectTextShareInfo& Share() const { return *GetShareInfo(); }
    // This instance shows the preview, its shape built; false when the text
    // covers no pixel.
    bool TakeTextPreview();
    void PlaceTextPreview(CPoint origin);
    // The preview shown under the cursor unless it already is; false when the
    // shape is not valid.
    bool PreviewUnderCursor();
    // Commits the shape at; the commit finished the tool, so the preview is
    // put back there for the next click.
    void CommitTextShape(int zone, bool merge, const CRect& at);
};
