#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exif/exif_entry.h"

namespace snapkeep {

namespace exif {
class ExifBlock;
class FileBytes;
struct ByteRange;
struct ReadOutcome;
}

// Why the last ProcessFile gave its result.
enum class ExifReadResult {
    Read,        // the file has an EXIF block; the lines hold at least the file line
    CannotOpen,  // missing, unreadable, or a folder
    NotJpeg,     // none of the kinds read: no JPEG start-of-image marker, TIFF, RAF or media head
    NoExif,      // a file of a kind read, without an EXIF block where its kind keeps one
};

// Reads the EXIF block of one photo or movie, found by the file's first bytes:
// - a JPEG: the EXIF APP1 segment wherever it stands among the segments before the image data
//   (after a JFIF header, other APPn, comments or tables), when it starts within the first 64 KiB;
// - a TIFF file or a camera RAW built as one: the file itself is the block, read as far as its
//   first 256 KiB;
// - a Fujifilm RAF: the block of its embedded JPEG preview;
// - an ISO base media file: a HEIF's Exif item, a CR3's CMT1 (IFD0) and CMT2 (the EXIF IFD), and
//   a movie's creation time (GetMediaCreationTime).
// Its walk of IFD0, the EXIF sub-IFD and IFD1 yields one typed entry per entry that has a line,
// and each entry is rendered as one tab-separated line.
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
    // entries (such as IFD1's thumbnail) are counted from: 0 for a TIFF file.
    std::uint64_t GetTiffFilePosition() const { return m_tiffFilePosition; }

    // The creation time an ISO media file's movie header gives, as Unix seconds, whether or not
    // the read found an EXIF block; nothing for other files and for a time that was never set.
    std::optional<std::int64_t> GetMediaCreationTime() const { return m_mediaCreationTime; }

    // The block buffer: the 12 head bytes (SOI, APP1 marker and length, "Exif\0\0", wherever the
    // segment stood), then the TIFF data. A longer EXIF block is read only as far as it fits.
    static constexpr std::size_t kBlockBufferSize = 32768;
    static constexpr std::size_t kHeadSize = 12;
    static constexpr std::size_t kTiffCapacity = kBlockBufferSize - kHeadSize;
    // The window a TIFF-built file's block is read into: RAW files keep their metadata near the
    // start, but not always within 32 KiB (a DNG's XMP packet may come before the EXIF IFD).
    static constexpr std::size_t kFileBlockSize = 262144;

private:
    struct IfdWalk {
        std::uint64_t position;
        exif::Ifd ifd;
        std::uint16_t entryCount;
        std::uint16_t nextEntry;
    };

    // The first read asks for a page though it needs only the head: a small file's whole block
    // comes with it, and a second read would cost as much as walking the block.
    static constexpr std::size_t kFirstReadSize = 4096;
    static_assert(kFirstReadSize >= kHeadSize && kFirstReadSize <= kBlockBufferSize);

    enum class Lines { Build, Skip };
    // Which numbers a block's header may hold in place of 42.
    enum class TiffMagic { Standard, Camera };

    void Clear();
    bool ReadFile(const std::string& path, Lines lines);
    bool ReadFrom(exif::FileBytes& bytes, const std::string& path, Lines lines);
    bool ReadJpeg(exif::FileBytes& bytes, const exif::ReadOutcome& head, const std::string& path, Lines lines);
    bool ReadTiffFile(exif::FileBytes& bytes, const exif::ReadOutcome& head, const std::string& path, Lines lines);
    bool ReadRaf(exif::FileBytes& bytes, const exif::ReadOutcome& head, const std::string& path, Lines lines);
    bool ReadMedia(exif::FileBytes& bytes, const std::string& path, Lines lines);
    bool ReadExifItem(exif::FileBytes& bytes, const exif::ByteRange& item, const std::string& path, Lines lines);
    bool ReadCanonBlocks(exif::FileBytes& bytes, const std::optional<exif::ByteRange>& ifd0Block,
                         const std::optional<exif::ByteRange>& exifBlock, const std::string& path, Lines lines);
    unsigned char* FileBlock();
    std::string TakeSpareLine();
    void KeepForReuse(std::string&& line);
    std::size_t TiffLengthToRead() const;
    void ReadBlock(const std::string& path, std::size_t tiffLength, Lines lines);
    exif::ExifBlock BlockAt(const unsigned char* tiff, std::size_t length);
    void BuildLines(const std::string& path, const exif::ExifBlock& block);
    void AddFileLine(const std::string& path);
    void AddEntryLines(const exif::ExifBlock& block, std::size_t firstEntry, std::size_t endEntry);
    std::optional<std::uint32_t> BeginWalk(const exif::ExifBlock& block, TiffMagic magic);
    void ParseTiffHeader(const exif::ExifBlock& block, TiffMagic magic);
    void ParseIfd(const exif::ExifBlock& block, std::uint64_t position, exif::Ifd ifd);
    void BeginIfd(const exif::ExifBlock& block, std::uint64_t position, exif::Ifd ifd);
    bool ReadEntry(const exif::ExifBlock& block, std::uint64_t entryPosition, exif::Ifd ifd, exif::IfdEntry& entry);
    void NoteReach(std::uint64_t end) { m_reach = end > m_reach ? end : m_reach; }

    std::array<unsigned char, kBlockBufferSize> m_block;
    // kFileBlockSize bytes, made the first time a file other than a JPEG is read.
    std::unique_ptr<unsigned char[]> m_fileBlock;
    bool m_littleEndian = true;
    std::uint64_t m_tiffFilePosition = kHeadSize;
    std::optional<std::int64_t> m_mediaCreationTime;
    // Values above this are no offsets into the block: the most an APP1 segment holds, or the
    // window of a file read as a block.
    std::uint32_t m_fieldValueLimit = 0;
    // The end of the furthest bytes the walk wanted, within the block or beyond the part read.
    std::uint64_t m_reach = 0;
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
