/*
 * Walks the JPEG segments using only the bytes in the caller's window. When a head it needs lies
 * outside the window, it returns ReadAt so the caller can read there and call again. It stops at
 * the EXIF APP1 segment, the image data or the 64 KiB limit.
 */
#include "core/exif/exif_segment_search.h"

namespace snapkeep::exif {
namespace {

constexpr unsigned char kMarkerStart = 0xFF;
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kStartOfScan = 0xDA;
constexpr unsigned char kApp1 = 0xE1;
constexpr unsigned char kTemporary = 0x01;
constexpr unsigned char kFirstRestart = 0xD0;
constexpr unsigned char kLastRestart = 0xD7;

bool HasNoLength(unsigned char marker) {
    return marker == kTemporary || (marker >= kFirstRestart && marker <= kLastRestart);
}

}  // namespace

SegmentSearchStep FindExifSegment(std::string_view window, std::uint64_t windowStart, std::uint64_t position,
                                  bool windowEndsTheFile) {
    const std::uint64_t windowEnd = windowStart + window.size();
    const auto byteAt = [&](std::uint64_t at) {
        return static_cast<unsigned char>(window[static_cast<std::size_t>(at - windowStart)]);
    };
    // The bytes [at, at + length) are in the window, or the walk must read them first.
    const auto inWindow = [&](std::uint64_t at, std::uint64_t length) { return at >= windowStart && at + length <= windowEnd; };
    // When the window reaches the end of the file, a position past it has no more bytes and the
    // walk ends. A position before the window, or a window that stops short of the end, asks for a
    // read.
    const auto readOn = [&](std::uint64_t at) {
        return windowEndsTheFile && at >= windowStart ? SegmentSearchStep{SegmentSearchStep::Kind::NoExif, at}
                                                      : SegmentSearchStep{SegmentSearchStep::Kind::ReadAt, at};
    };
    while (position < kExifSearchLimit) {
        if (!inWindow(position, 2))
            return readOn(position);
        // Each step must land on a marker; any other byte means the segment lengths led somewhere
        // wrong.
        if (byteAt(position) != kMarkerStart)
            return {SegmentSearchStep::Kind::NoExif, position};
        const unsigned char marker = byteAt(position + 1);
        if (marker == kMarkerStart) {  // a fill byte before the marker
            ++position;
            continue;
        }
        // SOI, EOI or SOS here means the segments before the image data ended without an EXIF
        // block.
        if (marker == kStartOfImage || marker == kEndOfImage || marker == kStartOfScan)
            return {SegmentSearchStep::Kind::NoExif, position};
        if (HasNoLength(marker)) {
            position += 2;
            continue;
        }
        const std::uint64_t headLength = marker == kApp1 ? kExifSegmentHeadSize : 4;
        if (!inWindow(position, headLength))
            return readOn(position);
        if (marker == kApp1 && window.substr(static_cast<std::size_t>(position - windowStart) + 4, 4) == "Exif")
            return {SegmentSearchStep::Kind::ExifAt, position};
        const std::uint64_t length = static_cast<std::uint64_t>(byteAt(position + 2)) << 8 | byteAt(position + 3);
        // A length under 2 would not cover its own field, and the walk could not move on.
        if (length < 2)
            return {SegmentSearchStep::Kind::NoExif, position};
        // For example, a marker at 2 with length 16 puts the next marker at 20.
        position += 2 + length;
    }
    return {SegmentSearchStep::Kind::NoExif, position};
}

}  // namespace snapkeep::exif
