#pragma once
// The six colour substitutions of the image menu's "色置換(&P)" popup, over
// the effect base and the engine's substitution operations.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CColor.h"
#include "effects/CUndoRedoImageEffect.h"

class IColorPairLists;
class IColorTileList;

// A colour with its palette index. Indexed documents compare and write the
// index only, true-colour documents the colour bytes only.
struct CRgbi {
    CRgb rgb;
    uint8_t index = 0;

    static CRgbi FromRgb(uint8_t red, uint8_t green, uint8_t blue) { return {{blue, green, red}, 0}; }
    static CRgbi FromIndex(uint8_t index) { return {{}, index}; }
    // The engine's colour argument: blue, green, red, index from byte 0.
    uint32_t ToValue() const {
        return uint32_t(rgb.blue) | uint32_t(rgb.green) << 8 | uint32_t(rgb.red) << 16 | uint32_t(index) << 24;
    }
};
static_assert(sizeof(CRgbi) == 4);

// The options records the substitution dialogs hand in.
struct SubstituteOneToOneParams : CPreviewParams {
    CRgbi before;
    CRgbi after;
};
struct SubstituteManyToOneParams : CPreviewParams {
    std::vector<CRgbi> before;
    CRgbi after;
};
struct SubstituteManyToManyParams : CPreviewParams {
    std::vector<CRgbi> before;
    std::vector<CRgbi> after;  // entry i replaces before entry i
};
struct SubstitutePaletteToOneParams : CPreviewParams {
    std::vector<uint8_t> marked;  // below the colour count, ascending
    uint8_t target = 0;
};
// The open colour-to-image dialog; it outlives every preview and the OK.
struct SubstituteTileParams : CPreviewParams {
    const IColorTileList* list = nullptr;
};
struct SubstitutePairParams : CPreviewParams {
    const IColorPairLists* pairs = nullptr;
};

// Base of the colour-list substitutions: the check, then the item's dialog
// or one run with the lists given.
class CUndoRedoImageEffectSubstitute : public CUndoRedoImageEffect {
public:
    CUndoRedoImageEffectSubstitute(int commandId, bool withDialog, IUndoRedoView* view)
        : CUndoRedoImageEffect(view), m_commandId(commandId), m_withDialog(withDialog) {}
    bool Execute() override;
    // The kept data, the object and 4 bytes per listed colour (1 per index).
    int64_t GetSize(bool recompute) override;

protected:
    bool NeedsFullMask() const override { return true; }
    virtual int64_t GetListBytes() const { return 0; }
    // Hands equal-length lists to the engine; nothing for an empty list.
    void Substitute(uint8_t* pixels, CSize size, const uint8_t* mask, const std::vector<CRgbi>& before,
                    const std::vector<CRgbi>& after, CWaitProgressBar* progress);

private:
    int m_commandId;
    bool m_withDialog;
};

class CUndoRedoImageEffectSubstituteOneToOne : public CUndoRedoImageEffectSubstitute {
public:
    // From the menu: the dialog when installed.
    explicit CUndoRedoImageEffectSubstituteOneToOne(IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffectSubstitute(33243, true, view) {}
    // The dialog's continuous use: applies the pair at once.
    CUndoRedoImageEffectSubstituteOneToOne(CRgbi before, CRgbi after, IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffectSubstitute(33243, false, view), m_before(before), m_after(after) {}
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "1色 → 1色 置換"; }

protected:
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    CRgbi m_before;
    CRgbi m_after;
};

class CUndoRedoImageEffectSubstituteManyToOne : public CUndoRedoImageEffectSubstitute {
public:
    explicit CUndoRedoImageEffectSubstituteManyToOne(const SubstituteManyToOneParams& params = {},
                                                     IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffectSubstitute(33244, true, view), m_before(params.before), m_after(params.after) {}
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "複数色 → 1色 置換"; }

protected:
    int64_t GetListBytes() const override { return 4 * int64_t(m_before.size()); }
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    std::vector<CRgbi> m_before;
    CRgbi m_after;
};

class CUndoRedoImageEffectSubstituteManyToMany : public CUndoRedoImageEffectSubstitute {
public:
    explicit CUndoRedoImageEffectSubstituteManyToMany(const SubstituteManyToManyParams& params = {},
                                                      IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffectSubstitute(33393, true, view) {
        ReadParams(params);
    }
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "1色 → 1色 一括置換"; }

protected:
    int64_t GetListBytes() const override { return 4 * int64_t(m_before.size() + m_after.size()); }
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    std::vector<CRgbi> m_before;
    std::vector<CRgbi> m_after;
};

class CUndoRedoImageEffectSubstitutePaletteToOne : public CUndoRedoImageEffectSubstitute {
public:
    explicit CUndoRedoImageEffectSubstitutePaletteToOne(const SubstitutePaletteToOneParams& params = {},
                                                        IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffectSubstitute(33468, true, view), m_marked(params.marked), m_target(params.target) {}
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "複数色（パレットから指定） → 1色 置換"; }

protected:
    int64_t GetListBytes() const override { return int64_t(m_marked.size()); }
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    std::vector<uint8_t> m_marked;
    uint8_t m_target;
};

// Reads its dialog's list while a preview or the OK applies it; undo and
// redo never apply it again.
class CUndoRedoImageEffectSubstituteManyToManyImage : public CUndoRedoImageEffectSubstitute {
public:
    explicit CUndoRedoImageEffectSubstituteManyToManyImage(const IColorTileList* list = nullptr,
                                                           IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffectSubstitute(33773, true, view), m_list(list) {}
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "1色 → 1画像 一括置換"; }

protected:
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    const IColorTileList* m_list;
};

class CUndoRedoImageEffectSubstituteTwoToTwoMulti : public CUndoRedoImageEffectSubstitute {
public:
    explicit CUndoRedoImageEffectSubstituteTwoToTwoMulti(const IColorPairLists* pairs = nullptr,
                                                         IUndoRedoView* view = nullptr)
        : CUndoRedoImageEffectSubstitute(33786, true, view), m_pairs(pairs) {}
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "2色 → 2色 一括置換"; }

protected:
    void ApplyToBuffer(uint8_t* pixels, CSize size, uint8_t* mask, CWaitProgressBar* progress, CPoint origin,
                       const CPage& page) override;

private:
    const IColorPairLists* m_pairs;
};
