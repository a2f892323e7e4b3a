#include "import/wia_transfer.h"

#include <iterator>
#include <span>

#include "core/photos/local_time_text.h"
#include "platform/camera_error.h"
#include "platform/camera_source.h"

namespace snapkeep {

CWiaTransfer::CWiaTransfer(platform::CameraSystem& cameras) : m_cameras(cameras) {}

CWiaTransfer::~CWiaTransfer() = default;

int CWiaTransfer::ListItems() {
    if (m_owner == nullptr)
        return 0;
    m_fileNames.clear();
    m_timeTexts.clear();
    m_listOnly = true;
    ChooseAndWalk(nullptr);
    return 1;
}

int CWiaTransfer::TransferItems(const WiaTransferSettings& settings) {
    if (m_owner == nullptr)
        return 0;
    m_listOnly = false;
    ChooseAndWalk(&settings);
    return 1;
}

void CWiaTransfer::ChooseAndWalk(const WiaTransferSettings* settings) {
    m_walkError.clear();
    std::vector<platform::CameraInfo> cameras;
    if ((m_walkError = m_cameras.Find(cameras)))
        return;
    if (cameras.empty()) {
        m_walkError = platform::CameraError::NoSuchCamera;
        return;
    }
    const int chosen = m_owner->ChooseCamera(cameras);
    if (chosen < 0 || chosen >= static_cast<int>(cameras.size()))
        return;
    std::unique_ptr<platform::Camera> camera;
    if ((m_walkError = m_cameras.Open(cameras[chosen], camera)))
        return;
    m_camera = camera.get();
    m_settings = settings;
    if (settings != nullptr) {
        m_source = std::make_unique<platform::CameraPhotoSource>(*camera);
        // A copy is read back from the disk only when its picture is to be deleted from the camera.
        m_import = std::make_unique<import::PhotoImport>(*m_source, settings->basePath, settings->rule,
                                                         settings->deleteAfter ? CopyCheck::ReadBack
                                                                               : CopyCheck::FlushOnly);
    }
    m_walkError = WalkItems(platform::CameraRoot());
    if (settings != nullptr)
        ImportWaiting(true);
    m_import.reset();
    m_source.reset();
    m_settings = nullptr;
    m_camera = nullptr;
}

std::error_code CWiaTransfer::WalkItems(const platform::CameraItem& item) {
    if (!item.isFolder)
        return {};
    std::vector<platform::CameraItem> children;
    if (std::error_code error = m_camera->Children(item, children))
        return error;
    for (const platform::CameraItem& child : children) {
        if (m_settings != nullptr && m_settings->cancel != nullptr && m_settings->cancel->load())
            return std::make_error_code(std::errc::operation_canceled);
        if (std::error_code error = WalkItems(child))
            return error;
        ProcessItem(child);
    }
    return {};
}

std::error_code CWiaTransfer::ProcessItem(const platform::CameraItem& item) {
    if (item.isFolder)
        return {};
    platform::CameraFileProperties properties;
    if (std::error_code error = m_camera->Properties(item, properties))
        return error;
    if (properties.extension.empty())
        return {};
    const std::string fileName = properties.name + "." + properties.extension;
    if (m_listOnly) {
        m_fileNames.push_back(fileName);
        m_timeTexts.push_back(FormatLocalTime(properties.time, "%Y/%m/%d %H:%M:%S"));
        return {};
    }

    import::SourceItem sourceItem;
    if (std::error_code error = platform::SourceItemOf(item, properties, sourceItem)) {
        WiaPictureResult refused{fileName, item.Path(), {}, false, {}};
        refused.import.error = error;
        m_owner->PictureTransferred(refused);
        return error;
    }
    m_waiting.items.push_back(std::move(sourceItem));
    m_waiting.names.push_back(fileName);
    ImportWaiting(false);
    return {};
}

void CWiaTransfer::ImportWaiting(bool all) {
    const auto cancelled = [this] { return m_settings->cancel != nullptr && m_settings->cancel->load(); };
    while (!m_waiting.items.empty()) {
        // A group is complete once the next picture would not fit in it.
        const std::size_t end = import::ImportGroupEnd(m_waiting.items, 0);
        if (end == m_waiting.items.size() && !all)
            return;
        PictureGroup group;
        const auto take = [end](auto& from, auto& to) {
            to.assign(std::make_move_iterator(from.begin()), std::make_move_iterator(from.begin() + end));
            from.erase(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(end));
        };
        take(m_waiting.items, group.items);
        take(m_waiting.names, group.names);
        m_filing.push_back(std::move(group));
        m_import->BeginItems(m_filing.back().items, m_settings->cancel);
        while (m_filing.size() > 1)
            HandOverOldestGroup();
        // Cancelled: the pictures not read stay on the camera, untried.
        if (cancelled()) {
            m_waiting = {};
            break;
        }
    }
    if (all)
        while (!m_filing.empty())
            HandOverOldestGroup();
}

void CWiaTransfer::HandOverOldestGroup() {
    const PictureGroup& group = m_filing.front();
    std::vector<import::ImportItemResult> results = m_import->CollectItems();
    for (std::size_t index = 0; index < results.size(); ++index) {
        WiaPictureResult picture{group.names[index], group.items[index].locator, std::move(results[index]), false, {}};
        // Only a copy read back from the disk and found equal lets the camera's picture go.
        if (m_settings->deleteAfter && picture.import.verified) {
            picture.deleteError = m_source->Delete(group.items[index]);
            picture.deleted = !picture.deleteError;
        }
        m_owner->PictureTransferred(picture);
    }
    m_filing.pop_front();
}

std::error_code CountWiaDevices(platform::CameraSystem& cameras, int& count) {
    count = 0;
    std::vector<platform::CameraInfo> found;
    if (std::error_code error = cameras.Find(found))
        return error;
    count = static_cast<int>(found.size());
    return {};
}

}  // namespace snapkeep
