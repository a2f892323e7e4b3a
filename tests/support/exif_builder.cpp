#include "support/exif_builder.h"

namespace snapkeep::testing {
namespace {

constexpr std::uint32_t kHeaderSize = 8;

std::uint32_t PaddedToEven(std::size_t size) { return static_cast<std::uint32_t>(size + (size & 1)); }

}  // namespace

ExifBuilder::ExifBuilder(ByteOrder order) : m_order(order) {}

ExifBuilder::Directory& ExifBuilder::DirectoryOf(Ifd ifd) { return m_directories[static_cast<int>(ifd)]; }

ExifBuilder& ExifBuilder::AddAscii(Ifd ifd, std::uint16_t tag, const std::string& text) {
    std::string bytes = text;
    bytes.push_back('\0');
    return AddRaw(ifd, tag, kTypeAscii, static_cast<std::uint32_t>(bytes.size()), bytes);
}

ExifBuilder& ExifBuilder::AddShort(Ifd ifd, std::uint16_t tag, std::uint16_t value) {
    return AddRaw(ifd, tag, kTypeShort, 1, Short(value));
}

ExifBuilder& ExifBuilder::AddLong(Ifd ifd, std::uint16_t tag, std::uint32_t value) {
    return AddRaw(ifd, tag, kTypeLong, 1, Long(value));
}

ExifBuilder& ExifBuilder::AddRational(Ifd ifd, std::uint16_t tag, std::uint32_t numerator,
                                      std::uint32_t denominator) {
    return AddRaw(ifd, tag, kTypeRational, 1, Long(numerator) + Long(denominator));
}

ExifBuilder& ExifBuilder::AddSignedRational(Ifd ifd, std::uint16_t tag, std::int32_t numerator,
                                            std::int32_t denominator) {
    return AddRaw(ifd, tag, kTypeSignedRational, 1,
                  Long(static_cast<std::uint32_t>(numerator)) + Long(static_cast<std::uint32_t>(denominator)));
}

ExifBuilder& ExifBuilder::AddRaw(Ifd ifd, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                                 const std::string& bytes) {
    DirectoryOf(ifd).entries.push_back({tag, type, count, bytes, std::nullopt});
    return *this;
}

ExifBuilder& ExifBuilder::AddField(Ifd ifd, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                                   std::uint32_t field) {
    DirectoryOf(ifd).entries.push_back({tag, type, count, {}, field});
    return *this;
}

ExifBuilder& ExifBuilder::SetMagic(std::uint16_t magic) {
    m_magic = magic;
    return *this;
}

ExifBuilder& ExifBuilder::SetEntryCount(Ifd ifd, std::uint16_t count) {
    DirectoryOf(ifd).entryCount = count;
    return *this;
}

ExifBuilder& ExifBuilder::SetNextIfdOffset(Ifd ifd, std::uint32_t offset) {
    DirectoryOf(ifd).nextOffset = offset;
    return *this;
}

ExifBuilder& ExifBuilder::SetTiff(const std::string& tiff) {
    m_tiff = tiff;
    return *this;
}

ExifBuilder& ExifBuilder::SetApp1Length(std::uint16_t length) {
    m_app1Length = length;
    return *this;
}

std::string ExifBuilder::Number(std::uint64_t value, int bytes) const {
    std::string out(static_cast<std::size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (m_order == ByteOrder::Intel ? i : bytes - 1 - i);
        out[static_cast<std::size_t>(i)] = static_cast<char>((value >> shift) & 0xFF);
    }
    return out;
}

std::string ExifBuilder::Short(std::uint16_t value) const { return Number(value, 2); }
std::string ExifBuilder::Long(std::uint32_t value) const { return Number(value, 4); }

std::vector<ExifBuilder::Entry> ExifBuilder::EntriesWritten(Ifd ifd) const {
    std::vector<Entry> entries = m_directories[static_cast<int>(ifd)].entries;
    if (ifd != Ifd::Ifd0 || m_directories[static_cast<int>(Ifd::Exif)].entries.empty())
        return entries;
    for (const Entry& entry : entries)
        if (entry.tag == exif::kTagExifIfdPointer)
            return entries;
    entries.push_back({exif::kTagExifIfdPointer, kTypeLong, 1, {}, IfdOffset(Ifd::Exif)});
    return entries;
}

std::uint32_t ExifBuilder::DirectorySize(const std::vector<Entry>& entries) {
    std::uint32_t size = 2 + 12 * static_cast<std::uint32_t>(entries.size()) + 4;
    for (const Entry& entry : entries)
        if (!entry.field && entry.bytes.size() > 4)
            size += PaddedToEven(entry.bytes.size());
    return size;
}

std::uint32_t ExifBuilder::IfdOffset(Ifd ifd) const {
    // The EXIF pointer's value does not change IFD0's size, so a placeholder entry is enough here.
    std::vector<Entry> ifd0 = m_directories[static_cast<int>(Ifd::Ifd0)].entries;
    bool hasPointer = false;
    for (const Entry& entry : ifd0)
        hasPointer = hasPointer || entry.tag == exif::kTagExifIfdPointer;
    const std::vector<Entry>& exif = m_directories[static_cast<int>(Ifd::Exif)].entries;
    if (!hasPointer && !exif.empty())
        ifd0.push_back({exif::kTagExifIfdPointer, kTypeLong, 1, {}, 0});

    const std::uint32_t exifOffset = kHeaderSize + DirectorySize(ifd0);
    if (ifd == Ifd::Ifd0)
        return kHeaderSize;
    if (ifd == Ifd::Exif)
        return exifOffset;
    return exif.empty() ? exifOffset : exifOffset + DirectorySize(exif);
}

std::string ExifBuilder::BuildTiff() const {
    if (m_tiff)
        return *m_tiff;
    std::string tiff = m_order == ByteOrder::Intel ? "II" : "MM";
    tiff += Short(m_magic);
    tiff += Long(kHeaderSize);

    const bool hasIfd1 = !m_directories[static_cast<int>(Ifd::Ifd1)].entries.empty();
    for (Ifd ifd : {Ifd::Ifd0, Ifd::Exif, Ifd::Ifd1}) {
        const Directory& directory = m_directories[static_cast<int>(ifd)];
        const std::vector<Entry> entries = EntriesWritten(ifd);
        if (ifd != Ifd::Ifd0 && entries.empty())
            continue;
        const std::uint32_t start = IfdOffset(ifd);
        std::uint32_t dataOffset = start + 2 + 12 * static_cast<std::uint32_t>(entries.size()) + 4;
        std::string table = Short(directory.entryCount.value_or(static_cast<std::uint16_t>(entries.size())));
        std::string data;
        for (const Entry& entry : entries) {
            table += Short(entry.tag) + Short(entry.type) + Long(entry.count);
            if (entry.field) {
                table += Long(*entry.field);
            } else if (entry.bytes.size() <= 4) {
                table += entry.bytes + std::string(4 - entry.bytes.size(), '\0');
            } else {
                table += Long(dataOffset);
                data += entry.bytes;
                if (entry.bytes.size() & 1)
                    data.push_back('\0');
                dataOffset += PaddedToEven(entry.bytes.size());
            }
        }
        const std::uint32_t defaultNext = ifd == Ifd::Ifd0 && hasIfd1 ? IfdOffset(Ifd::Ifd1) : 0;
        table += Long(directory.nextOffset.value_or(defaultNext));
        tiff += table + data;
    }
    return tiff;
}

std::string ExifBuilder::BuildApp1() const {
    const std::string tiff = BuildTiff();
    const std::uint16_t length = m_app1Length.value_or(static_cast<std::uint16_t>(2 + 6 + tiff.size()));
    std::string app1 = "\xFF\xE1";
    app1.push_back(static_cast<char>(length >> 8));
    app1.push_back(static_cast<char>(length & 0xFF));
    app1 += std::string("Exif\0\0", 6);
    return app1 + tiff;
}

std::string ExifBuilder::BuildJpeg() const { return "\xFF\xD8" + BuildApp1() + "\xFF\xD9"; }

std::uint32_t ExifOffsetWithLeadingPointer(const std::function<void(ExifBuilder&)>& addEntries) {
    ExifBuilder layout;
    layout.AddLong(Ifd::Ifd0, exif::kTagExifIfdPointer, 0);
    addEntries(layout);
    return layout.IfdOffset(Ifd::Exif);
}

std::string PhotoTaken(const std::string& dateTime) {
    return ExifBuilder().AddAscii(Ifd::Ifd0, exif::kTagDateTime, dateTime).BuildJpeg();
}

}  // namespace snapkeep::testing
