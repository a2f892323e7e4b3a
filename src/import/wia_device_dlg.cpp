#include "import/wia_device_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialog_font.h"
#include "platform/user_dialogs.h"

namespace snapkeep {

CWiaDeviceDlg::CWiaDeviceDlg(QWidget* owner, const std::vector<devices::CameraInfo>& cameras) : QDialog(owner) {
    setWindowTitle(QStringLiteral("カメラの選択"));
    setFont(DialogFont());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("写真を読み込むカメラを選んでください。")));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("CameraList"));
    for (const devices::CameraInfo& camera : cameras)
        m_list->addItem(QString::fromStdString(camera.model) + QStringLiteral("  (") +
                        QString::fromStdString(camera.port) + QStringLiteral(")"));
    m_list->setCurrentRow(0);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(360, 200);
}

int CWiaDeviceDlg::Chosen() const { return m_list->currentRow(); }

int ChooseWiaDevice(QWidget* owner, const std::vector<devices::CameraInfo>& cameras) {
    CWiaDeviceDlg dialog(owner, cameras);
    return platform::RunModalDialog(dialog) == QDialog::Accepted ? dialog.Chosen() : -1;
}

}  // namespace snapkeep
