#include "import/camera_cleanup.h"

#include <QString>

#include <filesystem>
#include <system_error>
#include <utility>

#include "app/app_settings.h"
#include "app/command_ids.h"
#include "app/snapkeep_app.h"
#include "app/window_messages.h"
#include "core/photos/camera_folder.h"
#include "import/del_pic.h"
#include "platform/drive_eject.h"
#include "platform/messaging.h"
#include "platform/user_dialogs.h"

namespace snapkeep {
namespace {

const QString kCaption = QStringLiteral("通知");

void OfferEject(QWidget* frame) {
    if (platform::MessageBox(frame, QStringLiteral("カメラをＵＳＢポートから取り外しますか？"), kCaption,
                             platform::MB_YESNO) == platform::IDYES)
        EjectCamera();
}

// The question and the deletion, for the photos already in the application's camera photo list.
void AskAndDelete(QWidget* frame, CDelPic& worker) {
    if (platform::MessageBox(frame, QStringLiteral("デジタルカメラの写真を全て消去します。よろしいですか？"), kCaption,
                             platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES) {
        OfferEject(frame);
        return;
    }
    if (App().CameraPhotoList().empty()) {
        platform::MessageBox(frame, QStringLiteral("消去するファイルがありません。"), kCaption,
                             platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    // The list stays untouched from here until the worker reports back.
    worker.SetDeleting(true);
    platform::PostWindowMessage(worker.Inbox(), messages::DeleteCameraPhotos);
}

// The worker while it deletes, or nullptr after telling the user to wait: the list it reads must
// not be refilled under it.
CDelPic* IdleWorker(QWidget* frame) {
    CDelPic* worker = App().DeletionWorker().Get();
    if (worker == nullptr)
        return nullptr;
    if (worker->Deleting()) {
        platform::MessageBox(frame, QStringLiteral("カメラの写真を消去しています。終わるまでお待ちください。"), kCaption,
                             platform::MB_OK | platform::MB_ICONWARNING);
        return nullptr;
    }
    return worker;
}

}  // namespace

std::vector<std::string> CameraPhotosIn(const std::string& cameraFolder) {
    // An empty setting must not mean the current folder.
    if (cameraFolder.empty())
        return {};
    std::vector<std::string> photos;
    for (const CameraFolderEntry& entry : ListCameraFolder(cameraFolder))
        photos.push_back(entry.path);
    return photos;
}

void ListCameraPhotos() {
    App().CameraPhotoList() = CameraPhotosIn(Settings().CameraPath);
}

void DeleteFileList(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        std::error_code ignored;
        // A folder whose name passed the photo test is not a photo: only files go.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ignored)))
            std::filesystem::remove(path, ignored);
    }
}

void InstallCameraPhotoDeletion(CDelPic& worker) {
    worker.SetMessageHandler(messages::DeleteCameraPhotos, [&worker](qintptr, qintptr) {
        // The interface thread leaves the list alone until DeletionFinished arrives.
        DeleteFileList(App().CameraPhotoList());
        platform::PostCommand(worker.MainFrame(), commands::DeletionFinished);
    });
}

void ClearCameraCommand(QWidget* frame) {
    if (CDelPic* worker = IdleWorker(frame)) {
        ListCameraPhotos();
        AskAndDelete(frame, *worker);
    }
}

void ClearImportedPhotos(QWidget* frame, std::vector<std::string> photos) {
    if (CDelPic* worker = IdleWorker(frame)) {
        App().CameraPhotoList() = std::move(photos);
        AskAndDelete(frame, *worker);
    }
}

void OnCameraPhotosDeleted(QWidget* frame) {
    if (CDelPic* worker = App().DeletionWorker().Get())
        worker->SetDeleting(false);
    platform::MessageBox(frame, QStringLiteral("消去しました。"), kCaption, platform::MB_OK | platform::MB_ICONINFORMATION);
    OfferEject(frame);
}

int EjectCamera() {
    return platform::EjectDriveHolding(QString::fromStdString(Settings().CameraPath));
}

}  // namespace snapkeep
