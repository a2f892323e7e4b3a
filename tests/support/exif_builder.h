#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/exif/exif_entry.h"
#include "core/exif/exif_types.h"

namespace snapkeep::testing {

enum class ByteOrder { Intel, Motorola };  // "II" little-endian, "MM" big-endian
using exif::Ifd;

// TIFF field types, for AddRaw.
inline constexpr std::uint16_t kTypeByte = exif::kByte;
inline constexpr std::uint16_t kTypeAscii = exif::kAscii;
inline constexpr std::uint16_t kTypeShort = exif::kShort;
inline constexpr std::uint16_t kTypeLong = exif::kLong;
inline constexpr std::uint16_t kTypeRational = exif::kRational;
inline constexpr std::uint16_t kTypeSignedByte = exif::kSignedByte;
inline constexpr std::uint16_t kTypeUndefined = exif::kUndefined;
inline constexpr std::uint16_t kTypeSignedShort = exif::kSignedShort;
inline constexpr std::uint16_t kTypeSignedLong = exif::kSignedLong;
inline constexpr std::uint16_t kTypeSignedRational = exif::kSignedRational;

// Builds small EXIF blocks and JPEG files around them for tests. Entries are written in the order
// they were added and nothing is validated, so tests can build odd or broken blocks on purpose.
//
// Layout of BuildTiff: the 8-byte header, IFD0 at offset 8 followed by the data of its entries,
// then the EXIF IFD and its data, then IFD1 and its data. IFD0 gets the EXIF pointer (0x8769,
// appended after its other entries) when the EXIF IFD has entries and IFD0 has no 0x8769 entry of
// its own; IFD0's next-IFD offset points at IFD1 when IFD1 has entries, else it is 0.
class ExifBuilder {
public:
    explicit ExifBuilder(ByteOrder order = ByteOrder::Intel);

    ExifBuilder& AddAscii(Ifd ifd, std::uint16_t tag, const std::string& text);  // adds the trailing zero
    ExifBuilder& AddShort(Ifd ifd, std::uint16_t tag, std::uint16_t value);
    ExifBuilder& AddLong(Ifd ifd, std::uint16_t tag, std::uint32_t value);
    ExifBuilder& AddRational(Ifd ifd, std::uint16_t tag, std::uint32_t numerator, std::uint32_t denominator);
    ExifBuilder& AddSignedRational(Ifd ifd, std::uint16_t tag, std::int32_t numerator, std::int32_t denominator);
    // Any entry: type, count and the value bytes already in the block's byte order (inline when
    // they fit in 4 bytes, else stored after the IFD and pointed to).
    ExifBuilder& AddRaw(Ifd ifd, std::uint16_t tag, std::uint16_t type, std::uint32_t count, const std::string& bytes);
    // An entry whose 4-byte value field is given as a number (written in the block's byte order)
    // and used as is: an offset pointing anywhere, or a packed inline value.
    ExifBuilder& AddField(Ifd ifd, std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t field);

    // Overrides for broken blocks.
    ExifBuilder& SetMagic(std::uint16_t magic);                            // instead of 42
    ExifBuilder& SetEntryCount(Ifd ifd, std::uint16_t count);              // the count written, not the entries'
    ExifBuilder& SetNextIfdOffset(Ifd ifd, std::uint32_t offset);          // IFD0's or IFD1's link
    ExifBuilder& SetTiff(const std::string& tiff);                         // BuildTiff returns exactly this
    ExifBuilder& SetApp1Length(std::uint16_t length);                      // the segment's length field

    // Numbers in the block's byte order, for AddRaw values.
    std::string Short(std::uint16_t value) const;
    std::string Long(std::uint32_t value) const;

    // Where the given IFD starts in BuildTiff's result (counted from the TIFF header).
    std::uint32_t IfdOffset(Ifd ifd) const;

    std::string BuildTiff() const;  // "II*\0"/"MM\0*" header, IFD0, EXIF IFD, IFD1
    std::string BuildApp1() const;  // FF E1, big-endian length, "Exif\0\0", the TIFF block
    std::string BuildJpeg() const;  // FF D8, the APP1, FF D9: enough for the reader

private:
    struct Entry {
        std::uint16_t tag;
        std::uint16_t type;
        std::uint32_t count;
        std::string bytes;                  // the value bytes
        std::optional<std::uint32_t> field;  // a value field given as is
    };
    struct Directory {
        std::vector<Entry> entries;
        std::optional<std::uint16_t> entryCount;
        std::optional<std::uint32_t> nextOffset;
    };

    Directory& DirectoryOf(Ifd ifd);
    std::vector<Entry> EntriesWritten(Ifd ifd) const;
    static std::uint32_t DirectorySize(const std::vector<Entry>& entries);
    std::string Number(std::uint64_t value, int bytes) const;

    ByteOrder m_order;
    Directory m_directories[3];
    std::uint16_t m_magic = 42;
    std::optional<std::string> m_tiff;
    std::optional<std::uint16_t> m_app1Length;
};

// Where the EXIF IFD lands in a block whose IFD0 starts with an explicit EXIF pointer entry followed
// by the entries addEntries adds: the value a test gives that pointer to reach the real sub-IFD.
std::uint32_t ExifOffsetWithLeadingPointer(const std::function<void(ExifBuilder&)>& addEntries);

// A photo the EXIF reader takes as shot at dateTime: a JPEG shell whose IFD0 holds only DateTime.
std::string PhotoTaken(const std::string& dateTime);

}  // namespace snapkeep::testing
