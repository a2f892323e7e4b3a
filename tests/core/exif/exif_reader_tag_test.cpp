#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/exif/exif_types.h"
#include "core/exif/exif_values.h"
#include "exif_test_helpers.h"

namespace snapkeep::testing {
namespace {

using Lines = std::vector<std::string>;
using exif::IfdEntry;

constexpr std::uint16_t kDateTime = exif::kTagDateTime;
constexpr std::uint16_t kExifPointer = exif::kTagExifIfdPointer;
const std::string kDate = "2004:07:12 21:00:00";
const std::string kDateTimeLabel = "画像の撮影日時：\t";

struct TagLabel {
    std::uint16_t tag;
    std::string label;  // the start of every line of the tag, up to the tab after the label
};

// Tags whose labels no other tag shares, so a full read's lines of the tag can be picked by label:
// texts, a fraction rendered from its offset, the EXIF pointer itself and a tag of the sub-IFD.
const TagLabel kTags[] = {
    {kDateTime, kDateTimeLabel},
    {exif::kTagDateTimeOriginal, "原画像生成日時：\t"},
    {kExifPointer, "Exif IFDへのポインタ：\t"},
    {exif::kTagMake, "画像機器メーカー名：\t"},
    {exif::kTagXResolution, "画像幅の解像度：\t"},
    {exif::kTagJpegInterchangeFormat, "JPEGのSOIへのオフセット：\t"},
};

std::size_t CountLinesStartingWith(const Lines& lines, const std::string& label) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&label](const std::string& line) { return line.starts_with(label); }));
}

std::size_t CountEntriesOfTag(const std::vector<IfdEntry>& entries, std::uint16_t tag) {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [tag](const IfdEntry& entry) { return entry.tag == tag; }));
}

// The text after the first DateTime line's label and its two tabs: what the date was once taken from.
std::optional<std::string> DateTimeTextOfLines(const Lines& lines) {
    for (const std::string& line : lines) {
        if (!line.starts_with(kDateTimeLabel))
            continue;
        if (!line.starts_with(kDateTimeLabel + "\t"))
            return std::nullopt;
        return line.substr(kDateTimeLabel.size() + 1);
    }
    return std::nullopt;
}

bool SameEntries(const std::vector<IfdEntry>& a, const std::vector<IfdEntry>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const IfdEntry& x, const IfdEntry& y) {
        return x.ifd == y.ifd && x.tag == y.tag && x.type == y.type && x.count == y.count && x.field == y.field &&
               x.value == y.value && x.data == y.data && x.littleEndian == y.littleEndian;
    });
}

// Reads the file both ways with one reader, as a folder is read, and checks that the read without
// lines walks the same entries, one per line of the full read, and that the DateTime text taken
// from the entries is the one the full read's lines show. Returns the number of DateTime lines.
std::size_t ExpectEntryReadMatchesFullRead(CExifReader& reader, const std::string& path) {
    const bool fullRead = reader.ProcessFile(path);
    const ExifReadResult fullResult = reader.GetResult();
    const Lines lines = reader.GetLines();
    const std::vector<IfdEntry> entries = reader.GetEntries();
    EXPECT_EQ(lines.size(), fullRead ? entries.size() + 1 : 0u);
    for (const TagLabel& tag : kTags)
        EXPECT_EQ(CountEntriesOfTag(entries, tag.tag), CountLinesStartingWith(lines, tag.label)) << tag.label;
    EXPECT_EQ(exif::DateTimeText(entries), DateTimeTextOfLines(lines));

    EXPECT_EQ(reader.ReadEntries(path), fullRead);
    EXPECT_EQ(reader.GetResult(), fullResult);
    EXPECT_TRUE(reader.GetLines().empty());
    EXPECT_TRUE(SameEntries(reader.GetEntries(), entries));
    return CountLinesStartingWith(lines, kDateTimeLabel);
}

TEST(ExifReaderEntries, CameraFilesGiveOneEntryPerLineOfTheFullRead) {
    const std::filesystem::path folder = CameraJpegFolder();
    if (folder.empty())
        GTEST_SKIP() << "no camera JPEGs beside the checkout";
    CExifReader reader;
    std::size_t dateTimeLines = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string extension = item.path().extension().string();
        if (extension != ".jpg" && extension != ".jpeg")
            continue;
        SCOPED_TRACE(item.path().filename().string());
        dateTimeLines += ExpectEntryReadMatchesFullRead(reader, item.path().string());
    }
    // The folder holds dated photos; without them the comparison would prove little.
    EXPECT_GT(dateTimeLines, 10u);
}

