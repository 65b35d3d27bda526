#pragma once
// Binds the group data to another source image (or to none). Undo and redo
// are one exchange of the group data's source with the one the command
// holds; a held view that closed meanwhile falls back to its path.
#include <string>

#include "capturegroup/CCaptureGroupCommand.h"

class CRuvo2View;

class CCaptureGroupCommandChangeView : public CCaptureGroupCommand {
public:
    explicit CCaptureGroupCommandChangeView(CRuvo2View* view) : m_view(view) {}

    // False, silently, when the view is bound already.
    bool Execute() override;
    void Undo() override;
    void Redo() override { Undo(); }
    int64_t GetSize() const override { return int64_t(sizeof(*this) + m_path.size()); }
    std::string GetName() const override { return "画像切り替え"; }
    // Thumbnails out of date, the window's image selector, then the lists.
    void UpdateViews(uint8_t kind) override;

    // A held view that closes leaves its path alone: undo and redo bind no
    // other view in its place, even one at the same address or path.
    void ForgetView(const CRuvo2View* view) override;

    // The take-in refreshes once for all it did.
    void SetRefresh(bool refresh) { m_refresh = refresh; }

private:
    void Exchange(CCaptureGroupGroupData& data, CRuvo2View* view);

    CRuvo2View* m_view;
    std::string m_path;
    bool m_viewClosed = false;
    bool m_refresh = true;
};
