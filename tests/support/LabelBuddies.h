#pragma once
// For ui tests: a label whose text carries a mnemonic needs a buddy, or Qt
// shows its "&" as it is and the key does nothing.
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>
#include <string>
#include <vector>

// A "&" before a character that is neither another "&" nor white space.
inline bool HasMnemonic(const QString& text) {
    static const QRegularExpression mnemonic(QStringLiteral("(^|[^&])(&&)*&[^&\\s]"));
    return mnemonic.match(text).hasMatch();
}

// The labels under owner whose text carries a mnemonic.
inline std::vector<QLabel*> MnemonicLabels(const QWidget& owner) {
    std::vector<QLabel*> labels;
    for (QLabel* label : owner.findChildren<QLabel*>())
        if (HasMnemonic(label->text())) labels.push_back(label);
    return labels;
}

// The texts of those of them that have no buddy.
inline std::vector<std::string> LabelsWithoutBuddy(const QWidget& owner) {
    std::vector<std::string> texts;
    for (const QLabel* label : MnemonicLabels(owner))
        if (!label->buddy()) texts.push_back(label->text().toStdString());
    return texts;
}
