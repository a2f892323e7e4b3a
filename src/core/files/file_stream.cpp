#include "core/files/file_stream.h"

namespace snapkeep::files {

FileStream OpenStream(FileDescriptor&& file, const char* mode, std::error_code& error) {
    FileStream stream(::fdopen(file.Get(), mode));
    if (!stream) {
        error = LastError();
        return stream;
    }
    file.Release();
    error.clear();
    return stream;
}

}  // namespace snapkeep::files
