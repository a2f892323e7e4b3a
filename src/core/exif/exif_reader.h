#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snapkeep {

namespace exif {
class ExifBlock;
}

// Why the last ProcessFile gave its result.
enum class ExifReadResult {
    Read,        // the file starts with an EXIF block; the lines hold at least the file line
    CannotOpen,  // missing, unreadable, or a folder
    NotJpeg,     // no JPEG start-of-image marker
    NoExif,      // a JPEG whose first segment is not an EXIF block
};

// Reads the EXIF block at the head of one JPEG file (only when it is the file's first segment)
// and turns every entry of IFD0, the EXIF sub-IFD and IFD1 into one tab-separated display line.
// One object is reused for many files; each ProcessFile starts from a clean result.
class CExifReader {
public:
    CExifReader();
    virtual ~CExifReader();

    // True when the file could be opened and starts with an EXIF APP1 segment; the lines then
    // hold at least the file line. False leaves the lines empty.
    bool ProcessFile(const std::string& path);

    // The same read, but the lines are only those of the entries with the given tag, each exactly
    // as ProcessFile gives it and in the same order, with no file line. The other entries are
    // walked (they count against the same limits) but not rendered, so one value is cheap to find.
    bool ProcessFileForTag(const std::string& path, std::uint16_t tag);

    // The same for a file whose bytes are already in memory; path only names it in the file line.
    bool ProcessBytes(const std::string& path, std::string_view fileBytes);

    // The lines of the last read, in order: the file line (none after ProcessFileForTag), IFD0 (with
    // the EXIF sub-IFD after its pointer line), IFD1. Text is UTF-8.
    const std::vector<std::string>& GetLines() const { return m_lines; }

    ExifReadResult GetResult() const { return m_result; }

    // The block buffer: the 12 head bytes (SOI, APP1 marker and length, "Exif\0\0"), then the TIFF
    // data. A longer EXIF block is read only as far as it fits.
    static constexpr std::size_t kBlockBufferSize = 32768;
    static constexpr std::size_t kHeadSize = 12;
    static constexpr std::size_t kTiffCapacity = kBlockBufferSize - kHeadSize;

private:
    struct IfdWalk {
        std::uint64_t position;
        std::uint16_t entryCount;
        std::uint16_t nextEntry;
    };

    void Clear();
    bool ReadFile(const std::string& path, std::optional<std::uint16_t> onlyTag);
    std::string TakeSpareLine();
    void KeepForReuse(std::string&& line);
    bool AcceptHead(std::size_t headLength);
    std::size_t TiffLengthToRead() const;
    void BuildLines(const std::string& path, std::size_t tiffLength);
    void ParseTiffHeader(const exif::ExifBlock& block);
    void ParseIfd(const exif::ExifBlock& block, std::uint64_t position);
    void BeginIfd(const exif::ExifBlock& block, std::uint64_t position);
    bool BuildEntryLine(const exif::ExifBlock& block, std::uint64_t entryPosition, std::string& line,
                        std::uint32_t& value) const;

    std::array<unsigned char, kBlockBufferSize> m_block;
    bool m_littleEndian = true;
    std::vector<std::string> m_lines;
    // Line buffers of earlier files, reused so that reading a folder does not allocate every line anew.
    std::vector<std::string> m_spareLines;
    ExifReadResult m_result = ExifReadResult::CannotOpen;
    // The one tag whose lines the current read builds; none for every line.
    std::optional<std::uint16_t> m_onlyTag;

    // Walk state of one file: IFDs already begun (each is walked once, so pointers that lead back
    // cannot loop), the IFDs open now, and how many more entries may be read.
    std::vector<std::uint64_t> m_begunIfds;
    std::vector<IfdWalk> m_openIfds;
    std::size_t m_entryBudget = 0;
};

}  // namespace snapkeep
