#include "core/photos/tree_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "core/files/file_descriptor.h"
#include "core/files/file_error.h"

namespace snapkeep {
namespace {

// Opens one level below an open folder without following a link at its name.
files::FileDescriptor OpenLevel(int parent, const std::string& name, std::error_code& error) {
    const int descriptor = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor >= 0) {
        error.clear();
        return files::FileDescriptor(descriptor);
    }
    error = files::LastError();
    struct stat status {};
    if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
        error = files::FileError::SymbolicLink;
    return {};
}

std::error_code WalkTreeFolder(const std::string& basePath, const std::string& folder, bool make) {
    std::string base = basePath;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::string prefix = base == "/" ? base : base + "/";
    if (folder.size() <= prefix.size() || folder.compare(0, prefix.size(), prefix) != 0)
        return std::make_error_code(std::errc::invalid_argument);
    std::error_code error;
    if (make)
        std::filesystem::create_directories(base, error);
    if (error)
        return error;
    files::FileDescriptor level = files::OpenFile(base, O_RDONLY | O_DIRECTORY, error);
    if (error)
        return error;
    for (std::size_t start = prefix.size(); start < folder.size();) {
        std::size_t end = folder.find('/', start);
        if (end == std::string::npos)
            end = folder.size();
        const std::string name = folder.substr(start, end - start);
        start = end + 1;
        if (name.empty())
            continue;
        if (make && ::mkdirat(level.Get(), name.c_str(), 0777) != 0 && errno != EEXIST)
            return files::LastError();
        level = OpenLevel(level.Get(), name, error);
        if (error)
            return error;
    }
    return {};
}

}  // namespace

std::error_code MakeTreeFolder(const std::string& basePath, const std::string& folder) {
    return WalkTreeFolder(basePath, folder, true);
}

std::error_code CheckTreeFolder(const std::string& basePath, const std::string& folder) {
    return WalkTreeFolder(basePath, folder, false);
}

}  // namespace snapkeep
