#pragma once

#include <cstdint>
#include <string_view>

namespace snapkeep::exif {

// The EXIF block is looked for among the segments that start within the file's first 64 KiB.
inline constexpr std::uint64_t kExifSearchLimit = 65536;

// The bytes of a segment's start that tell an EXIF block: marker, length, "Exif".
inline constexpr std::size_t kExifSegmentHeadSize = 10;

struct SegmentSearchStep {
    enum class Kind {
        ExifAt,   // the EXIF APP1 segment's marker is at position, its first ten bytes in the window
        ReadAt,   // the walk goes on at position, beyond the window's bytes
        NoExif,   // the image data, the end of the file or a damaged segment came first
    };
    Kind kind;
    std::uint64_t position;
};

// Walks the JPEG segments from the marker at position, a position within the file's bytes that
// the window holds from windowStart on, until the EXIF APP1 segment or the end of the segments
// before the image data. APPn, COM, tables and any other marker segment are stepped over by their
// length; fill bytes and markers without a length are skipped.
SegmentSearchStep FindExifSegment(std::string_view window, std::uint64_t windowStart, std::uint64_t position,
                                  bool windowEndsTheFile);

}  // namespace snapkeep::exif
