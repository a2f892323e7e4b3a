#include "core/exif/exif_reader.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "core/exif/exif_block.h"
#include "core/exif/exif_entry_line.h"
#include "core/exif/exif_file_bytes.h"
#include "core/exif/exif_file_kind.h"
#include "core/exif/exif_segment_search.h"
#include "core/exif/exif_text.h"
#include "core/exif/exif_types.h"
#include "core/exif/exif_value_renderer.h"
#include "core/files/file_descriptor.h"

namespace snapkeep {
namespace {

using namespace exif;

// Limits on the counts in a block: anything larger is taken as damage, not data.
constexpr std::uint32_t kMaximumCount = 16384;
constexpr std::uint32_t kMaximumFieldValue = 65536;
constexpr std::size_t kEntrySize = 12;

// Line buffers kept from one file for the next: enough for a camera's lines, and no long texts,
// so a reader kept for a whole folder holds little memory.
constexpr std::size_t kReusableLineCapacity = 256;
constexpr std::size_t kMaximumSpareLines = 256;

// "画像ファイル：", 13 spaces, two tabs, then the file name.
constexpr std::string_view kFileLinePrefix = "画像ファイル：             \t\t";

}  // namespace

CExifReader::CExifReader() = default;
CExifReader::~CExifReader() = default;

void CExifReader::Clear() {
    for (std::string& line : m_lines)
        KeepForReuse(std::move(line));
    m_lines.clear();
    m_entries.clear();
    m_result = ExifReadResult::CannotOpen;
    m_tiffFilePosition = kHeadSize;
    m_mediaCreationTime.reset();
    m_fieldValueLimit = kMaximumFieldValue;
    m_reach = 0;
}

std::string CExifReader::TakeSpareLine() {
    if (m_spareLines.empty())
        return {};
    std::string line = std::move(m_spareLines.back());
    m_spareLines.pop_back();
    return line;
}

void CExifReader::KeepForReuse(std::string&& line) {
    if (line.capacity() <= kReusableLineCapacity && m_spareLines.size() < kMaximumSpareLines)
        m_spareLines.push_back(std::move(line));
}

bool CExifReader::ProcessFile(const std::string& path) { return ReadFile(path, Lines::Build); }

bool CExifReader::ReadEntries(const std::string& path) { return ReadFile(path, Lines::Skip); }

bool CExifReader::ReadFile(const std::string& path, Lines lines) {
    Clear();
    // Not blocking: a pipe named like a photo must fail the read, not wait for a writer forever.
    std::error_code error;
    const files::FileDescriptor file = files::OpenFile(path, O_RDONLY | O_NONBLOCK, error);
    if (!file.IsOpen())
        return false;
    FileBytes bytes(file.Get());
    return ReadFrom(bytes, path, lines);
}

bool CExifReader::ProcessBytes(const std::string& path, std::string_view fileBytes) {
    Clear();
    FileBytes bytes(fileBytes);
    return ReadFrom(bytes, path, Lines::Build);
}

bool CExifReader::ReadFrom(FileBytes& bytes, const std::string& path, Lines lines) {
    // A failure within the head fails the read; after it, the file is taken as ending there.
    const ReadOutcome head = bytes.ReadAt(0, m_block.data(), kHeadSize, kFirstReadSize);
    if (head.failed && head.done < kHeadSize)
        return false;
    switch (KindOfHead(std::string_view(reinterpret_cast<const char*>(m_block.data()), head.done))) {
        case FileKind::Jpeg:
            return ReadJpeg(bytes, head, path, lines);
        case FileKind::Tiff:
            return ReadTiffFile(bytes, head, path, lines);
        case FileKind::Raf:
            return ReadRaf(bytes, head, path, lines);
        case FileKind::Media:
            return ReadMedia(bytes, path, lines);
        case FileKind::Unknown:
            break;
    }
    m_result = ExifReadResult::NotJpeg;
    return false;
}

// The JPEG whose first bytes, from its start-of-image marker on, the head read into the block.
bool CExifReader::ReadJpeg(FileBytes& bytes, const ReadOutcome& head, const std::string& path, Lines lines) {
    m_result = ExifReadResult::NoExif;

    // The bytes after the start-of-image marker are read in windows at m_block + windowOffset;
    // a window that holds the EXIF segment's start is moved so that its head follows the marker.
    std::size_t windowOffset = 0;
    std::uint64_t windowStart = 0;
    std::size_t have = head.done;
    bool ended = head.ended || head.failed;
    std::uint64_t position = 2;
    for (;;) {
        const std::string_view window(reinterpret_cast<const char*>(m_block.data() + windowOffset), have - windowOffset);
        const SegmentSearchStep step = FindExifSegment(window, windowStart, position, ended);
        if (step.kind == SegmentSearchStep::Kind::NoExif)
            return false;
        position = step.position;
        if (step.kind == SegmentSearchStep::Kind::ExifAt)
            break;
        const ReadOutcome next = bytes.ReadAt(position, m_block.data() + 2, kExifSegmentHeadSize, kFirstReadSize);
        if (next.failed)
            return false;
        windowOffset = 2;
        windowStart = position;
        have = 2 + next.done;
        ended = next.ended;
    }
    const std::size_t segmentOffset = windowOffset + static_cast<std::size_t>(position - windowStart);
    if (segmentOffset != 2) {
        std::memmove(m_block.data() + 2, m_block.data() + segmentOffset, have - segmentOffset);
        have -= segmentOffset - 2;
    }
    // The length counts itself and "Exif\0\0"; below 8 there is no TIFF data at all.
    if (TiffLengthToRead() < 2)
        return false;
    m_result = ExifReadResult::Read;
    m_tiffFilePosition = position + kExifSegmentHeadSize;

    const std::size_t blockEnd = kHeadSize + TiffLengthToRead();
    if (have < blockEnd && !ended) {
        const ReadOutcome rest =
            bytes.ReadAt(position - 2 + have, m_block.data() + have, blockEnd - have, blockEnd - have);
        have = rest.failed ? kHeadSize : have + rest.done;
    }
    ReadBlock(path, std::min(have, blockEnd) - kHeadSize, lines);
    return true;
}

std::size_t CExifReader::TiffLengthToRead() const {
    const std::size_t segmentLength = static_cast<std::size_t>(m_block[4]) << 8 | m_block[5];
    if (segmentLength < 8)
        return 0;
    return std::min(segmentLength - 6, kTiffCapacity);
}

void CExifReader::ReadBlock(const std::string& path, std::size_t tiffLength, Lines lines) {
    const ExifBlock block = BlockAt(m_block.data() + kHeadSize, tiffLength);
    ParseTiffHeader(block, TiffMagic::Standard);
    if (lines == Lines::Build)
        BuildLines(path, block);
}

ExifBlock CExifReader::BlockAt(const unsigned char* tiff, std::size_t length) {
    m_littleEndian = length >= 2 && tiff[0] == 'I' && tiff[1] == 'I';
    return ExifBlock(tiff, length, m_littleEndian);
}

void CExifReader::BuildLines(const std::string& path, const ExifBlock& block) {
    AddFileLine(path);
    AddEntryLines(block, 0, m_entries.size());
}

void CExifReader::AddFileLine(const std::string& path) {
    const std::size_t nameStart = path.rfind('/');
    const std::string_view name =
        nameStart == std::string::npos ? std::string_view(path) : std::string_view(path).substr(nameStart + 1);
    std::string fileLine = TakeSpareLine();
    fileLine.assign(kFileLinePrefix);
    fileLine += DisplayText(name);
    m_lines.push_back(std::move(fileLine));
}

// The lines of the entries the walk of the block found.
void CExifReader::AddEntryLines(const ExifBlock& block, std::size_t firstEntry, std::size_t endEntry) {
    for (std::size_t index = firstEntry; index < endEntry; ++index) {
        std::string line = TakeSpareLine();
        AppendEntryLine(block, m_entries[index], line);
        m_lines.push_back(std::move(line));
    }
}

// Starts the walk of a block: the offset of its first IFD when its header is whole.
std::optional<std::uint32_t> CExifReader::BeginWalk(const ExifBlock& block, TiffMagic magic) {
    m_begunIfds.clear();
    m_openIfds.clear();
    // No run of IFDs that do not overlap can hold more entries than this.
    m_entryBudget = block.Size() / kEntrySize;
    NoteReach(8);

    const std::optional<std::uint16_t> number = block.Read16(2);
    const std::optional<std::uint32_t> ifd0 = block.Read32(4);
    if (!number || !IsTiffMagic(*number, magic == TiffMagic::Camera) || !ifd0)
        return std::nullopt;
    return ifd0;
}

void CExifReader::ParseTiffHeader(const ExifBlock& block, TiffMagic magic) {
    const std::optional<std::uint32_t> ifd0 = BeginWalk(block, magic);
    if (!ifd0)
        return;
    ParseIfd(block, *ifd0, Ifd::Ifd0);

    const std::optional<std::uint16_t> ifd0Entries = block.Read16(*ifd0);
    if (!ifd0Entries)
        return;
    const std::optional<std::uint32_t> ifd1 = block.Read32(*ifd0 + 2 + std::uint64_t{kEntrySize} * *ifd0Entries);
    if (ifd1 && *ifd1 != 0)
        ParseIfd(block, *ifd1, Ifd::Ifd1);
}

void CExifReader::BeginIfd(const ExifBlock& block, std::uint64_t position, Ifd ifd) {
    if (std::find(m_begunIfds.begin(), m_begunIfds.end(), position) != m_begunIfds.end())
        return;
    m_begunIfds.push_back(position);
    const std::optional<std::uint16_t> entryCount = block.Read16(position);
    // The table and the next IFD's offset after it.
    NoteReach(position + 2 + (entryCount ? std::uint64_t{kEntrySize} * *entryCount + 4 : 0));
    if (!entryCount || *entryCount > kMaximumCount)
        return;
    m_openIfds.push_back({position, ifd, *entryCount, 0});
}

// Walks one IFD. The EXIF pointer's sub-IFD is walked as soon as its entry is taken, so that its
// entries follow the pointer's; an explicit stack keeps deep chains of pointers off the call stack.
void CExifReader::ParseIfd(const ExifBlock& block, std::uint64_t position, Ifd ifd) {
    BeginIfd(block, position, ifd);
    while (!m_openIfds.empty()) {
        IfdWalk& walk = m_openIfds.back();
        const std::uint64_t entryPosition = walk.position + 2 + std::uint64_t{kEntrySize} * walk.nextEntry;
        // Entries beyond the data read are beyond it all, so the rest of the IFD is dropped too.
        if (walk.nextEntry == walk.entryCount || m_entryBudget == 0 || !block.Contains(entryPosition, kEntrySize)) {
            m_openIfds.pop_back();
            continue;
        }
        ++walk.nextEntry;
        --m_entryBudget;
        IfdEntry& entry = m_entries.emplace_back();
        if (!ReadEntry(block, entryPosition, walk.ifd, entry)) {
            m_entries.pop_back();
            continue;
        }
        if (entry.tag == kTagExifIfdPointer)
            BeginIfd(block, entry.value, Ifd::Exif);
    }
}

// Fills in the entry at the position, which the block holds whole; false when it gives no line (a
// count or value out of range, or data outside the block).
bool CExifReader::ReadEntry(const ExifBlock& block, std::uint64_t entryPosition, Ifd ifd, IfdEntry& entry) {
    const std::string_view bytes = *block.BytesAt(entryPosition, kEntrySize);
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    entry.ifd = ifd;
    entry.littleEndian = m_littleEndian;
    entry.tag = block.Number16(raw);
    entry.type = block.Number16(raw + 2);
    entry.count = block.Number32(raw + 4);
    const std::string_view field = bytes.substr(8);
    std::memcpy(entry.field.data(), field.data(), 4);
    entry.value = FieldValue(entry.type, entry.count, entry.field, m_littleEndian);

    if (entry.count > kMaximumCount)
        return false;
    const std::uint64_t dataLength = entry.count * ElementSize(entry.type);
    // Bytes or SHORTs held in the field are the data itself, so a large packed value is no offset.
    const bool dataInField =
        (IsByteType(entry.type) || entry.type == kShort || entry.type == kSignedShort) && dataLength <= 4;
    if (entry.value > m_fieldValueLimit && !dataInField)
        return false;
    if (dataLength > 4)
        NoteReach(entry.value + dataLength);
    if (dataLength <= 4)
        entry.data = field.substr(0, static_cast<std::size_t>(dataLength));
    else if (entry.value < block.Size())
        entry.data = *block.BytesAt(entry.value, std::min<std::uint64_t>(dataLength, block.Size() - entry.value));

    if (!IsKnownType(entry.type) || (entry.type == kAscii && dataInField))
        return true;
    const bool rendersFromField = !IsNumberArray(entry) && entry.count * UnitWeight(entry.type) <= 4;
    if (rendersFromField && ReadsFractionAtValue(entry) && !block.Contains(entry.value, 8)) {
        NoteReach(entry.value + 8);
        return false;
    }
    // Texts and arrays shown from an offset must start inside the block.
    if (!rendersFromField && !dataInField && entry.value >= block.Size())
        return false;
    return true;
}

}  // namespace snapkeep
