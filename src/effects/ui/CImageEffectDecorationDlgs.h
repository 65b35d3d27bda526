#pragma once
// The option dialogs of the colour edge and the selection decorations:
// edge around a colour, edge of the selection, shadow and cut-out.
#include "effects/ui/CEffectOptionDlg.h"

class QComboBox;
class QRadioButton;

// The edge dialogs' shared rows: width, opacity and the circle or square shape.
class CImageEffectEdgeBaseDlg : public CEffectOptionDlg {
    Q_OBJECT
public:
    enum : int { kShape = 1064 };
    QComboBox* ShapeCombo() const { return m_shape; }

protected:
    CImageEffectEdgeBaseDlg(CPreviewCommand* command, const QString& caption, const std::string& fileName,
                            QWidget* parent);
    void AddEdgeRows();
    void SaveExtra() override;

    QComboBox* m_shape = nullptr;
};

class CImageEffectDotEdgeDlg : public CImageEffectEdgeBaseDlg {
    Q_OBJECT
public:
    explicit CImageEffectDotEdgeDlg(CPreviewCommand* command, QWidget* parent = nullptr);

protected:
    std::unique_ptr<CPreviewParams> MakeParams() const override;
};

class CImageEffectEdgeDlg : public CImageEffectEdgeBaseDlg {
    Q_OBJECT
public:
    explicit CImageEffectEdgeDlg(CPreviewCommand* command, QWidget* parent = nullptr);

protected:
    void SaveExtra() override;
    std::unique_ptr<CPreviewParams> MakeParams() const override;

private:
    QRadioButton* m_inside = nullptr;
};

// The shadow rows of the shadow and cut-out dialogs: blur, X, Y (kept equal
// with "X = Y"), opacity and the shadow colour.
class CImageEffectShadowBaseDlg : public CEffectOptionDlg {
    Q_OBJECT
public:
    enum : int { kBlur = 1134, kX = 1162, kY = 1047, kAlpha = 1046, kXequalY = 1212, kShadowColor = 1191 };

protected:
    CImageEffectShadowBaseDlg(CPreviewCommand* command, const QString& caption, const std::string& fileName,
                              QWidget* parent);
    void AddShadowRows();
    void OnFieldEdited(int id) override;
};

class CImageEffectShadowDlg : public CImageEffectShadowBaseDlg {
    Q_OBJECT
public:
    enum : int { kContinue = 1061 };
    explicit CImageEffectShadowDlg(CPreviewCommand* command, QWidget* parent = nullptr);
    ~CImageEffectShadowDlg() override;
    // With continuous use each OK ("実行") records one shadow and the dialog stays.
    void accept() override;

protected:
    std::unique_ptr<CPreviewParams> MakeParams() const override;

private:
    void ShowContinueCaptions();
};

class CImageEffectCutoutDlg : public CImageEffectShadowBaseDlg {
    Q_OBJECT
public:
    enum : int { kFillInside = 1376, kInsideColor = 1192 };
    explicit CImageEffectCutoutDlg(CPreviewCommand* command, QWidget* parent = nullptr);

protected:
    std::unique_ptr<CPreviewParams> MakeParams() const override;
};
