#pragma once

#include <QDialog>

namespace snapkeep {

// The about box "すなっぷきーぷ　ﾊﾞｰｼﾞｮﾝ情報": icon, version line, a line about the program, OK.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    int DoModal();
};

}  // namespace snapkeep
