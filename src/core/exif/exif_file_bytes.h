#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace snapkeep::exif {

struct ReadOutcome {
    std::size_t done;  // bytes read
    bool failed;       // a read failed after those bytes
    bool ended;        // the file ended after them
};

// The bytes of the file the reader looks at: from a descriptor, read in order and moved only to
// step over segments or boxes, or from memory. Positions count from the origin, the file's start
// unless a reader of an embedded file moves it.
class FileBytes {
public:
    explicit FileBytes(int descriptor) : m_descriptor(descriptor) {}
    explicit FileBytes(std::string_view bytes) : m_bytes(bytes) {}

    // Reads from position until at least minimum bytes are in, the file ends or a read fails,
    // taking whatever each read gives up to capacity, so that a file shorter than capacity needs
    // no read to find its end. A pipe cannot be read at another position than the next.
    ReadOutcome ReadAt(std::uint64_t position, unsigned char* buffer, std::size_t minimum, std::size_t capacity);

    // Positions count from this byte of the file on (an embedded JPEG's start).
    void SetOrigin(std::uint64_t origin) { m_origin = origin; }

    // The file's size from its start; nothing for a descriptor that is no regular file.
    std::optional<std::uint64_t> Size() const;

private:
    int m_descriptor = -1;
    std::string_view m_bytes;
    std::uint64_t m_origin = 0;
    std::uint64_t m_position = 0;  // where the descriptor's next read starts, from the file's start
};

}  // namespace snapkeep::exif
