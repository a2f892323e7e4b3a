/*
 * Builds the rename dialog's controls from dialog units and splits a file name into base and
 * extension at its last period. The constructor lays out and names the controls; OnInitDialog must
 * run after m_strFullName is set and before the dialog is shown; accept reads the edited base back
 * and joins it to the kept extension.
 */
#include "browser/rename_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/dialog_font.h"
#include "browser/rename_dlg_controls.h"
#include "platform/control_name.h"
#include "platform/dialog_units.h"

namespace snapkeep {
namespace {

// The template's size in dialog units, turned into pixels with the dialog's own font.
constexpr QSize kTemplateSize(171, 35);

}  // namespace

CRenameDlg::CRenameDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CRenameDlg"));
    setWindowTitle(QStringLiteral("ファイル名の変更"));
    setFont(DialogFont());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(platform::DialogUnitsToPixels(kTemplateSize, font()));
    const auto place = [this](QWidget* control, int id, int x, int y, int width, int height) {
        control->setObjectName(platform::ControlName(id));
        control->setGeometry(platform::DialogUnitsToPixels(QRect(x, y, width, height), font()));
    };

    // Created in the template's order, which is also the order of the focus chain.
    m_newBaseEdit = new QLineEdit(this);
    place(m_newBaseEdit, rename_controls::kNewBaseEdit, 1, 19, 126, 12);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    place(ok, platform::kIdOk, 129, 2, 41, 14);
    m_oldBaseLabel = new QLabel(QStringLiteral("Static"), this);
    place(m_oldBaseLabel, rename_controls::kOldBaseText, 2, 3, 125, 12);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    place(cancel, platform::kIdCancel, 129, 19, 41, 13);
    connect(ok, &QPushButton::clicked, this, &CRenameDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CRenameDlg::reject);
}

bool CRenameDlg::OnInitDialog() {
    // The last period splits the name: "a.b.JPG" keeps ".JPG" and edits "a.b"; ".profile" leaves
    // an empty base.
    const qsizetype period = m_strFullName.lastIndexOf(QLatin1Char('.'));
    if (period < 0) {
        reject();
        return false;
    }
    m_strExtension = m_strFullName.mid(period);
    m_strNewBase = m_strFullName.left(period);
    m_strOldBase = m_strNewBase;
    m_newBaseEdit->setText(m_strNewBase);
    m_oldBaseLabel->setText(m_strOldBase);
    m_newBaseEdit->setFocus();
    return true;
}

void CRenameDlg::accept() {
    m_strNewBase = m_newBaseEdit->text();
    m_strOldBase = m_oldBaseLabel->text();
    // An emptied edit box gives a name that is only the extension.
    m_strFullName = m_strNewBase + m_strExtension;
    QDialog::accept();
}

}  // namespace snapkeep
