/*
 * Serves reads of a file's bytes from a descriptor or from bytes in memory, shifting every
 * position by the origin first. A descriptor is moved with lseek only when the wanted position
 * differs from where its last read left it, and each ReadOutcome tells how many bytes came and
 * whether a failure or the end stopped them.
 */
#include "core/exif/exif_file_bytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace snapkeep::exif {

ReadOutcome FileBytes::ReadAt(std::uint64_t position, unsigned char* buffer, std::size_t minimum,
                              std::size_t capacity) {
    // A position that would pass the top of a 64-bit number once the origin is added is reported
    // as the end.
    if (position > UINT64_MAX - m_origin)
        return {0, false, true};
    position += m_origin;
    if (m_descriptor < 0) {
        const std::size_t available = position < m_bytes.size() ? m_bytes.size() - static_cast<std::size_t>(position) : 0;
        const std::size_t done = std::min(available, capacity);
        if (done > 0)
            std::memcpy(buffer, m_bytes.data() + position, done);
        // From memory all of capacity is copied at once and minimum plays no part; ended is set
        // when that took every byte left, as 90 bytes from position 10 of 100.
        return {done, false, done == available};
    }
    if (position != m_position) {
        if (::lseek(m_descriptor, static_cast<off_t>(position), SEEK_SET) < 0)
            return {0, true, false};
        m_position = position;
    }
    std::size_t done = 0;
    while (done < minimum) {
        const ssize_t got = ::read(m_descriptor, buffer + done, capacity - done);
        // An interrupted read is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {done, true, false};
        // A read that gives no bytes is the file's end.
        if (got == 0)
            return {done, false, true};
        done += static_cast<std::size_t>(got);
        m_position += static_cast<std::uint64_t>(got);
    }
    return {done, false, false};
}

std::optional<std::uint64_t> FileBytes::Size() const {
    if (m_descriptor < 0)
        return m_bytes.size();
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

}  // namespace snapkeep::exif
