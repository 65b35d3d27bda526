#pragma once
// The "デザイン" page of the settings dialog: the option bar's layout, the
// pen-shaped cursor, the images of the tool-bar buttons and the cursors, and
// the colours of the editing view's margin.
#include <QColor>

#include "app/CConfigSheet.h"

class QCheckBox;
class QLineEdit;
class CColorWnd;

class CConfigSheetDesign : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetDesign(QWidget* parent = nullptr);
    void ApplyConfigPage() override;

    // The image rows: tool-bar buttons (PNG 396, "ToolBar.png") and cursors (PNG 397, "Cursor.png").
    enum ImageKind : int { kToolBarImage = 0, kCursorImage = 1 };
    // "画像編集": opens the image of the path; without one, a copy of the
    // built-in image in the settings folder after the user agreed.
    void EditImage(ImageKind kind);
    // "参照...": the file dialog for a PNG image.
    void BrowseImage(ImageKind kind);

private:
    QLineEdit* AddImageRow(ImageKind kind, int id, const QString& label, std::initializer_list<int> buttonIds);
    CColorWnd* AddSwatch(int id, int buttonId, const QColor& color);
    void EnableGrilleColor();

    QCheckBox* m_optionBarOld;
    QCheckBox* m_penShapeCursor;
    QLineEdit* m_paths[2];
    CColorWnd* m_marginColor;
    QCheckBox* m_grilleEnable;
    CColorWnd* m_grilleColor;
    QWidget* m_grilleButton;
};
