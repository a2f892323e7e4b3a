#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace snapkeep {

// One marker segment of a JPEG header: where its FF byte stands and its whole size.
struct JpegSegment {
    std::size_t offset = 0;
    std::size_t size = 0;
    unsigned char marker = 0;
};

// The segments between the start-of-image marker and the start of scan, in file order. Stops
// early (returning what it found) at data that does not parse as segments.
std::vector<JpegSegment> ListHeaderSegments(std::string_view jpeg);

// An application segment (APP0 to APP15) or a comment: the segments a lossless transform copies.
bool IsAppOrComment(unsigned char marker);

// A JFIF header: APP0 whose data starts with "JFIF" and a zero byte.
bool IsJfifSegment(std::string_view jpeg, const JpegSegment& segment);

// The file starts with the start-of-image marker directly followed by an APP1 (EXIF) segment.
bool StartsWithApp1(std::string_view jpeg);

}  // namespace snapkeep
