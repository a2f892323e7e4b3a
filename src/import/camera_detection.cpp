#include "import/camera_detection.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>

#include "app/app_settings.h"
#include "app/settings_dlg.h"
#include "app/snapkeep_app.h"
#include "core/photos/camera_folder.h"
#include "import/pic_wizard.h"
#include "platform/user_dialogs.h"
#include "platform/volume_watcher.h"

namespace snapkeep {
namespace {

const QString kDetectionCaption = QStringLiteral("通知");
constexpr int kSettingsCameraPathBox = 1002;

// The first mounted volume, in sort order, that was not there when the volumes were last taken.
QString FirstNewVolume() {
    const QStringList& known = App().KnownDriveMask();
    for (const QString& volume : platform::MountedVolumes())
        if (!known.contains(volume))
            return volume;
    return {};
}

void ShowRegisteredPath(const QString& found) {
    CSnapkeepApp& app = App();
    if (CPicWizard* wizard = app.ActiveImportWizard().Get()) {
        wizard->Page1()->SetCameraPath(found);
    } else if (CSettingsDlg* dialog = app.ActiveSettingsDialog().Get()) {
        if (auto* box = qobject_cast<QLineEdit*>(dialog->Control(kSettingsCameraPathBox)))
            box->setText(found);
    }
}

void OnVolumeArrival(QWidget* frame) {
    const QString volume = FirstNewVolume();
    // No new volume to look at has nothing below it, like a drive that is not there.
    const QString found =
        volume.isEmpty() ? QString() : QString::fromStdString(FindPhotoFolder((volume + QStringLiteral("/DCIM/")).toStdString(), SettingPhotoKinds()));
    if (found.isEmpty()) {
        platform::MessageBox(frame, QStringLiteral("カメラが接続されましたが、写真がありません。"), kDetectionCaption);
        return;
    }
    CSnapkeepApp& app = App();
    if (found.toStdString() != Settings().CameraPath &&
        platform::MessageBox(frame, QStringLiteral("カメラが接続されました。登録しますか？"), kDetectionCaption,
                             platform::MB_YESNO) == platform::IDYES) {
        Settings().CameraPath = found.toStdString();
        SaveSettings();
        ShowRegisteredPath(found);
        platform::MessageBox(frame, QStringLiteral("カメラパスは「%1」に設定されました。").arg(found), kDetectionCaption);
    }
    if (app.ActiveImportWizard().Get() != nullptr)
        return;
    if (platform::MessageBox(frame, QStringLiteral("写真の取り込みを開始しますか？"), kDetectionCaption, platform::MB_YESNO) !=
        platform::IDYES)
        return;
    if (CSettingsDlg* dialog = app.ActiveSettingsDialog().Get())
        dialog->OnOK();
    RunImportCommand(frame);
}

}  // namespace

void OnDeviceChange(QWidget* frame, qintptr event, qintptr deviceType) {
    if (event == platform::kDeviceArrival && deviceType == platform::kDeviceTypeVolume)
        OnVolumeArrival(frame);
    else if (event == platform::kDeviceRemoveComplete)
        App().SetKnownDriveMask(platform::MountedVolumes());
}

}  // namespace snapkeep
