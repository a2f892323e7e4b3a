#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/import/photo_import.h"
#include "platform/camera_device.h"

namespace snapkeep {

namespace platform {
class CameraPhotoSource;
}

// What became of one picture of a transfer.
struct WiaPictureResult {
    std::string fileName;  // as the camera names it
    std::string location;  // its path on the camera
    import::ImportItemResult import;
    bool deleted = false;         // deleted from the camera (only ever after a verified copy)
    std::error_code deleteError;  // why the deletion asked for failed
};

// What a transfer asks of the one who runs it: the import window or the command-line tool.
class WiaTransferOwner {
public:
    virtual ~WiaTransferOwner() = default;
    // The index of the camera to use among those present (never empty), or -1 to use none.
    // The window asks the user only when there are several.
    virtual int ChooseCamera(const std::vector<platform::CameraInfo>& cameras) = 0;
    // Called after each picture of a transfer has been tried, and deleted from the camera when
    // that was asked and its copy verified. The pictures are copied in groups that share one
    // flush of the disk, so the calls come a group at a time.
    virtual void PictureTransferred(const WiaPictureResult& picture) = 0;
};

// What a transfer reads of the settings; the worker gets a copy of them.
struct WiaTransferSettings {
    std::string basePath;  // BasePath: the root of the dated tree
    // The window's CopyMode 0 files under the day of the transfer, 1 under the picture's time.
    import::DayFolderRule rule = import::DayFolderRule::Today;
    bool deleteAfter = false;  // Delete: delete each picture from the camera once its copy is verified
    const std::atomic<bool>* cancel = nullptr;  // when it becomes true, no further picture is begun
};

// Lists the pictures of a camera (names and times) and transfers them into the dated tree
// through the import engine. Each listing and each transfer finds the cameras anew, lets the
// owner choose one and opens it for itself, so a transfer on a worker thread has its own handle.
class CWiaTransfer {
public:
    explicit CWiaTransfer(platform::CameraSystem& cameras);
    ~CWiaTransfer();

    void SetOwner(WiaTransferOwner* owner) { m_owner = owner; }
    WiaTransferOwner* Owner() const { return m_owner; }

    // Fills the name and time lists anew. 0 when there is no owner, else 1 whatever was found.
    int ListItems();
    // Transfers every picture of the chosen camera. 0 when there is no owner, else 1.
    int TransferItems(const WiaTransferSettings& settings);

    // The pictures found by the last listing: "NAME.EXT" and, at the same index, the time as
    // "%Y/%m/%d %H:%M:%S".
    const std::vector<std::string>& FileNames() const { return m_fileNames; }
    const std::vector<std::string>& TimeTexts() const { return m_timeTexts; }
    // Why the last listing or transfer found no camera, could not open the chosen one or could
    // not walk all its folders; clear when it walked them all, or the owner chose none.
    std::error_code WalkError() const { return m_walkError; }

    // Walks the folder's children: each child's own children first, then the child itself.
    std::error_code WalkItems(const platform::CameraItem& item);
    // Lists the picture, or transfers it, by the list-only flag. Folders and files without an
    // extension are not pictures and are passed over.
    std::error_code ProcessItem(const platform::CameraItem& item);

private:
    // Pictures walked, to be imported together.
    struct PictureGroup {
        std::vector<import::SourceItem> items;
        std::vector<std::string> names;
    };

    void ChooseAndWalk(const WiaTransferSettings* settings);
    // Begins importing the pictures waiting, a group at a time: only full groups unless `all`,
    // which also waits for every group begun. A group's pictures are handed to the owner while
    // the next group is read.
    void ImportWaiting(bool all);
    // Hands the pictures of the oldest group begun to the owner, deleting them from the camera
    // first when that was asked and their copies are verified.
    void HandOverOldestGroup();

    platform::CameraSystem& m_cameras;
    WiaTransferOwner* m_owner = nullptr;
    std::vector<std::string> m_fileNames;
    std::vector<std::string> m_timeTexts;
    bool m_listOnly = true;
    std::error_code m_walkError;

    // Set for the time of one walk.
    platform::Camera* m_camera = nullptr;
    const WiaTransferSettings* m_settings = nullptr;
    std::unique_ptr<platform::CameraPhotoSource> m_source;
    std::unique_ptr<import::PhotoImport> m_import;
    PictureGroup m_waiting;              // pictures walked but not yet begun
    std::deque<PictureGroup> m_filing;  // groups begun, not yet handed to the owner; oldest first
};

// The number of cameras present, into count (0 when they cannot be counted).
std::error_code CountWiaDevices(platform::CameraSystem& cameras, int& count);

}  // namespace snapkeep
