// The reader on the files that are not JPEGs: TIFF-built RAW, RAF, HEIF, CR3 and movies, told by
// their first bytes; and on damaged or hostile containers of those kinds.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/exif/exif_reader.h"
#include "core/exif/exif_types.h"
#include "exif_test_helpers.h"
#include "support/exif_builder.h"
#include "support/media_builder.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using testing::BigEndian;
using testing::Box;
using testing::ByteOrder;
using testing::ExifBuilder;
using testing::FileLine;
using testing::FullBox;
using testing::Ifd;
using testing::kPhotoName;
using testing::TemporaryFolder;
using Lines = std::vector<std::string>;

// Differs from IFD0's DateTime in CameraEntries, so finding it proves the value came from the EXIF
// IFD.
constexpr const char* kDateTimeOriginal = "2019:08:07 06:05:04";

// A camera's entries in IFD0, the EXIF IFD and IFD1.
ExifBuilder CameraEntries(ByteOrder order = ByteOrder::Intel) {
    // Each byte order gets the same tags; the Exif entries give IFD0 an EXIF pointer, and the Ifd1
    // entry links a second IFD after IFD0.
    ExifBuilder builder(order);
    builder.AddAscii(Ifd::Ifd0, exif::kTagMake, "NIKON CORPORATION")
        .AddAscii(Ifd::Ifd0, exif::kTagModel, "NIKON D750")
        .AddShort(Ifd::Ifd0, exif::kTagOrientation, 1)
        .AddRational(Ifd::Ifd0, exif::kTagXResolution, 300, 1)
        .AddAscii(Ifd::Ifd0, exif::kTagDateTime, "2019:08:09 10:11:12")
        .AddAscii(Ifd::Exif, exif::kTagDateTimeOriginal, kDateTimeOriginal)
        .AddShort(Ifd::Exif, exif::kTagMeteringMode, 5)
        .AddShort(Ifd::Ifd1, 0x0103, 6);
    return builder;
}

// The lines a JPEG holding the builder's block gives, with the file line of kPhotoName.
Lines JpegLinesOf(const ExifBuilder& builder) {
    // Reads from memory; the EXPECT_TRUE fails the calling test when no block is read, but the
    // lines are still returned so the caller's comparison reports too.
    CExifReader reader;
    EXPECT_TRUE(reader.ProcessBytes(kPhotoName, builder.BuildJpeg()));
    return reader.GetLines();
}

// An entry's IFD, tag and data, kept beyond the reader.
struct EntryData {
    // ReadBoth copies each entry's data into this string so that it outlives the reader it came
    // from.
    Ifd ifd;
    std::uint16_t tag;
    std::string data;
};

// What a read gave, from a file; a read of the same bytes from memory must agree.
struct BothReads {
    bool read = false;
    Lines lines;
    std::vector<EntryData> entries;
    // File offset of the TIFF header: 0 for a TIFF file and 112 for the RAF preview below.
    std::uint64_t tiffPosition = 0;
    // Seconds since 1970, as the movie test's kTaken shows.
    std::optional<std::int64_t> creationTime;
    ExifReadResult result = ExifReadResult::CannotOpen;
};

// Writes the bytes under kPhotoName in a temporary folder and reads them with ProcessFile. A
// second reader then reads the same bytes with ProcessBytes and must agree on the result, lines,
// TIFF position and creation time. The entries come from the file read only.
BothReads ReadBoth(const std::string& bytes) {
    TemporaryFolder folder;
    CExifReader reader;
    BothReads file;
    file.read = reader.ProcessFile(folder.WriteFile(kPhotoName, bytes).string());
    file.lines = reader.GetLines();
    for (const exif::IfdEntry& entry : reader.GetEntries())
        file.entries.push_back({entry.ifd, entry.tag, std::string(entry.data)});
    file.tiffPosition = reader.GetTiffFilePosition();
    file.creationTime = reader.GetMediaCreationTime();
    file.result = reader.GetResult();

    // A fresh reader, so no state left from the file read can make the two reads agree.
    CExifReader memory;
    EXPECT_EQ(memory.ProcessBytes(kPhotoName, bytes), file.read);
    EXPECT_EQ(memory.GetLines(), file.lines);
    EXPECT_EQ(memory.GetTiffFilePosition(), file.tiffPosition);
    EXPECT_EQ(memory.GetMediaCreationTime(), file.creationTime);
    EXPECT_EQ(memory.GetResult(), file.result);
    return file;
}

