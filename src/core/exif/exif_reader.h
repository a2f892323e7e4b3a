#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exif/exif_entry.h"

namespace snapkeep {

namespace exif {
class ExifBlock;
class FileBytes;
}

// Why the last ProcessFile gave its result.
enum class ExifReadResult {
    Read,        // the file has an EXIF block; the lines hold at least the file line
    CannotOpen,  // missing, unreadable, or a folder
    NotJpeg,     // no JPEG start-of-image marker
    NoExif,      // a JPEG without an EXIF block among the segments that start in its first 64 KiB
};

// Reads the EXIF block of one JPEG file: the EXIF APP1 segment wherever it stands among the
// segments before the image data (after a JFIF header, other APPn, comments or tables), when it
// starts within the file's first 64 KiB. Its walk of IFD0, the EXIF sub-IFD and IFD1 yields one
// typed entry per entry that has a line, and each entry is rendered as one tab-separated line.
// One object is reused for many files; each read starts from a clean result. The entries point
// into the object, so it is neither copied nor moved.
class CExifReader {
public:
    CExifReader();
    virtual ~CExifReader();
    CExifReader(const CExifReader&) = delete;
    CExifReader& operator=(const CExifReader&) = delete;

    // True when the file could be opened and has an EXIF APP1 segment; the entries and
    // the lines then hold what the block gives, the lines at least the file line. False leaves
    // both empty.
    bool ProcessFile(const std::string& path);

    // The same read and walk without the lines (GetLines stays empty): for callers that only take
    // values from the entries.
    bool ReadEntries(const std::string& path);

    // ProcessFile for a file whose bytes are already in memory; path only names it in the file line.
    bool ProcessBytes(const std::string& path, std::string_view fileBytes);

    // The entries of the last read in the order of the lines: IFD0 (with the EXIF sub-IFD after
    // its pointer), IFD1. Valid until the next read.
    const std::vector<exif::IfdEntry>& GetEntries() const { return m_entries; }

    // The lines of the last ProcessFile: the file line, then one per entry. Text is UTF-8.
    const std::vector<std::string>& GetLines() const { return m_lines; }

    ExifReadResult GetResult() const { return m_result; }

    // Where the TIFF header of the last read block starts in the file, which offsets in the
    // entries (such as IFD1's thumbnail) are counted from.
    std::uint64_t GetTiffFilePosition() const { return m_tiffFilePosition; }

    // The block buffer: the 12 head bytes (SOI, APP1 marker and length, "Exif\0\0", wherever the
    // segment stood), then the TIFF data. A longer EXIF block is read only as far as it fits.
    static constexpr std::size_t kBlockBufferSize = 32768;
    static constexpr std::size_t kHeadSize = 12;
    static constexpr std::size_t kTiffCapacity = kBlockBufferSize - kHeadSize;

private:
    struct IfdWalk {
        std::uint64_t position;
        exif::Ifd ifd;
        std::uint16_t entryCount;
        std::uint16_t nextEntry;
    };

    enum class Lines { Build, Skip };

    void Clear();
    bool ReadFile(const std::string& path, Lines lines);
    bool ReadFrom(exif::FileBytes& bytes, const std::string& path, Lines lines);
    std::string TakeSpareLine();
    void KeepForReuse(std::string&& line);
    std::size_t TiffLengthToRead() const;
    void ReadBlock(const std::string& path, std::size_t tiffLength, Lines lines);
    void BuildLines(const std::string& path, const exif::ExifBlock& block);
    void ParseTiffHeader(const exif::ExifBlock& block);
    void ParseIfd(const exif::ExifBlock& block, std::uint64_t position, exif::Ifd ifd);
    void BeginIfd(const exif::ExifBlock& block, std::uint64_t position, exif::Ifd ifd);
    bool ReadEntry(const exif::ExifBlock& block, std::uint64_t entryPosition, exif::Ifd ifd,
                   exif::IfdEntry& entry) const;

    std::array<unsigned char, kBlockBufferSize> m_block;
    bool m_littleEndian = true;
    std::uint64_t m_tiffFilePosition = kHeadSize;
    std::vector<exif::IfdEntry> m_entries;
    std::vector<std::string> m_lines;
    // Line buffers of earlier files, reused so that reading a folder does not allocate every line anew.
    std::vector<std::string> m_spareLines;
    ExifReadResult m_result = ExifReadResult::CannotOpen;

    // Walk state of one file: IFDs already begun (each is walked once, so pointers that lead back
    // cannot loop), the IFDs open now, and how many more entries may be read.
    std::vector<std::uint64_t> m_begunIfds;
    std::vector<IfdWalk> m_openIfds;
    std::size_t m_entryBudget = 0;
};

}  // namespace snapkeep
