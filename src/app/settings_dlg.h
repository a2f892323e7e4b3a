#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace snapkeep {

// The environment settings dialog "環境設定": the camera, save and shrink folders, the zoom
// factor and the slideshow interval. The values live in the members; the edit boxes show them
// after UpdateData(false) and give them back, validated, with UpdateData(true).
class CSettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSettingsDlg(QWidget* parent = nullptr);

    // Shows the members and runs the dialog modally; QDialog::Accepted after OK.
    int DoModal();
    // true: members from the boxes, in the exchange order, stopping at the first invalid value
    // (after telling the user why); false: boxes from the members.
    bool UpdateData(bool saveAndValidate);
    // OK: closes the dialog when the values are valid.
    void OnOK();

    // The edit box or button of a control number (1000 … 1007), or nullptr.
    QWidget* Control(int id) const;

    QString m_rate;
    QString m_basePath;
    QString m_cameraPath;
    QString m_compressPath;
    int m_interval = 0;

private:
    QLineEdit* AddEdit(int id);
    void Browse(QString& member);

    QLineEdit* m_rateEdit = nullptr;
    QLineEdit* m_basePathEdit = nullptr;
    QLineEdit* m_cameraPathEdit = nullptr;
    QLineEdit* m_compressPathEdit = nullptr;
    QLineEdit* m_intervalEdit = nullptr;
};

}  // namespace snapkeep
