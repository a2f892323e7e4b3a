#include "core/photos/photo_in_place.h"

#include <algorithm>
#include <cstring>

#include "core/files/read_write.h"

namespace snapkeep {
namespace {

constexpr std::size_t kCopyPiece = std::size_t{1} << 20;

}  // namespace

PhotoInPlace::PhotoInPlace(const std::string& path, std::uint64_t size) : m_size(size) {
    struct stat named {};
    // Most photos have a free name: one lstat tells it before anything is opened.
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || static_cast<std::uint64_t>(named.st_size) != size)
        return;
    std::error_code error;
    m_file = files::OpenRegularFileNoFollow(path, error, &m_status);
    m_matching = !error && static_cast<std::uint64_t>(m_status.st_size) == size;
}

bool PhotoInPlace::Match(std::string_view piece) {
    if (!m_matching)
        return false;
    if (piece.size() > m_size - m_compared) {
        m_matching = false;
        return false;
    }
    m_piece.resize(piece.size());
    std::size_t count = 0;
    if (files::ReadAt(m_file.Get(), m_piece.data(), piece.size(), static_cast<off_t>(m_compared), count) ||
        count != piece.size() || std::memcmp(m_piece.data(), piece.data(), count) != 0) {
        m_matching = false;
        return false;
    }
    m_compared += count;
    return true;
}

std::error_code PhotoInPlace::CopyComparedTo(const files::ByteSink& sink, const files::ContentHash& expected) const {
    files::ContentHasher copied;
    std::string piece(static_cast<std::size_t>(std::min<std::uint64_t>(kCopyPiece, m_compared)), '\0');
    for (std::uint64_t offset = 0; offset < m_compared;) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), m_compared - offset));
        std::size_t count = 0;
        if (const std::error_code error = files::ReadAt(m_file.Get(), piece.data(), wanted, static_cast<off_t>(offset), count))
            return error;
        if (count != wanted)
            return std::make_error_code(std::errc::io_error);
        const std::string_view bytes(piece.data(), count);
        copied.Add(bytes);
        if (const std::error_code error = sink(bytes))
            return error;
        offset += count;
    }
    if (!(copied.Result() == expected))
        return std::make_error_code(std::errc::io_error);
    return {};
}

}  // namespace snapkeep
