#include "core/import/folder_photo_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "core/files/file_descriptor.h"
#include "core/files/read_write.h"
#include "core/photos/camera_folder.h"

namespace snapkeep::import {
FolderPhotoSource::FolderPhotoSource(std::string folder) : m_folder(std::move(folder)) {}

std::error_code FolderPhotoSource::List(std::vector<SourceItem>& items) {
    items.clear();
    std::error_code error;
    for (CameraFolderEntry& entry : ListCameraFolder(m_folder, &error)) {
        SourceItem item;
        // An entry whose status cannot be read is still listed: reading it then says why it failed.
        struct stat status {};
        if (::stat(entry.path.c_str(), &status) == 0) {
            item.size = static_cast<std::uint64_t>(status.st_size);
            item.modifiedTime = status.st_mtim.tv_sec;
            item.modifiedNanoseconds = status.st_mtim.tv_nsec;
        }
        item.name = std::move(entry.name);
        item.locator = std::move(entry.path);
        items.push_back(std::move(item));
    }
    return error;
}

std::error_code FolderPhotoSource::Read(const SourceItem& item, const ByteSink& sink) {
    std::error_code error;
    struct stat status {};
    const files::FileDescriptor file = files::OpenRegularFile(item.locator, error, &status);
    if (error)
        return error;
    off_t total = 0;
    if ((error = files::ReadToSink(file.Get(), sink, total)))
        return error;
    // A file that changed size while it was read is not the photo that was listed.
    if (total != status.st_size)
        return std::make_error_code(std::errc::io_error);
    return {};
}

std::error_code FolderPhotoSource::Delete(const SourceItem& item) {
    if (::unlink(item.locator.c_str()) != 0)
        return files::LastError();
    return {};
}

bool FolderPhotoSource::IsItemFile(const SourceItem& item, const std::string& path) {
    struct stat itemStatus {};
    struct stat other {};
    return ::stat(item.locator.c_str(), &itemStatus) == 0 && ::stat(path.c_str(), &other) == 0 &&
           itemStatus.st_dev == other.st_dev && itemStatus.st_ino == other.st_ino;
}

}  // namespace snapkeep::import
