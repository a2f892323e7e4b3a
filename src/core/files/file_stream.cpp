/*
 * Turns descriptors into owned C streams for libraries that read through FILE*;
 * OpenRegularFileStream opens by path, wraps the file and reports the size seen at open.
 */
#include "core/files/file_stream.h"

#include <sys/stat.h>

#include <utility>

namespace snapkeep::files {

FileStream OpenStream(FileDescriptor&& file, const char* mode, std::error_code& error) {
    FileStream stream(::fdopen(file.Get(), mode));
    if (!stream) {
        error = LastError();
        return stream;
    }
    // Ownership passes to the stream only once fdopen has succeeded; on failure `file` keeps the
    // descriptor.
    file.Release();
    error.clear();
    return stream;
}

FileStream OpenRegularFileStream(const std::string& path, std::uint64_t& size, std::error_code& error) {
    size = 0;
    struct stat status {};
    FileDescriptor file = OpenRegularFile(path, error, &status);
    if (error)
        return nullptr;
    FileStream stream = OpenStream(std::move(file), "rb", error);
    if (stream)
        size = static_cast<std::uint64_t>(status.st_size);
    return stream;
}

}  // namespace snapkeep::files
