/*
 * Builds the about box in its constructor and shows it through RunModalDialog, so tests can answer
 * it like any other dialog. Object names on the dialog and its labels let tests find each part.
 */
#include "shell/about_dlg.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "app/dialog_font.h"
#include "platform/user_dialogs.h"

namespace snapkeep {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowTitle(QStringLiteral("すなっぷきーぷ　ﾊﾞｰｼﾞｮﾝ情報"));
    setFont(DialogFont());

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ApplicationIcon"));
    // The resource icon is rendered at 32 × 32.
    icon->setPixmap(QIcon(QStringLiteral(":/icons/snapkeep.svg")).pixmap(32, 32));
    auto* version = new QLabel(QStringLiteral("すなっぷきーぷ Version 2.00"), this);
    version->setObjectName(QStringLiteral("VersionLine"));
    auto* about = new QLabel(QStringLiteral("デジカメ写真の取り込みと整理のためのソフトウェア"), this);
    about->setObjectName(QStringLiteral("AboutLine"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // Default, so Enter accepts.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    // The icon spans both rows of column 0, the two text lines stack in column 1, and OK sits at
    // the top of column 2.
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(version, 0, 1);
    grid->addWidget(about, 1, 1);
    grid->addWidget(ok, 0, 2, Qt::AlignTop);
}

int CAboutDlg::DoModal() {
    // Returns QDialog::Accepted after OK and Rejected when the box is closed another way.
    return platform::RunModalDialog(*this);
}

}  // namespace snapkeep
