#pragma once
// "アルファチャンネルの設定": how an image's alpha channel is flattened on
// opening, and whether to ask again next time.
#include <QDialog>
#include <string>

#include "files/AlphaChannel.h"

class QCheckBox;
class QComboBox;
class QLabel;

class CAlphaChannelDlg : public QDialog {
    Q_OBJECT
public:
    CAlphaChannelDlg(const std::string& message, const CAlphaChannelSettings& settings, QWidget* parent = nullptr);

    // The choices after OK.
    CAlphaChannelSettings GetSettings() const;

private:
    QLabel* m_message;
    QComboBox* m_mode;
    QCheckBox* m_confirm;
};

// The question the formats ask, answered by the dialog (modal to the parent).
class CAlphaChannelQuestion : public IAlphaChannelQuestion {
public:
    explicit CAlphaChannelQuestion(QWidget* parent = nullptr) : m_parent(parent) {}
    bool Ask(const std::string& message, CAlphaChannelSettings& settings) override;

private:
    QWidget* m_parent;
};
