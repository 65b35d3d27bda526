/*
 * Declares dialogs that use numeric ids as object names and find controls again by those names.
 * The numbers are unique only within one dialog: 1073 is the angle in one and the step in another.
 * The three option dialogs build on CEffectOptionDlg and supply its hooks for edits, saving and
 * parameters, while the arrow panel is a plain QDialog.
 */
#pragma once
// The option dialogs of the geometric effects: rotation with its dial,
// continuous rotation, scaling, and the arrow panel that shifts or rotates
// the image one dot per click.
#include <QDialog>

#include "controls/CAngleWnd.h"
#include "effects/ui/CEffectOptionDlg.h"

class CButtonFlat;
class QComboBox;
class QRadioButton;
class IUndoRedoView;

// The angle field holds the value; the dial is a second view of it that reports back through
// CAngleWndEvent.
class CImageEffectRotateDlg : public CEffectOptionDlg, public CAngleWndEvent {
    Q_OBJECT
public:
    enum : int { kLeft = 1124, kRight = 1125, kInterpolate = 1060, kAngle = 1073, kDial = 1072 };
    enum : int { kZero = 1071, kSnap = 1077, kMoveX = 1217, kMoveY = 1218, kAuto = 1063 };
    enum : int { kMoveLabel = 1434, kMoveSeparator = 1433 };

    explicit CImageEffectRotateDlg(CPreviewCommand* command, QWidget* parent = nullptr);
    CAngleWnd* Dial() const { return m_dial; }
    int Way() const;
    void OnAngleChanged() override;

protected:
    void OnFieldEdited(int id) override;
    void SaveExtra() override;
    std::unique_ptr<CPreviewParams> MakeParams() const override;

private:
    void ShowDial();
    void SetSnap(bool on);

    CAngleWnd* m_dial = nullptr;
    CButtonFlat* m_snap = nullptr;
    QRadioButton* m_right = nullptr;
};

class CImageEffectRotateContDlg : public CEffectOptionDlg {
    Q_OBJECT
public:
    enum : int { kStart = 1208, kRotate = 1073, kCount = 1154, kEnd = 1155 };
    enum : int { kInterpolate = 1170, kFold = 1171 };
    // The index is the mode number that Mode() returns and the settings store, so the order
    // matters even though the ids are not ascending.
    static constexpr int kModeButtons[4] = {1197, 1215, 1214, 1217};

    explicit CImageEffectRotateContDlg(CPreviewCommand* command, QWidget* parent = nullptr);
    int Mode() const;
    void SetMode(int mode);

protected:
    void OnFieldEdited(int id) override;
    void SaveExtra() override;
    std::unique_ptr<CPreviewParams> MakeParams() const override;

private:
    void ApplyMode();
    void Recompute();
};

class CImageEffectScalingDlg : public CEffectOptionDlg {
    Q_OBJECT
public:
    enum : int { kWidth = 1002, kHeight = 1004, kFactor = 1006, kPercent = 1007, kMode = 1062 };
    enum : int { kInterpolate = 1061, kKeepAspect = 1060, kAuto = 1063, kScale01 = 1212 };

    CImageEffectScalingDlg(CPreviewCommand* command, CSize size, QWidget* parent = nullptr);
    QComboBox* ModeCombo() const { return m_mode; }

protected:
    void OnFieldEdited(int id) override;
    void SaveExtra() override;
    std::unique_ptr<CPreviewParams> MakeParams() const override;

private:
    void ShowModeControls();
    void ApplyFactor();

    // The size given on opening; factors and ratios are computed from it and not from the edited
    // numbers.
    CSize m_size;
    QComboBox* m_mode = nullptr;
};

// No settings and no OK: each arrow runs one dot shift or dot rotate through
// the view's undo manager, one history row per click.
class CImageEffectDotRotateDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { kUp = 1163, kLeft = 1164, kRight = 1165, kDown = 1166 };
    CImageEffectDotRotateDlg(IUndoRedoView& view, bool shift, QWidget* parent = nullptr);
    int DoModal() { return exec(); }
    void Move(int id);

private:
    // Held by reference, so the view must outlive the dialog.
    IUndoRedoView& m_view;
    bool m_shift;
};
