/*
 * Declares the dialog and the asker that runs it behind ICanvasSizeAsker, so code that needs a
 * size can ask for one without knowing the dialog. The result is read with GetNewSize and
 * GetAnchor after the dialog has been accepted. The widgets belong to the dialog, and the pointers
 * handed out are valid only as long as it lives.
 */
#pragma once
// The canvas size dialog: the target pages' common old size, the new size
// (typed, stepped, or scaled from the old size, optionally keeping its
// ratio) and the anchor of the old image among nine positions.
#include <QDialog>
#include <array>
#include <optional>
#include <vector>

#include "core/CIniFile.h"
#include "platform/Geometry.h"
#include "undo/CUndoRedoImageResizeCanvas.h"

class CEditDouble;
class CEditInt;
class CUpDown;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class CImageResizeCanvasDlg : public QDialog {
    Q_OBJECT
public:
    // The page list may be empty: the old size then stays blank.
    explicit CImageResizeCanvasDlg(const std::vector<CSize>& pages, QWidget* parent = nullptr);
    CSize GetNewSize() const;
    int GetAnchor() const { return m_anchor; }

    QLineEdit* OldWidth() const { return m_oldWidth; }
    QLineEdit* OldHeight() const { return m_oldHeight; }
    CEditInt* WidthEdit() const { return m_width; }
    CEditInt* HeightEdit() const { return m_height; }
    CEditDouble* FactorEdit() const { return m_factor; }
    CEditInt* PercentEdit() const { return m_percent; }
    QComboBox* ScaleModeCombo() const { return m_scaleMode; }
    QCheckBox* KeepRatioCheck() const { return m_keepRatio; }
    QPushButton* WidthPlus() const { return m_widthPlus; }
    // The index runs from 0 to 8, row by row from the top left, and is not checked.
    QToolButton* AnchorButton(int index) const { return m_anchors[size_t(index)]; }

    void accept() override;

private:
    void OnWidthEdited();
    void OnHeightEdited();
    void ApplyScale();
    void ShowScaleFields();
    void Step(CEditInt* field, CEditInt* step, int sign, int limit, bool width);

    CIniFile m_ini{"Dialog\\Image\\ResizeCanvas.ini"};
    // The largest allowed width and height, read once in the constructor.
    CSize m_limits;
    std::optional<CSize> m_old;  // the common old size
    QLineEdit *m_oldWidth, *m_oldHeight;
    CEditInt *m_width, *m_height, *m_percent, *m_widthStep, *m_heightStep;
    CUpDown *m_factorUpDown, *m_percentUpDown;
    CEditDouble* m_factor;
    QComboBox* m_scaleMode;
    QCheckBox* m_keepRatio;
    QPushButton* m_widthPlus;
    std::array<QToolButton*, 9> m_anchors{};
    // Follows the checked button; accept stores it for the next time.
    int m_anchor = 0;
};

class CCanvasSizeAsker : public ICanvasSizeAsker {
public:
    explicit CCanvasSizeAsker(QWidget* parent = nullptr) : m_parent(parent) {}
    std::optional<CanvasSizeRequest> AskCanvasSize(const std::vector<CSize>& pages) override;

private:
    // Parent for the dialogs, not owned; may be null.
    QWidget* m_parent;
};
