#include "core/exif/exif_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/exif/exif_block.h"
#include "core/exif/exif_tag_labels.h"
#include "core/exif/exif_text.h"
#include "core/exif/exif_types.h"
#include "core/exif/exif_value_renderer.h"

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

// The first read asks for a page though it needs only the head: a small file's whole block comes
// with it, and a second read would cost as much as walking the block.
constexpr std::size_t kFirstReadSize = 4096;
static_assert(kFirstReadSize >= CExifReader::kHeadSize && kFirstReadSize <= CExifReader::kBlockBufferSize);

struct ReadOutcome {
    std::size_t done;  // bytes read
    bool failed;       // a read failed after those bytes
    bool ended;        // the file ended after them
};

// Reads until at least minimum bytes are in, the file ends or a read fails, taking whatever each
// read gives up to capacity, so that a file shorter than capacity needs no read to find its end.
ReadOutcome ReadAtLeast(int descriptor, unsigned char* buffer, std::size_t minimum, std::size_t capacity) {
    std::size_t done = 0;
    while (done < minimum) {
        const ssize_t got = ::read(descriptor, buffer + done, capacity - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {done, true, false};
        if (got == 0)
            return {done, false, true};
        done += static_cast<std::size_t>(got);
    }
    return {done, false, false};
}

class FileDescriptor {
public:
    // Not blocking: a pipe named like a photo must fail the read, not wait for a writer forever.
    explicit FileDescriptor(const std::string& path)
        : m_descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~FileDescriptor() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// A rendered "code : meaning" text fills the code and value columns; any other text goes to the
// value column.
void AppendRendered(std::string& line, std::string_view text) {
    if (text.empty() || text.find(':') == std::string_view::npos) {
        line += '\t';
        line += text;
        return;
    }
    for (std::size_t colon = text.find(": "); colon != std::string_view::npos; colon = text.find(": ")) {
        line += text.substr(0, colon);
        line += '\t';
        text.remove_prefix(colon + 2);
    }
    line += text;
}

}  // namespace

CExifReader::CExifReader() = default;
CExifReader::~CExifReader() = default;

void CExifReader::Clear() {
    for (std::string& line : m_lines)
        KeepForReuse(std::move(line));
    m_lines.clear();
    m_result = ExifReadResult::CannotOpen;
    m_onlyTag.reset();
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

bool CExifReader::ProcessFile(const std::string& path) { return ReadFile(path, std::nullopt); }

bool CExifReader::ProcessFileForTag(const std::string& path, std::uint16_t tag) { return ReadFile(path, tag); }

bool CExifReader::ReadFile(const std::string& path, std::optional<std::uint16_t> onlyTag) {
    Clear();
    m_onlyTag = onlyTag;
    const FileDescriptor file(path);
    if (file.Get() < 0)
        return false;
    // A failure within the head fails the read; after it, the block is taken as empty.
    const ReadOutcome head = ReadAtLeast(file.Get(), m_block.data(), kHeadSize, kFirstReadSize);
    if (head.failed && head.done < kHeadSize)
        return false;
    if (!AcceptHead(std::min(head.done, kHeadSize)))
        return false;
    if (head.failed) {
        BuildLines(path, 0);
        return true;
    }
    const std::size_t blockEnd = kHeadSize + TiffLengthToRead();
    std::size_t have = head.done;
    if (have < blockEnd && !head.ended) {
        const ReadOutcome rest = ReadAtLeast(file.Get(), m_block.data() + have, blockEnd - have, blockEnd - have);
        have = rest.failed ? kHeadSize : have + rest.done;
    }
    BuildLines(path, std::min(have, blockEnd) - kHeadSize);
    return true;
}

bool CExifReader::ProcessBytes(const std::string& path, std::string_view fileBytes) {
    Clear();
    const std::size_t headLength = std::min(fileBytes.size(), kHeadSize);
    std::memcpy(m_block.data(), fileBytes.data(), headLength);
    if (!AcceptHead(headLength))
        return false;
    const std::size_t tiffLength = std::min(fileBytes.size() - kHeadSize, TiffLengthToRead());
    std::memcpy(m_block.data() + kHeadSize, fileBytes.data() + kHeadSize, tiffLength);
    BuildLines(path, tiffLength);
    return true;
}

bool CExifReader::AcceptHead(std::size_t headLength) {
    const unsigned char* head = m_block.data();
    if (headLength < 2 || head[0] != 0xFF || head[1] != 0xD8) {
        m_result = ExifReadResult::NotJpeg;
        return false;
    }
    m_result = ExifReadResult::NoExif;
    if (headLength < kHeadSize || head[2] != 0xFF || head[3] != 0xE1 || std::memcmp(head + 6, "Exif", 4) != 0)
        return false;
    // The length counts itself and "Exif\0\0"; below 8 there is no TIFF data at all.
    if (TiffLengthToRead() < 2)
        return false;
    m_result = ExifReadResult::Read;
    return true;
}

std::size_t CExifReader::TiffLengthToRead() const {
    const std::size_t segmentLength = static_cast<std::size_t>(m_block[4]) << 8 | m_block[5];
    if (segmentLength < 8)
        return 0;
    return std::min(segmentLength - 6, kTiffCapacity);
}

void CExifReader::BuildLines(const std::string& path, std::size_t tiffLength) {
    const unsigned char* tiff = m_block.data() + kHeadSize;
    m_littleEndian = tiffLength >= 2 && tiff[0] == 'I' && tiff[1] == 'I';
    const ExifBlock block(tiff, tiffLength, m_littleEndian);
    if (m_onlyTag) {
        ParseTiffHeader(block);
        return;
    }
    m_lines.push_back(TakeSpareLine());  // the file line, filled in once the entries are read
    ParseTiffHeader(block);

    const std::size_t nameStart = path.rfind('/');
    const std::string_view name =
        nameStart == std::string::npos ? std::string_view(path) : std::string_view(path).substr(nameStart + 1);
    m_lines.front().assign(kFileLinePrefix);
    m_lines.front() += DisplayText(name);
}

void CExifReader::ParseTiffHeader(const ExifBlock& block) {
    m_begunIfds.clear();
    m_openIfds.clear();
    // No run of IFDs that do not overlap can hold more entries than this.
    m_entryBudget = block.Size() / kEntrySize;

    const std::optional<std::uint16_t> magic = block.Read16(2);
    const std::optional<std::uint32_t> ifd0 = block.Read32(4);
    if (!magic || *magic != 42 || !ifd0)
        return;
    ParseIfd(block, *ifd0);

    const std::optional<std::uint16_t> ifd0Entries = block.Read16(*ifd0);
    if (!ifd0Entries)
        return;
    const std::optional<std::uint32_t> ifd1 = block.Read32(*ifd0 + 2 + std::uint64_t{kEntrySize} * *ifd0Entries);
    if (ifd1 && *ifd1 != 0)
        ParseIfd(block, *ifd1);
}

void CExifReader::BeginIfd(const ExifBlock& block, std::uint64_t position) {
    if (std::find(m_begunIfds.begin(), m_begunIfds.end(), position) != m_begunIfds.end())
        return;
    m_begunIfds.push_back(position);
    const std::optional<std::uint16_t> entryCount = block.Read16(position);
    if (!entryCount || *entryCount > kMaximumCount)
        return;
    m_openIfds.push_back({position, *entryCount, 0});
}

// Walks one IFD. The EXIF pointer's sub-IFD is walked as soon as its line is added, so that its
// lines follow the pointer's line; an explicit stack keeps deep chains of pointers off the call stack.
void CExifReader::ParseIfd(const ExifBlock& block, std::uint64_t position) {
    BeginIfd(block, position);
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
        const std::uint16_t tag = *block.Read16(entryPosition);
        const bool wanted = !m_onlyTag || tag == *m_onlyTag;
        // An unwanted EXIF pointer is still built: only a pointer that gives a line is followed.
        if (!wanted && tag != kTagExifIfdPointer)
            continue;
        std::string line = TakeSpareLine();
        std::uint32_t value = 0;
        if (!BuildEntryLine(block, entryPosition, line, value)) {
            KeepForReuse(std::move(line));
            continue;
        }
        if (wanted)
            m_lines.push_back(std::move(line));
        else
            KeepForReuse(std::move(line));
        if (tag == kTagExifIfdPointer)
            BeginIfd(block, value);
    }
}

// The line of one entry; false when the entry gives no line (a count or value out of range, or
// data outside the block).
bool CExifReader::BuildEntryLine(const ExifBlock& block, std::uint64_t entryPosition, std::string& line,
                                 std::uint32_t& value) const {
    IfdEntry entry;
    entry.tag = *block.Read16(entryPosition);
    entry.type = *block.Read16(entryPosition + 2);
    entry.count = *block.Read32(entryPosition + 4);
    std::memcpy(entry.field.data(), block.BytesAt(entryPosition + 8, 4)->data(), 4);
    entry.value = FieldValue(entry.type, entry.count, entry.field, m_littleEndian);
    value = entry.value;

    if (entry.count > kMaximumCount)
        return false;
    const bool rendersFromField = entry.count * UnitWeight(entry.type) <= 4;
    // Up to four bytes of a byte type are the data itself, so a large packed value is no offset.
    const bool bytesInField = IsByteType(entry.type) && entry.count * ElementSize(entry.type) <= 4;
    if (entry.value > kMaximumFieldValue && !bytesInField)
        return false;

    LookUpTagLabel(entry.tag, line);
    line += '\t';
    if (!IsKnownType(entry.type))
        return true;
    if (entry.type == kAscii && bytesInField) {
        // Short text sits in the field itself; the field is not an offset to it.
        const std::string_view field(reinterpret_cast<const char*>(entry.field.data()), entry.count);
        line += '\t';
        line += DisplayText(field.substr(0, field.find('\0')));
        return true;
    }
    if (rendersFromField) {
        const std::optional<std::string> text = RenderTagValue(block, entry);
        if (!text)
            return false;
        AppendRendered(line, *text);
        return true;
    }
    if (entry.type == kSignedShort)
        return true;
    if (entry.value >= block.Size())
        return false;
    line += '\t';
    line += DisplayText(block.TextAt(entry.value, entry.count * ElementSize(entry.type)));
    return true;
}

}  // namespace snapkeep
