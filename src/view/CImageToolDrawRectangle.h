#pragma once
// The rectangle and ellipse tools, outlined and filled: a drag spans the
// shape from the press point to the cursor, previewed in the layer and
// committed on release. "Square" (or "図形・位置補正"), "FromCenter" and the
// edit unit shape the drag; the outline tools draw with their pen, kept
// inside the dragged rectangle with "DrawInsideRect"; the filled ones fill
// through the engine. The rectangles round their corners by the engine's
// corner radius.
//
// Sub-modes: 0 left drag, 1 right drag in the background colour, 2 to 5
// the base's right-button drags.
#include "view/CImageToolDraw.h"

class CImageToolDrawRectFamily : public CImageToolDraw {
public:
    enum class Kind { rectangle, fullRectangle, circle, fullCircle };

    CImageToolDrawRectFamily(CRuvo2View* view, Kind kind) : CImageToolDraw(view), m_kind(kind) {}

    // The kind's own file ("ImageTool\DrawRectangle.ini" ...).
    static void ExchangeSettings(Kind kind, bool save);

    int GetToolIndex() const override;
    bool ShowsPenPoint() override { return !IsFilled(); }
    bool DrawWithRightButton(const ToolMouseEvent& event) override;
    void SetUseEditUnit(bool use) override;
    void SetUseEditUnit2(bool use) override;
    PenSettings* GetPenSettings() override;
    void OnSetCursor() override;
    void BuildOptionBar() override;
    void RefreshOptionBar() override;
    void OnLButtonDblClk(const ToolMouseEvent& event) override;
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    bool OnModifierKeyChanged(unsigned key) override;

    // The shape's corners after all constraints, as the last preview drew them.
    CPoint GetPreviewStart() const { return m_previewStart; }
    CPoint GetPreviewEnd() const { return m_previewEnd; }

protected:
    bool IsFilled() const { return m_kind == Kind::fullRectangle || m_kind == Kind::fullCircle; }
    bool IsRectangle() const { return m_kind == Kind::rectangle || m_kind == Kind::fullRectangle; }
    Kind GetKind() const { return m_kind; }

private:
    void Begin(bool background);
    bool IsPreviewShown() const { return IsFilled() ? m_previewShown : !m_changedRect.IsRectEmpty(); }
    void UpdatePreview(CPoint start, CPoint end, bool background);
    void DrawShape(CPoint start, CPoint end, bool background);

    Kind m_kind;
    CPoint m_start;
    CPoint m_previewStart;
    CPoint m_previewEnd;
    bool m_previewShown = false;
    // What the last preview used, for the key changes.
    bool m_lastSquare = false;
    CSize m_lastUnit{1, 1};
};

class CImageToolDrawRectangle : public CImageToolDrawRectFamily {
public:
    explicit CImageToolDrawRectangle(CRuvo2View* view = nullptr) : CImageToolDrawRectFamily(view, Kind::rectangle) {}
    static void ExchangeSettings(bool save) { CImageToolDrawRectFamily::ExchangeSettings(Kind::rectangle, save); }
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override {
        return std::make_unique<CImageToolDrawRectangle>(&view);
    }
};

class CImageToolDrawFullRectangle : public CImageToolDrawRectFamily {
public:
    explicit CImageToolDrawFullRectangle(CRuvo2View* view = nullptr)
        : CImageToolDrawRectFamily(view, Kind::fullRectangle) {}
    static void ExchangeSettings(bool save) { CImageToolDrawRectFamily::ExchangeSettings(Kind::fullRectangle, save); }
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override {
        return std::make_unique<CImageToolDrawFullRectangle>(&view);
    }
};

class CImageToolDrawCircle : public CImageToolDrawRectFamily {
public:
    explicit CImageToolDrawCircle(CRuvo2View* view = nullptr) : CImageToolDrawRectFamily(view, Kind::circle) {}
    static void ExchangeSettings(bool save) { CImageToolDrawRectFamily::ExchangeSettings(Kind::circle, save); }
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override {
        return std::make_unique<CImageToolDrawCircle>(&view);
    }
};

class CImageToolDrawFullCircle : public CImageToolDrawRectFamily {
public:
    explicit CImageToolDrawFullCircle(CRuvo2View* view = nullptr) : CImageToolDrawRectFamily(view, Kind::fullCircle) {}
    static void ExchangeSettings(bool save) { CImageToolDrawRectFamily::ExchangeSettings(Kind::fullCircle, save); }
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override {
        return std::make_unique<CImageToolDrawFullCircle>(&view);
    }
};
