/*
 * Loops over read, pread and write until a request is complete, retrying EINTR, and builds
 * whole-file reads, copies and streaming on them. ReadAt underlies ReadPrefix and CopyAll and
 * never moves the file position; ReadAll and ReadToSink consume from the current position. Each
 * returns the first system error, leaving what was read or counted so far in place.
 */
#include "core/files/read_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <vector>

#include "core/files/file_descriptor.h"

namespace snapkeep::files {
namespace {

// 64 KiB per chunk, held on the stack in ReadAll and on the heap in CopyAll.
constexpr std::size_t kChunkSize = 1 << 16;

}  // namespace

std::error_code ReadAll(int descriptor, std::string& bytes) {
    char chunk[kChunkSize];
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return LastError();
        if (count == 0)
            return {};
        // Appends rather than replaces, so the caller's earlier bytes stay in front.
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

std::error_code ReadFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::error_code error;
    struct stat status {};
    const FileDescriptor file = OpenRegularFile(path, error, &status);
    if (error)
        return error;
    // The size stat reported at open bounds the read, so a file that is still growing is cut at
    // that length.
    return ReadPrefix(file.Get(), static_cast<std::size_t>(status.st_size), bytes);
}

std::error_code ReadPrefix(int descriptor, std::size_t size, std::string& bytes) {
    bytes.clear();
    // The one allocation whose size comes from outside the program: failing it is a result, not an abort.
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    } catch (const std::length_error&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
    std::size_t count = 0;
    const std::error_code error = ReadAt(descriptor, bytes.data(), bytes.size(), 0, count);
    // Shrinks to what was actually read: if the file was measured at 1000 bytes but only 600
    // remain, the result holds 600.
    bytes.resize(count);
    return error;
}

std::error_code ReadAt(int descriptor, char* buffer, std::size_t size, off_t offset, std::size_t& count) {
    count = 0;
    while (count < size) {
        const ssize_t read = ::pread(descriptor, buffer + count, size - count, offset + static_cast<off_t>(count));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return LastError();
        // End of file before `size` bytes gives a short count, not an error.
        if (read == 0)
            break;
        count += static_cast<std::size_t>(read);
    }
    return {};
}

std::error_code WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return LastError();
        // write(2) returns 0 only for a zero-length request; anything else would loop for ever.
        if (written == 0)
            return std::make_error_code(std::errc::io_error);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code CopyAll(int source, int target, off_t& copied) {
    std::vector<char> chunk(kChunkSize);
    copied = 0;
    for (;;) {
        std::size_t count = 0;
        // Reads at offset `copied`, so the source is copied from its start whatever its position,
        // while the target receives the bytes at its own position.
        if (const std::error_code error = ReadAt(source, chunk.data(), chunk.size(), copied, count))
            return error;
        if (count == 0)
            return {};
        if (const std::error_code error = WriteAll(target, std::string_view(chunk.data(), count)))
            return error;
        copied += static_cast<off_t>(count);
    }
}

std::error_code ReadToSink(int descriptor, const ByteSink& sink, off_t& count) {
    count = 0;
    // One buffer per thread: a run of many small photos would otherwise map and unmap it for each.
    thread_local std::vector<char> buffer(std::size_t{1} << 20);
    for (;;) {
        const ssize_t read = ::read(descriptor, buffer.data(), buffer.size());
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return LastError();
        if (read == 0)
            return {};
        // An error from the sink stops the reading and is returned as is; `count` then leaves out
        // that piece.
        if (const std::error_code error = sink(std::string_view(buffer.data(), static_cast<std::size_t>(read))))
            return error;
        count += read;
    }
}

}  // namespace snapkeep::files
