#include "support/deep_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <stdexcept>

#include "support/run_process.h"

namespace snapkeep::testing {
namespace {

constexpr int kDepth = 25;
const std::string kLevel(200, 'd');

}  // namespace

FoldersBeyondPathLimit::FoldersBeyondPathLimit(const std::filesystem::path& parent) {
    std::string path = parent.string();
    int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    for (int depth = 0; depth < kDepth && folder >= 0; ++depth) {
        const int inner = ::mkdirat(folder, kLevel.c_str(), 0755) == 0
                              ? ::openat(folder, kLevel.c_str(), O_RDONLY | O_DIRECTORY)
                              : -1;
        ::close(folder);
        folder = inner;
        path += "/" + kLevel;
        if (m_top.empty())
            m_top = path;
        if (m_firstTooLong.empty() && path.size() >= PATH_MAX)
            m_firstTooLong = path;
    }
    const int photo = folder >= 0 ? ::openat(folder, "DEEP.JPG", O_WRONLY | O_CREAT, 0644) : -1;
    if (folder >= 0)
        ::close(folder);
    if (photo < 0)
        throw std::runtime_error("cannot make the folders beyond the path length limit");
    ::close(photo);
}

FoldersBeyondPathLimit::~FoldersBeyondPathLimit() { RunProcess({"rm", "-rf", m_top}); }

}  // namespace snapkeep::testing
