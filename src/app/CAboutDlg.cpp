/*
 * Fills the version dialog from the executable's version resource, the icon resource and the
 * notices text, and derives a sortable build date from the compiler's date string. All of it
 * happens once in the constructor; afterwards the dialog only waits for OK.
 */
#include "app/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdio>
#include <cstring>

#include "core/CVersionInfo.h"
#include "core/IResourceProvider.h"
#include "core/PathFunctions.h"
#include "core/ResourceFunctions.h"
#include "core/ui/DialogFunctions.h"

std::string GetBuildDateText() {
    // __DATE__ is "Mmm dd yyyy".
    static constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* date = __DATE__;
    char month[4] = {date[0], date[1], date[2], 0};
    const char* found = std::strstr(kMonths, month);
    const int monthNumber = found ? int(found - kMonths) / 3 + 1 : 0;
    int day = 0, year = 0;
    // Reading starts after the month and its space. A day below 10 is padded with a second space,
    // which %d skips.
    std::sscanf(date + 4, "%d %d", &day, &year);
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", year, monthNumber, day);
    return text;
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("RUVO2のバージョン情報"));
    CVersionInfo version;
    // The version strings used further down come from this read, so it has to precede them.
    version.Read(GetExePath());

    auto* icon = new QLabel(this);
    // Without a resource provider or icon the label stays empty, and the rest of the dialog is
    // built as usual.
    if (IResourceProvider* resources = ResourceProvider())
        if (const auto bytes = resources->GetResource(128, "ICON")) {
            QPixmap pixmap;
            pixmap.loadFromData(bytes->data(), uint(bytes->size()));
            icon->setPixmap(pixmap.scaled(pixmap.size() * 2));
        }
    auto* product = new QLabel(QStringLiteral("ドット絵エディタ RUVO2"), this);
    auto* versionLine =
        new QLabel(QString::asprintf("Version %s (%s) %dbit", version.GetString(CVersionInfo::FileVersion).c_str(),
                                     GetBuildDateText().c_str(), int(sizeof(void*) * 8)),
                   this);
    SetDlgItemId(versionLine, 1344);
    auto* copyright = new QLabel(QString::fromStdString(version.GetString(CVersionInfo::LegalCopyright)), this);
    SetDlgItemId(copyright, 1343);
    auto* notices = new QPlainTextEdit(QString::fromStdString(LoadAboutText("TXT")), this);
    notices->setReadOnly(true);
    notices->setMinimumSize(420, 200);
    SetDlgItemId(notices, 1217);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    SetDlgItemId(buttons->button(QDialogButtonBox::Ok), 1);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(product, 0, 1);
    layout->addWidget(versionLine, 1, 1);
    layout->addWidget(copyright, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("知的財産の表記 :"), this), 3, 0, 1, 2);
    layout->addWidget(notices, 4, 0, 1, 2);
    layout->addWidget(buttons, 5, 0, 1, 2);
}
