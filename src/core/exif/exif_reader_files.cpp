// CExifReader's reads of the files other than JPEGs: TIFF-built RAW, RAF and ISO media files.
#include <algorithm>
#include <array>
#include <cstring>

#include "core/exif/exif_block.h"
#include "core/exif/exif_file_bytes.h"
#include "core/exif/exif_file_kind.h"
#include "core/exif/exif_reader.h"
#include "core/exif/media_boxes.h"

namespace snapkeep {
namespace {

using namespace exif;

// An Exif item starts with the big-endian offset from its fifth byte to the TIFF header.
constexpr std::size_t kItemTiffOffsetSize = 4;

// The part of the range, at most capacity bytes of it, read into the buffer: the bytes read.
std::size_t ReadRange(FileBytes& bytes, const ByteRange& range, unsigned char* buffer, std::size_t capacity) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(range.length, capacity));
    const ReadOutcome got = bytes.ReadAt(range.offset, buffer, wanted, wanted);
    return got.done;
}

}  // namespace

unsigned char* CExifReader::FileBlock() {
    if (!m_fileBlock)
        m_fileBlock = std::make_unique_for_overwrite<unsigned char[]>(kFileBlockSize);
    return m_fileBlock.get();
}

// The file is the block. Most of its bytes are image data, so it is read only as far as the walk
// reaches: the head first, then more, at least four times as much each time (one more read finds
// most cameras' EXIF IFD), walking again, until the walk wants nothing beyond what was read, the
// file ends or the window is full.
bool CExifReader::ReadTiffFile(FileBytes& bytes, const ReadOutcome& head, const std::string& path, Lines lines) {
    unsigned char* window = FileBlock();
    std::memcpy(window, m_block.data(), head.done);
    std::size_t have = head.done;
    bool ended = head.ended || head.failed;
    m_result = ExifReadResult::Read;
    m_tiffFilePosition = 0;
    m_fieldValueLimit = kFileBlockSize;
    for (;;) {
        const ExifBlock block = BlockAt(window, have);
        m_entries.clear();
        m_reach = 0;
        ParseTiffHeader(block, TiffMagic::Camera);
        if (ended || m_reach <= have || have == kFileBlockSize) {
            if (lines == Lines::Build)
                BuildLines(path, block);
            return true;
        }
        const std::size_t wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(kFileBlockSize, std::max<std::uint64_t>(m_reach, std::uint64_t{4} * have)));
        const ReadOutcome more = bytes.ReadAt(have, window + have, wanted - have, wanted - have);
        have += more.done;
        ended = more.ended || more.failed;
    }
}

// The EXIF block of the JPEG preview, read as a JPEG that starts where the head says it does.
bool CExifReader::ReadRaf(FileBytes& bytes, const ReadOutcome& head, const std::string& path, Lines lines) {
    std::size_t have = head.done;
    if (have < kRafHeadSize && !head.ended && !head.failed)
        have += bytes.ReadAt(have, m_block.data() + have, kRafHeadSize - have, kRafHeadSize - have).done;
    m_result = ExifReadResult::NoExif;
    const std::optional<ByteRange> preview =
        RafPreviewOf(std::string_view(reinterpret_cast<const char*>(m_block.data()), have));
    if (!preview)
        return false;
    bytes.SetOrigin(preview->offset);
    const ReadOutcome jpegHead = bytes.ReadAt(0, m_block.data(), kHeadSize, kFirstReadSize);
    if (jpegHead.done < 2 || m_block[0] != 0xFF || m_block[1] != 0xD8)
        return false;
    if (!ReadJpeg(bytes, jpegHead, path, lines))
        return false;
    m_tiffFilePosition += preview->offset;
    return true;
}

bool CExifReader::ReadMedia(FileBytes& bytes, const std::string& path, Lines lines) {
    m_result = ExifReadResult::NoExif;
    // The boxes are checked against the file's size, so a stream of unknown size is not walked.
    const std::optional<std::uint64_t> size = bytes.Size();
    if (!size)
        return false;
    const MediaMetadata found = FindMediaMetadata(bytes, *size);
    m_mediaCreationTime = found.creationTime;
    if (found.exifItem)
        return ReadExifItem(bytes, *found.exifItem, path, lines);
    if (found.cameraIfd0 || found.cameraExifIfd)
        return ReadCanonBlocks(bytes, found.cameraIfd0, found.cameraExifIfd, path, lines);
    return false;
}

bool CExifReader::ReadExifItem(FileBytes& bytes, const ByteRange& item, const std::string& path, Lines lines) {
    std::array<unsigned char, kItemTiffOffsetSize> offsetBytes{};
    if (item.length < kItemTiffOffsetSize ||
        ReadRange(bytes, {item.offset, kItemTiffOffsetSize}, offsetBytes.data(), offsetBytes.size()) < offsetBytes.size())
        return false;
    const std::uint32_t tiffOffset = static_cast<std::uint32_t>(offsetBytes[0]) << 24 |
                                     static_cast<std::uint32_t>(offsetBytes[1]) << 16 |
                                     static_cast<std::uint32_t>(offsetBytes[2]) << 8 | offsetBytes[3];
    if (tiffOffset >= item.length - kItemTiffOffsetSize)
        return false;
    const ByteRange tiff{item.offset + kItemTiffOffsetSize + tiffOffset, item.length - kItemTiffOffsetSize - tiffOffset};
    unsigned char* window = FileBlock();
    const std::size_t have = ReadRange(bytes, tiff, window, kFileBlockSize);
    m_result = ExifReadResult::Read;
    m_tiffFilePosition = tiff.offset;
    m_fieldValueLimit = kFileBlockSize;
    const ExifBlock block = BlockAt(window, have);
    ParseTiffHeader(block, TiffMagic::Standard);
    if (lines == Lines::Build)
        BuildLines(path, block);
    return true;
}

// CMT1 is walked as a whole block (IFD0, the EXIF IFD it points to, IFD1); CMT2's first IFD is
// the EXIF IFD, which holds the shooting dates. Each has half the window.
bool CExifReader::ReadCanonBlocks(FileBytes& bytes, const std::optional<ByteRange>& ifd0Block,
                                  const std::optional<ByteRange>& exifBlock, const std::string& path, Lines lines) {
    constexpr std::size_t kHalf = kFileBlockSize / 2;
    unsigned char* window = FileBlock();
    const std::size_t ifd0Length = ifd0Block ? ReadRange(bytes, *ifd0Block, window, kHalf) : 0;
    const std::size_t exifLength = exifBlock ? ReadRange(bytes, *exifBlock, window + kHalf, kHalf) : 0;
    m_result = ExifReadResult::Read;
    m_tiffFilePosition = ifd0Block ? ifd0Block->offset : exifBlock->offset;
    m_fieldValueLimit = kHalf;

    const ExifBlock ifd0 = BlockAt(window, ifd0Length);
    ParseTiffHeader(ifd0, TiffMagic::Standard);
    const std::size_t ifd0Entries = m_entries.size();
    const ExifBlock exif = BlockAt(window + kHalf, exifLength);
    if (const std::optional<std::uint32_t> first = BeginWalk(exif, TiffMagic::Standard))
        ParseIfd(exif, *first, Ifd::Exif);
    if (lines == Lines::Build) {
        AddFileLine(path);
        AddEntryLines(ifd0, 0, ifd0Entries);
        AddEntryLines(exif, ifd0Entries, m_entries.size());
    }
    return true;
}

}  // namespace snapkeep