// Gives the data of the first entry with this tag in this IFD, cut at its first zero byte, or
// nullopt if there is none. Data with no zero is returned whole.
std::optional<std::string> TextOf(const std::vector<EntryData>& entries, std::uint16_t tag, Ifd ifd) {
    for (const EntryData& entry : entries)
        if (entry.tag == tag && entry.ifd == ifd)
            return std::string(entry.data.substr(0, entry.data.find('\0')));
    return std::nullopt;
}

// The magic replaces the 42 after the byte-order mark, so one block stands for each RAW kind in
// the suite.
struct TiffCase {
    const char* name;
    ByteOrder order;
    std::uint16_t magic;

    // gtest shows the case by its name rather than by its fields.
    friend void PrintTo(const TiffCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ExifReaderTiffFile : public ::testing::TestWithParam<TiffCase> {};

// A TIFF or RAW file is its own EXIF block: its lines are those of the same block in a JPEG, and
// offsets count from the file's start.
TEST_P(ExifReaderTiffFile, GivesTheLinesOfTheSameBlockInAJpeg) {
    // Only the file copy gets the case's magic; the JPEG it is compared with keeps 42, so the
    // lines must not depend on the magic.
    const ExifBuilder builder = CameraEntries(GetParam().order);
    ExifBuilder file = builder;
    file.SetMagic(GetParam().magic);
    // 5000 filler bytes follow the block, and they must not change the lines.
    const BothReads read = ReadBoth(file.BuildTiff() + std::string(5000, '\x77'));
    ASSERT_TRUE(read.read);
    EXPECT_EQ(read.result, ExifReadResult::Read);
    EXPECT_EQ(read.lines, JpegLinesOf(builder));
    EXPECT_EQ(read.tiffPosition, 0u);
    EXPECT_EQ(TextOf(read.entries, exif::kTagDateTimeOriginal, Ifd::Exif), kDateTimeOriginal);
}

// The last argument names each instance after its case, as in
// Kinds/ExifReaderTiffFile.GivesTheLinesOfTheSameBlockInAJpeg/IntelTiff.
INSTANTIATE_TEST_SUITE_P(Kinds, ExifReaderTiffFile,
                         ::testing::Values(TiffCase{"IntelTiff", ByteOrder::Intel, 42},
                                           TiffCase{"MotorolaTiff", ByteOrder::Motorola, 42},
                                           TiffCase{"OlympusIIRO", ByteOrder::Intel, 0x4F52},
                                           TiffCase{"OlympusIIRS", ByteOrder::Intel, 0x5352},
                                           TiffCase{"PanasonicRw2", ByteOrder::Intel, 0x0055}),
                         [](const ::testing::TestParamInfo<TiffCase>& info) { return info.param.name; });

// A DNG's XMP packet can stand in IFD0's data before the EXIF IFD: the IFD is found as far as the
// file's first 256 KiB, and no further.
TEST(ExifReaderTiffFile, ExifIfdIsFoundWithinTheFileWindowOnly) {
    // The EXIF IFD is placed after the packet, so its end (offset + 2 + two 12-byte entries + 4)
    // passes kFileBlockSize exactly when the packet does: 100000 and 200000 stay below it, 300000
    // passes it.
    for (const std::size_t packet : {std::size_t{100000}, std::size_t{200000}, std::size_t{300000}}) {
        ExifBuilder builder = CameraEntries();
        builder.AddRaw(Ifd::Ifd0, 0x02BC, testing::kTypeByte, static_cast<std::uint32_t>(packet), std::string(packet, 'x'));
        // 400000 filler bytes make every file longer than the window, so the window, not the
        // file's end, limits the read.
        const BothReads read = ReadBoth(builder.BuildTiff() + std::string(400000, '\x55'));
        ASSERT_TRUE(read.read);
        const bool within = builder.IfdOffset(Ifd::Exif) + 2 + 12 * 2 + 4 < CExifReader::kFileBlockSize;
        EXPECT_EQ(within, packet < CExifReader::kFileBlockSize) << packet;
        EXPECT_EQ(TextOf(read.entries, exif::kTagDateTimeOriginal, Ifd::Exif).has_value(), within) << packet;
        // IFD0 is read whatever the packet's size; only the EXIF IFD depends on the window.
        EXPECT_EQ(TextOf(read.entries, exif::kTagMake, Ifd::Ifd0), "NIKON CORPORATION") << packet;
    }
}

TEST(ExifReaderRaf, ReadsTheBlockOfItsJpegPreview) {
    const ExifBuilder builder = CameraEntries(ByteOrder::Motorola);
    // RafWith wraps a big-endian JPEG here, so the preview path is checked with Motorola offsets.
    const BothReads read = ReadBoth(testing::RafWith(builder.BuildJpeg()));
    ASSERT_TRUE(read.read);
    EXPECT_EQ(read.lines, JpegLinesOf(builder));
    // The head is 100 bytes, then SOI, APP1 marker and length, "Exif\0\0".
    EXPECT_EQ(read.tiffPosition, 100u + 12u);
}

// The infe and iloc box versions that HeifWithExif writes; the versions change the widths of the
// item fields the reader parses.
struct HeifCase {
    const char* name;
    int infeVersion;
    int ilocVersion;

    friend void PrintTo(const HeifCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ExifReaderHeif : public ::testing::TestWithParam<HeifCase> {};

TEST_P(ExifReaderHeif, ReadsTheExifItemThatTheItemTablesPlace) {
    const ExifBuilder builder = CameraEntries();
    const std::string heif = testing::HeifWithExif(builder.BuildTiff(), GetParam().infeVersion, GetParam().ilocVersion);
    const BothReads read = ReadBoth(heif);
    ASSERT_TRUE(read.read);
    EXPECT_EQ(read.lines, JpegLinesOf(builder));
    // The six bytes before the TIFF position must be the Exif head, and the two at it the Intel
    // mark, so the position is a true file offset inside the item.
    EXPECT_EQ(heif.substr(read.tiffPosition - 6, 8), std::string("Exif\0\0II", 8));
    EXPECT_FALSE(read.creationTime.has_value());
}

INSTANTIATE_TEST_SUITE_P(Tables, ExifReaderHeif,
                         ::testing::Values(HeifCase{"Infe2Iloc0", 2, 0}, HeifCase{"Infe2Iloc1", 2, 1},
                                           HeifCase{"Infe3Iloc2", 3, 2}),
                         [](const ::testing::TestParamInfo<HeifCase>& info) { return info.param.name; });

// CMT1 is IFD0, CMT2's first IFD is the EXIF IFD: the lines show both, in that order.
TEST(ExifReaderCr3, ReadsCmt1AsIfd0AndCmt2AsTheExifIfd) {
    // Both builders make standalone TIFFs. The second one's tags sit in its Ifd0, because CMT2's
    // first IFD is read as the EXIF IFD.
    ExifBuilder ifd0;
    ifd0.AddAscii(Ifd::Ifd0, exif::kTagMake, "Canon").AddAscii(Ifd::Ifd0, exif::kTagDateTime, "2020:01:02 03:04:05");
    ExifBuilder exifIfd;
    exifIfd.AddAscii(Ifd::Ifd0, exif::kTagDateTimeOriginal, kDateTimeOriginal).AddShort(Ifd::Ifd0, exif::kTagMeteringMode, 3);
    const BothReads read = ReadBoth(testing::Cr3With(ifd0.BuildTiff(), exifIfd.BuildTiff()));
    ASSERT_TRUE(read.read);
    Lines expected = JpegLinesOf(ifd0);
    const Lines exifLines = JpegLinesOf(exifIfd);
    // Skips the second list's file line, so only one file line heads the expected lines.
    expected.insert(expected.end(), exifLines.begin() + 1, exifLines.end());
    EXPECT_EQ(read.lines, expected);
    EXPECT_EQ(TextOf(read.entries, exif::kTagDateTimeOriginal, Ifd::Exif), kDateTimeOriginal);
    EXPECT_EQ(TextOf(read.entries, exif::kTagMake, Ifd::Ifd0), "Canon");
}

TEST(ExifReaderMovie, GivesTheMovieHeadersCreationTimeWithoutAnExifBlock) {
    constexpr std::int64_t kTaken = 1623758400;  // 2021-06-15 12:00:00 UTC
    for (const int version : {0, 1}) {
        // The stored time counts seconds from 1904, so adding kSecondsFrom1904To1970 to a Unix
        // time gives the value the header holds. Versions 0 and 1 of the header hold it in 32 and
        // 64 bits.
        const BothReads read = ReadBoth(testing::MovieCreatedAt(version, kTaken + testing::kSecondsFrom1904To1970));
        EXPECT_FALSE(read.read);
        EXPECT_EQ(read.result, ExifReadResult::NoExif);
        EXPECT_EQ(read.creationTime, kTaken) << version;
        // A stored time of 0 means unset and gives no time.
        const BothReads unset = ReadBoth(testing::MovieCreatedAt(version, 0));
        EXPECT_FALSE(unset.creationTime.has_value()) << version;
    }
}

// A box of size 0 runs to the end of its parent.
TEST(ExifReaderMovie, BoxOfSizeZeroRunsToTheEnd) {
    const std::string movie = testing::MovieCreatedAt(0, testing::kSecondsFrom1904To1970 + 86400 * 400);
    // The size field lies four bytes before the moov type; writing 0 there makes moov run to the
    // file's end, and its time of 400 days, 34560000 s after 1970, must still be read.
    const std::size_t moov = movie.find("moov") - 4;
    const std::string lastBoxOfSizeZero = movie.substr(0, moov) + BigEndian(0, 4) + movie.substr(moov + 4);
    EXPECT_EQ(ReadBoth(lastBoxOfSizeZero).creationTime, 86400 * 400);
}

struct HostileCase {
    const char* name;
    std::string bytes;

    friend void PrintTo(const HostileCase& testCase, std::ostream* out) { *out << testCase.name; }
};

// Major brand, minor version 0 and one compatible brand: 8 + 12 = 20 bytes.
std::string FileType() { return Box("ftyp", "isom" + BigEndian(0, 4) + "isom"); }
// A version 0 header with a non-zero creation time, so each hostile case would give a time if the
// reader followed its broken boxes.
std::string GoodHeader() { return FullBox("mvhd", 0, BigEndian(3706603200, 4) + std::string(96, '\0')); }

// An iloc (version 1, 4-byte offsets and lengths) whose item table is given as is.
std::string Locations(const std::string& items) { return FullBox("iloc", 1, BigEndian(0x44, 1) + BigEndian(0, 1) + items); }
// One infe of version 2: item ID 2, protection index 0, type Exif, which is the item that
// ExifExtent places.
std::string ExifInfos() { return FullBox("iinf", 0, BigEndian(1, 2) + FullBox("infe", 2, BigEndian(2, 2) + BigEndian(0, 2) + "Exif")); }
std::string MetaOf(const std::string& children) { return FullBox("meta", 0, children); }
// One item of an iloc of version 1: ID 2, method 0, one extent.
std::string ExifExtent(std::uint64_t offset, std::uint64_t length) {
    // In the order of an iloc item of version 1: ID 2, construction method 0, data reference 0,
    // one extent, then a 4-byte offset and a 4-byte length as set by Locations' 0x44. In
    // ItemsTiffOffsetPastItsEnd the extent covers the file's first 24 bytes. Their first four
    // bytes are ftyp's size 20, which as the item's TIFF offset puts the TIFF at 4 + 20 = 24, the
    // item's end.
    return BigEndian(2, 2) + BigEndian(0, 2) + BigEndian(0, 2) + BigEndian(1, 2) + BigEndian(offset, 4) + BigEndian(length, 4);
}

// The moov with a good header follows 100000 empty 8-byte free boxes (800000 bytes), and the case
// expects no time, so the walk is required to stop before reaching it.
std::string ManyTinyBoxes() {
    std::string boxes = FileType();
    for (int index = 0; index < 100000; ++index)
        boxes += Box("free", "");
    return boxes + Box("moov", GoodHeader());
}

class ExifReaderHostileFile : public ::testing::TestWithParam<HostileCase> {};

// Damaged or hostile containers give no block and no time, and cost little.
TEST_P(ExifReaderHostileFile, GivesNothing) {
    // Each case must give nothing from the file read and from the memory read alike, since
    // ReadBoth checks both.
    const BothReads read = ReadBoth(GetParam().bytes);
    EXPECT_FALSE(read.read);
    EXPECT_TRUE(read.lines.empty());
    EXPECT_TRUE(read.entries.empty());
    EXPECT_FALSE(read.creationTime.has_value());
}

// Size 7 is below the 8-byte box head, and size 1 brings a 64-bit largesize that is either 12,
// below its 16-byte head, or the maximum. The nested moov claims its parent's size, which overruns
// it by 8. The iloc cases declare 65535 or 0xFFFFFFFF items with no bytes for them, or 65535
// extents of zero width. ItemBuiltFromAnotherItem uses construction method 2. The RAF cases give a
// preview offset of 5000000 in a 292-byte file, or stop at 60 bytes, inside the 100-byte head.
INSTANTIATE_TEST_SUITE_P(
    Containers, ExifReaderHostileFile,
    ::testing::Values(
        HostileCase{"BoxPastTheEnd", FileType() + BigEndian(1000000, 4) + "moov" + GoodHeader()},
        HostileCase{"BoxOfSizeSeven", FileType() + BigEndian(7, 4) + "moov" + GoodHeader()},
        HostileCase{"BoxOfSizeOneWithLargesizeBelowItsHead",
                    FileType() + BigEndian(1, 4) + "moov" + BigEndian(12, 8) + GoodHeader()},
        HostileCase{"BoxOfSizeOneWithHugeLargesize",
                    FileType() + BigEndian(1, 4) + "moov" + BigEndian(~std::uint64_t{0}, 8) + GoodHeader()},
        HostileCase{"ChildOfSizeZeroInABoxOfSizeZero",
                    FileType() + BigEndian(0, 4) + "moov" + BigEndian(0, 4) + "mvhd"},
        HostileCase{"BoxThatContainsItself",
                    FileType() + BigEndian(8 + 8 + GoodHeader().size(), 4) + "moov" +
                        BigEndian(8 + 8 + GoodHeader().size(), 4) + "moov" + GoodHeader()},
        HostileCase{"HundredThousandTinyBoxes", ManyTinyBoxes()},
        HostileCase{"HugeItemCount", FileType() + MetaOf(ExifInfos() + Locations(BigEndian(0xFFFF, 2)))},
        HostileCase{"HugeItemCountOfVersionTwo",
                    FileType() + MetaOf(ExifInfos() + FullBox("iloc", 2, BigEndian(0x44, 1) + BigEndian(0, 1) +
                                                                             BigEndian(0xFFFFFFFF, 4) + BigEndian(7, 4)))},
        HostileCase{"HugeExtentCountOfZeroSizes",
                    FileType() + MetaOf(ExifInfos() + FullBox("iloc", 1, BigEndian(0, 2) + BigEndian(0xFFFF, 2) +
                                                                             BigEndian(1, 2) + BigEndian(0, 4) +
                                                                             BigEndian(0xFFFF, 2)))},
        HostileCase{"HugeEntryCountOfItemInfos",
                    FileType() + MetaOf(FullBox("iinf", 1, BigEndian(0xFFFFFFFF, 4)) +
                                        Locations(BigEndian(1, 2) + ExifExtent(40, 100)))},
        HostileCase{"ItemPastTheEnd",
                    FileType() + MetaOf(ExifInfos() + Locations(BigEndian(1, 2) + ExifExtent(1000000, 100)))},
        HostileCase{"ItemLongerThanTheFile",
                    FileType() + MetaOf(ExifInfos() + Locations(BigEndian(1, 2) + ExifExtent(8, 1000000)))},
        HostileCase{"ItemsTiffOffsetPastItsEnd",
                    FileType() + MetaOf(ExifInfos() + Locations(BigEndian(1, 2) + ExifExtent(0, 24)))},
        HostileCase{"ItemBuiltFromAnotherItem",
                    FileType() + MetaOf(ExifInfos() + Locations(BigEndian(1, 2) + BigEndian(2, 2) + BigEndian(2, 2) +
                                                                BigEndian(0, 2) + BigEndian(1, 2) + BigEndian(0, 4) +
                                                                BigEndian(20, 4)))},
        HostileCase{"RafPreviewPastTheEnd", testing::RafWith("").substr(0, 84) + BigEndian(5000000, 4) +
                                                BigEndian(1000, 4) + std::string(200, '\0')},
        HostileCase{"RafHeadCutShort", testing::RafWith(CameraEntries().BuildJpeg()).substr(0, 60)}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace
}  // namespace snapkeep
