#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "core/files/byte_sink.h"
#include "core/files/content_hash.h"
#include "core/files/file_descriptor.h"

namespace snapkeep {

// The file that already has a photo's name in its folder, compared with the photo's bytes as they
// are read from the source. A photo filed before (an organized tree filed again, a card imported
// twice) is then recognised at the page cache's speed, with no copy written, flushed and thrown
// away. Only a regular file of the size the source reports is compared; a link is never followed.
class PhotoInPlace {
public:
    PhotoInPlace() = default;
    // Opens the file at `path` when it is a regular file of `size` bytes; else nothing is open and
    // the comparison has failed from the start.
    PhotoInPlace(const std::string& path, std::uint64_t size);

    // Compares the next piece of the photo with the file; once a piece differs, or a read of the
    // file fails, every later piece does too.
    bool Match(std::string_view piece);
    bool Matching() const { return m_matching; }
    // Every piece so far matched and the file holds nothing more.
    bool Whole() const { return m_matching && m_compared == m_size; }
    // The bytes matched so far, from the file's start.
    std::uint64_t Compared() const { return m_compared; }

    // Hands the file's first Compared() bytes to `sink`, for a copy that must be written after
    // all: they are the photo's own bytes, as compared. `expected` is the hash of the photo's
    // bytes handed to Match so far; a file that no longer gives them (it changed meanwhile) fails
    // with std::errc::io_error.
    std::error_code CopyComparedTo(const files::ByteSink& sink, const files::ContentHash& expected) const;

    int Descriptor() const { return m_file.Get(); }
    // The file as it was opened.
    const struct stat& Status() const { return m_status; }

private:
    files::FileDescriptor m_file;
    struct stat m_status {};
    std::uint64_t m_size = 0;
    std::uint64_t m_compared = 0;
    bool m_matching = false;
    std::string m_piece;  // the file's bytes beside the photo's piece, kept for the next piece
};

}  // namespace snapkeep
