#pragma once
// Qt's own texts (standard buttons, the file dialog) in Japanese, to match
// the program's: Qt's translation "qtbase_ja" from Qt's translation folder.
class QCoreApplication;

// Installs the translation into the application (it lives as long as the
// application); false when the translation is not there.
bool InstallQtTranslation(QCoreApplication& application);
