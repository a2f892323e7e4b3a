#pragma once

#include <QDialog>

#include <vector>

#include "devices/camera_device.h"

class QListWidget;

namespace snapkeep {

// Asks which camera to use when several are present: their models and ports in a list, the
// first one chosen, OK and Cancel.
class CWiaDeviceDlg : public QDialog {
    Q_OBJECT
public:
    CWiaDeviceDlg(QWidget* owner, const std::vector<devices::CameraInfo>& cameras);

    // The row chosen, or -1 when nothing is.
    int Chosen() const;
    QListWidget* List() const { return m_list; }

private:
    QListWidget* m_list = nullptr;
};

// The index of the camera the user chooses, or -1 when the user cancels.
int ChooseWiaDevice(QWidget* owner, const std::vector<devices::CameraInfo>& cameras);

}  // namespace snapkeep
