#pragma once
// One page of the settings dialog. A page copies the live settings when it is
// made, shows them, and on OK of the dialog writes back what changed
// (ApplyConfigPage). Enter and Escape inside a page act on the whole dialog,
// as the page is a plain child widget of it.
#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QVBoxLayout;
class CEditInt;

class CConfigSheet : public QWidget {
    Q_OBJECT
public:
    explicit CConfigSheet(QWidget* parent = nullptr);
    virtual void ApplyConfigPage() {}
    // The shortcut-key and mouse-key pages are each given the other, made
    // with them, so that each can check the other's keys.
    virtual void SetPartnerPage(CConfigSheet*) {}

protected:
    // Controls keep their numbers as object names.
    QCheckBox* AddCheck(int id, const QString& text, bool checked);
    QComboBox* AddList(int id, const QString& label, const QStringList& items, int current);
    // A number field with its up-down control; a right double click restores fieldDefault.
    CEditInt* AddNumber(int id, const QString& label, int value, int minimum, int maximum, int fieldDefault,
                        const QString& unit = {});
    QVBoxLayout* Column() const { return m_column; }
    // The lists and numbers added next sit in a frame with the caption, up to the next check or widget.
    void BeginGroup(const QString& caption);
    // A widget of the page's own below the rows so far.
    void AddWidget(QWidget* widget);
    // When value differs from live: live takes it and the key of section
    // "General" of the settings file is written. True when it changed.
    static bool StoreIfChanged(bool& live, bool value, const char* file, const char* key);
    static bool StoreIfChanged(uint8_t& live, int value, const char* file, const char* key);
    static int ReadNumber(CEditInt* edit);
    QFormLayout* Form();

private:
    QVBoxLayout* m_column;
    QFormLayout* m_form = nullptr;
};
