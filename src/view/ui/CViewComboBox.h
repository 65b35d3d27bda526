#pragma once
// A drop-down list of the open editing views: entry i (after the optional
// first entry "無し") is the registry's view i, drawn from the registry each
// time with a small picture of its current page and the document's name.
// Entries are not tied to views: the owner calls SyncItemCount and
// SelectView after the registry changed. With the none entry a right click
// switches between the chosen view and "無し" and reports it like a choice;
// the view it brings back is remembered by itself, not by its entry, and
// forgotten when it closes.
#include <QComboBox>
#include <string>

#include "core/ChangeNotifications.h"

class CRuvo2View;

class CViewComboBox : public QComboBox, public IChangeSubscriber {
    Q_OBJECT
public:
    static constexpr int kControlId = 33330;

    explicit CViewComboBox(QWidget* parent = nullptr);

    // The tool-bar form: font and item height of the tool-bar combo boxes.
    bool CreateBox();
    void SyncItemCount();
    // Null, or a view that is not open, selects "無し" when the box has it,
    // else nothing.
    void SelectView(const CRuvo2View* view);
    CRuvo2View* GetSelectedView() const;
    // The registry's view shown by an entry; null for "無し" or none.
    CRuvo2View* ViewOfEntry(int entry) const;
    QString LabelOfEntry(int entry) const;
    // The text of the closed box while no entry is selected; empty shows nothing there.
    void SetEmptyText(const std::string& text);

    bool m_hasNoneEntry = false;
    bool m_thumbnailInField = false;
    std::string m_text;

    // Wide enough for the icon and the longest name in the box's font.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The dropped list is 180 pixels wide at 96 DPI, or wider for the picture
    // column and every name.
    void showPopup() override;

    void OnChange(const ChangeEvent& event) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ToggleNone();
    int WidestLabel() const;
    const CRuvo2View* m_remembered = nullptr;
    CChangeSubscription m_subscription{this};
};
