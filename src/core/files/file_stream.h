#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "core/files/file_descriptor.h"

namespace snapkeep::files {

struct FileStreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

// A C stream (for libraries that read through one) closed when it goes out of scope.
using FileStream = std::unique_ptr<std::FILE, FileStreamCloser>;

// Wraps an open descriptor in a stream with the given fopen mode; the stream then owns it.
FileStream OpenStream(FileDescriptor&& file, const char* mode, std::error_code& error);

// Opens a regular file for reading as a stream: only a regular file, and the open never waits
// (see OpenRegularFile, whose reasons it gives). `size` receives the file's length as opened.
FileStream OpenRegularFileStream(const std::string& path, std::uint64_t& size, std::error_code& error);

}  // namespace snapkeep::files
