#pragma once
// "マウス補助キーのキー設定": asks for one mouse auxiliary key. Every key
// pressed in the dialog is taken as the answer and reaches no control: with
// modifiers allowed, Shift, Ctrl and Alt tick their boxes and any other key
// is chosen in the key list (so Enter and Esc choose themselves instead of
// closing the dialog); without modifiers every key is chosen in the list.
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QPushButton;

class CMouseKeyInputDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { kTemplateId = 268 };

    explicit CMouseKeyInputDlg(bool allowModifiers, QWidget* parent = nullptr);

    // After OK: the key (0 none) and the modifier bits (Shift 0x04, Ctrl 0x08, Alt 0x10).
    uint8_t GetKey() const { return m_key; }
    uint8_t GetModifiers() const { return m_modifiers; }

    QComboBox& GetKeyList() const { return *m_keyList; }
    QCheckBox& GetControl() const { return *m_control; }
    QCheckBox& GetAlt() const { return *m_alt; }
    QCheckBox& GetShift() const { return *m_shift; }
    QPushButton& GetClearButton() const { return *m_clear; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnKey(unsigned key);
    void OnKeySelected(int index);
    void OnClear();

    bool m_allowModifiers;
    uint8_t m_key = 0;
    uint8_t m_modifiers = 0;
    QComboBox* m_keyList;
    QCheckBox* m_control;
    QCheckBox* m_alt;
    QCheckBox* m_shift;
    QPushButton* m_clear;
};
