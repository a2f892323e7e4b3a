#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace snapkeep {

// Asks for a file's new base name while its extension stays as it was. Set m_strFullName to the
// name with its extension, call OnInitDialog, and run the dialog only when that accepted the name
// (a name without a period has no extension to keep; it is edited in place instead). After OK,
// m_strFullName holds the new name with the old extension.
//
//     CRenameDlg dialog(this);
//     dialog.m_strFullName = "DSC08246.JPG";
//     if (dialog.OnInitDialog() && platform::RunModalDialog(dialog) == QDialog::Accepted) …"IMG.JPG"…
class CRenameDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRenameDlg(QWidget* parent = nullptr);

    // Fills the boxes from m_strFullName; false, with the dialog ended as cancelled, when the
    // name has no period.
    bool OnInitDialog();
    void accept() override;

    QString m_strNewBase;
    QString m_strOldBase;
    QString m_strFullName;
    QString m_strExtension;

    QLineEdit* NewBaseEdit() const { return m_newBaseEdit; }
    QLabel* OldBaseLabel() const { return m_oldBaseLabel; }

private:
    QLineEdit* m_newBaseEdit = nullptr;
    QLabel* m_oldBaseLabel = nullptr;
};

}  // namespace snapkeep