struct BlockCase {
    const char* name;
    std::function<std::string()> jpeg;
    std::size_t dateTimeLines;  // how many DateTime lines the full read gives

    // Failures name the case rather than dump its bytes.
    friend void PrintTo(const BlockCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ExifReaderEntriesOfBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ExifReaderEntriesOfBlock, GiveOneEntryPerLineOfTheFullRead) {
    TemporaryFolder folder;
    const std::string path = folder.WriteFile(kPhotoName, GetParam().jpeg()).string();
    CExifReader reader;
    EXPECT_EQ(ExpectEntryReadMatchesFullRead(reader, path), GetParam().dateTimeLines);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ExifReaderEntriesOfBlock,
    ::testing::Values(
        BlockCase{"InIfd0",
                  [] {
                      return ExifBuilder()
                          .AddAscii(Ifd::Ifd0, exif::kTagMake, "Canon")
                          .AddRational(Ifd::Ifd0, exif::kTagXResolution, 180, 1)
                          .AddAscii(Ifd::Ifd0, kDateTime, kDate)
                          .AddAscii(Ifd::Exif, 0x9003, kDate)
                          .BuildJpeg();
                  },
                  1},
        BlockCase{"InEveryIfdBigEndian",
                  [] {
                      return ExifBuilder(ByteOrder::Motorola)
                          .AddAscii(Ifd::Ifd0, kDateTime, "2001:01:01 00:00:00")
                          .AddAscii(Ifd::Exif, kDateTime, "2002:02:02 00:00:00")
                          .AddAscii(Ifd::Exif, 0x9003, kDate)
                          .AddAscii(Ifd::Ifd1, kDateTime, "2003:03:03 00:00:00")
                          .AddRational(Ifd::Ifd1, exif::kTagXResolution, 72, 1)
                          .BuildJpeg();
                  },
                  3},
        BlockCase{"OnlyInIfd1",
                  [] {
                      return ExifBuilder()
                          .AddAscii(Ifd::Ifd0, exif::kTagMake, "Canon")
                          .AddLong(Ifd::Ifd1, exif::kTagJpegInterchangeFormat, 4000)
                          .AddAscii(Ifd::Ifd1, kDateTime, kDate)
                          .BuildJpeg();
                  },
                  1},
        BlockCase{"AfterTheExifPointer",
                  [] {
                      const auto entries = [](ExifBuilder& builder) {
                          builder.AddAscii(Ifd::Ifd0, kDateTime, "2001:01:01 00:00:00")
                              .AddAscii(Ifd::Exif, kDateTime, "2002:02:02 00:00:00")
                              .AddAscii(Ifd::Exif, 0x9003, kDate);
                      };
                      ExifBuilder builder;
                      builder.AddLong(Ifd::Ifd0, kExifPointer, ExifOffsetWithLeadingPointer(entries));
                      entries(builder);
                      return builder.BuildJpeg();
                  },
                  2},
        // Above the limits: an entry count, a value count, a value, and an EXIF pointer's count
        // (its sub-IFD, right after IFD0's three entries, is then not walked). Only IFD1's
        // DateTime is left.
        BlockCase{"BeyondTheLimits",
                  [] {
                      return ExifBuilder()
                          .AddField(Ifd::Ifd0, kDateTime, kTypeAscii, 16385, 8)
                          .AddField(Ifd::Ifd0, kDateTime, kTypeAscii, 20, 65537)
                          .AddField(Ifd::Ifd0, kExifPointer, kTypeLong, 16385, 8 + 2 + 3 * 12 + 4)
                          .AddAscii(Ifd::Exif, kDateTime, kDate)
                          .AddAscii(Ifd::Ifd1, kDateTime, kDate)
                          .BuildJpeg();
                  },
                  1},
        BlockCase{"AtTheLimits",
                  [] {
                      return ExifBuilder()
                          .AddField(Ifd::Ifd0, kDateTime, kTypeAscii, 16384, 8)
                          .AddField(Ifd::Ifd0, kDateTime, kTypeAscii, 20, 65536)
                          .AddAscii(Ifd::Ifd0, kDateTime, kDate)
                          .BuildJpeg();
                  },
                  2},
        BlockCase{"IfdEntryCountAbove16384",
                  [] {
                      return ExifBuilder()
                          .AddAscii(Ifd::Ifd0, kDateTime, kDate)
                          .AddAscii(Ifd::Ifd1, kDateTime, kDate)
                          .SetEntryCount(Ifd::Ifd0, 16385)
                          .BuildJpeg();
                  },
                  0},
        BlockCase{"OutsideTheData",
                  [] {
                      return ExifBuilder()
                          .AddField(Ifd::Ifd0, kDateTime, kTypeAscii, 20, 60000)
                          .AddField(Ifd::Ifd0, exif::kTagXResolution, kTypeRational, 1, 60000)
                          .AddAscii(Ifd::Ifd0, kDateTime, kDate)
                          .AddField(Ifd::Ifd0, kExifPointer, kTypeLong, 1, 65536)
                          .SetNextIfdOffset(Ifd::Ifd0, 0xFFFFFFF0)
                          .BuildJpeg();
                  },
                  1},
        // The file ends inside the DateTime text and before the rest of IFD0's table.
        BlockCase{"FileCutShort",
                  [] {
                      ExifBuilder builder;
                      builder.AddAscii(Ifd::Ifd0, kDateTime, kDate)
                          .AddAscii(Ifd::Ifd0, exif::kTagMake, "Canon PowerShot")
                          .SetEntryCount(Ifd::Ifd0, 40)
                          .SetApp1Length(0xFFFF);
                      const std::string jpeg = builder.BuildJpeg();
                      return jpeg.substr(0, jpeg.find("21:00"));
                  },
                  1},
        BlockCase{"BeyondTheBuffer",
                  [] {
                      return ExifBuilder()
                          .AddRaw(Ifd::Ifd0, 0x927C, kTypeUndefined, 16384, std::string(16384, 'M'))
                          .AddAscii(Ifd::Ifd0, kDateTime, kDate)
                          .AddRaw(Ifd::Ifd0, 0x9286, kTypeUndefined, 16384, std::string(16384, 'U'))
                          .AddAscii(Ifd::Ifd0, kDateTime, "2001:01:01 00:00:00")
                          .BuildJpeg();
                  },
                  1},
        BlockCase{"LoopingIfds",
                  [] {
                      return ExifBuilder()
                          .AddAscii(Ifd::Ifd0, kDateTime, kDate)
                          .AddField(Ifd::Ifd0, kExifPointer, kTypeLong, 1, 8)
                          .SetNextIfdOffset(Ifd::Ifd0, 8)
                          .BuildJpeg();
                  },
                  1},
        BlockCase{"ExifIfdLoopingBack",
                  [] {
                      const auto entries = [](ExifBuilder& builder) {
                          builder.AddAscii(Ifd::Ifd0, kDateTime, "2001:01:01 00:00:00")
                              .AddAscii(Ifd::Exif, kDateTime, "2002:02:02 00:00:00")
                              .AddLong(Ifd::Exif, kExifPointer, 8)
                              .AddLong(Ifd::Exif, kExifPointer, 0);
                      };
                      const std::uint32_t exif = ExifOffsetWithLeadingPointer(entries);
                      ExifBuilder builder;
                      builder.AddLong(Ifd::Ifd0, kExifPointer, exif)
                          .AddAscii(Ifd::Ifd0, kDateTime, "2001:01:01 00:00:00")
                          .AddAscii(Ifd::Exif, kDateTime, "2002:02:02 00:00:00")
                          .AddLong(Ifd::Exif, kExifPointer, 8)
                          .AddLong(Ifd::Exif, kExifPointer, exif)
                          .SetNextIfdOffset(Ifd::Ifd0, exif);
                      return builder.BuildJpeg();
                  },
                  2},
        // An EXIF pointer to offset 20 opens a sub-IFD inside IFD0's own table: its count is the
        // high half of the first entry's field, and its entries are IFD0's second to sixth. Walking
        // them again uses up the entry budget, so IFD0's last DateTime is never reached.
        BlockCase{"OverlappingIfdsRunOutOfEntries",
                  [] {
                      return ExifBuilder()
                          .AddField(Ifd::Ifd0, 0x0100, kTypeLong, 1, 0x00050000)
                          .AddField(Ifd::Ifd0, kExifPointer, kTypeLong, 1, 20)
                          .AddAscii(Ifd::Ifd0, kDateTime, kDate)
                          .AddShort(Ifd::Ifd0, exif::kTagOrientation, 1)
                          .AddShort(Ifd::Ifd0, 0x0128, 2)
                          .AddShort(Ifd::Ifd0, 0x0213, 1)
                          .AddField(Ifd::Ifd0, kDateTime, kTypeAscii, 20, 98)
                          .BuildJpeg();
                  },
                  2}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

// The block is read in two steps when it is longer than the first read; a DateTime text ending
// just before, at or just after that step is whole, and a file cut inside the text cuts the text.
TEST(ExifReaderEntries, ReadTheBlockWhereverItEnds) {
    TemporaryFolder folder;
    CExifReader reader;
    for (std::size_t descriptionLength = 4020; descriptionLength <= 4032; descriptionLength += 2) {
        ExifBuilder builder;
        builder.AddRaw(Ifd::Ifd0, 0x010E, kTypeAscii, static_cast<std::uint32_t>(descriptionLength),
                       std::string(descriptionLength, 'd'))
            .AddAscii(Ifd::Ifd0, kDateTime, kDate);
        const std::string jpeg = builder.BuildJpeg();
        const std::string whole = folder.WriteFile("whole.jpg", jpeg).string();
        const std::string cut = folder.WriteFile("cut.jpg", jpeg.substr(0, jpeg.find("21:00:00") + 7)).string();
        for (const auto& [path, date] : {std::pair{whole, kDate}, std::pair{cut, kDate.substr(0, 18)}}) {
            SCOPED_TRACE(std::to_string(descriptionLength) + " " + path);
            ASSERT_TRUE(reader.ProcessFile(path));
            EXPECT_EQ(reader.GetLines().back(), "画像の撮影日時：\t\t" + date);
            ASSERT_TRUE(reader.ReadEntries(path));
            EXPECT_EQ(exif::DateTimeText(reader.GetEntries()), date);
        }
    }
}

TEST(ExifReaderEntries, LeaveTheLinesOutUntilTheNextFullRead) {
    TemporaryFolder folder;
    const std::string path =
        folder
            .WriteFile(kPhotoName, ExifBuilder()
                                       .AddAscii(Ifd::Ifd0, exif::kTagMake, "Canon")
                                       .AddAscii(Ifd::Ifd0, kDateTime, kDate)
                                       .AddAscii(Ifd::Exif, exif::kTagDateTimeOriginal, "2001:01:01 00:00:00")
                                       .BuildJpeg())
            .string();
    CExifReader reader;
    ASSERT_TRUE(reader.ProcessFile(path));
    ASSERT_TRUE(reader.ReadEntries(path));
    EXPECT_TRUE(reader.GetLines().empty());
    EXPECT_EQ(reader.GetEntries().size(), 4u);  // with the EXIF pointer
    ASSERT_TRUE(reader.ProcessFile(path));
    EXPECT_EQ(reader.GetLines().size(), 5u);
}

TEST(ExifReaderEntries, FailLikeTheFullRead) {
    TemporaryFolder folder;
    CExifReader reader;
    const std::string dated =
        folder.WriteFile("dated.jpg", ExifBuilder().AddAscii(Ifd::Ifd0, kDateTime, kDate).BuildJpeg()).string();
    struct Failure {
        std::string path;
        ExifReadResult result;
    };
    for (const Failure& failure :
         {Failure{(folder.Path() / "missing.jpg").string(), ExifReadResult::CannotOpen},
          Failure{folder.WriteFile("text.jpg", "not a photo").string(), ExifReadResult::NotJpeg},
          Failure{folder.WriteFile("jfif.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10)).string(),
                  ExifReadResult::NoExif}}) {
        SCOPED_TRACE(failure.path);
        ASSERT_TRUE(reader.ProcessFile(dated));  // lines and entries that the failure must clear
        EXPECT_FALSE(reader.ReadEntries(failure.path));
        EXPECT_EQ(reader.GetResult(), failure.result);
        EXPECT_TRUE(reader.GetLines().empty());
        EXPECT_TRUE(reader.GetEntries().empty());
    }
}

}  // namespace
}  // namespace snapkeep::testing
