/*
 * Walks the marker segments from the start-of-image marker up to the start of scan, keeping each
 * one's place, size and marker, and offers tests on a segment and on how a file begins.
 */
#include "core/image/jpeg_segments.h"

namespace snapkeep {
namespace {

constexpr unsigned char kStartOfScan = 0xDA;
constexpr unsigned char kApp0 = 0xE0;
constexpr unsigned char kApp15 = 0xEF;
constexpr unsigned char kComment = 0xFE;

unsigned char ByteAt(std::string_view bytes, std::size_t offset) { return static_cast<unsigned char>(bytes[offset]); }

}  // namespace

std::vector<JpegSegment> ListHeaderSegments(std::string_view jpeg) {
    std::vector<JpegSegment> segments;
    if (jpeg.size() < 2 || ByteAt(jpeg, 0) != 0xFF || ByteAt(jpeg, 1) != 0xD8)
        return segments;
    std::size_t offset = 2;
    // Four bytes are needed to read a marker and its length; any byte but FF here ends the walk.
    while (offset + 4 <= jpeg.size() && ByteAt(jpeg, offset) == 0xFF) {
        const unsigned char marker = ByteAt(jpeg, offset + 1);
        if (marker == 0xFF) {  // fill byte before a marker
            ++offset;
            continue;
        }
        if (marker == kStartOfScan)
            break;
        // The big-endian length counts its own two bytes but not the marker's: a length of 16
        // makes an 18-byte segment.
        const std::size_t length = (static_cast<std::size_t>(ByteAt(jpeg, offset + 2)) << 8) | ByteAt(jpeg, offset + 3);
        if (length < 2 || offset + 2 + length > jpeg.size())
            break;
        segments.push_back({offset, 2 + length, marker});
        offset += 2 + length;
    }
    return segments;
}

bool IsAppOrComment(unsigned char marker) { return (marker >= kApp0 && marker <= kApp15) || marker == kComment; }

bool IsJfifSegment(std::string_view jpeg, const JpegSegment& segment) {
    // Nine bytes cover the marker, the length and the five bytes compared, so the substring stays
    // inside the segment.
    return segment.marker == kApp0 && segment.size >= 9 && jpeg.substr(segment.offset + 4, 5) == std::string_view("JFIF\0", 5);
}

bool StartsWithApp1(std::string_view jpeg) {
    return jpeg.size() >= 4 && ByteAt(jpeg, 0) == 0xFF && ByteAt(jpeg, 1) == 0xD8 && ByteAt(jpeg, 2) == 0xFF &&
           ByteAt(jpeg, 3) == 0xE1;
}

}  // namespace snapkeep
