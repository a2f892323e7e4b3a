#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "core/exif/exif_text.h"
#include "core/exif/exif_types.h"
#include "core/exif/exif_values.h"
#include "exif_test_helpers.h"

namespace snapkeep::testing {
namespace {

using Lines = std::vector<std::string>;

const std::string kMetering = "測光方式：\t";  // labels with their own trailing tab
const std::string kDateTimeLine = "画像の撮影日時：\t\t2004:07:12 21:00:00";

struct FailureCase {
    const char* name;
    std::string bytes;
    ExifReadResult result;

    // Test listings show the case by name rather than as raw bytes.
    friend void PrintTo(const FailureCase& testCase, std::ostream* out) { *out << testCase.name; }
};

std::string ExifJpeg() { return ExifBuilder().AddAscii(Ifd::Ifd0, exif::kTagDateTime, "2004:07:12 21:00:00").BuildJpeg(); }

// One marker segment: the marker, its big-endian length (which counts itself) and the payload.
std::string Segment(unsigned char marker, const std::string& payload) {
    const std::size_t length = payload.size() + 2;
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)} +
           payload;
}

std::string JfifApp0() { return Segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14)); }

// A camera's EXIF block in both byte orders: texts, a SHORT, a fraction and a sub-IFD.
std::string ExifApp1(ByteOrder order = ByteOrder::Intel) {
    return ExifBuilder(order)
        .AddAscii(Ifd::Ifd0, exif::kTagMake, "Canon")
        .AddShort(Ifd::Ifd0, exif::kTagOrientation, 1)
        .AddRational(Ifd::Ifd0, exif::kTagXResolution, 180, 1)
        .AddAscii(Ifd::Ifd0, exif::kTagDateTime, "2004:07:12 21:00:00")
        .AddShort(Ifd::Exif, exif::kTagMeteringMode, 5)
        .BuildApp1();
}

class ExifReaderFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ExifReaderFailure, ReturnsFalseWithNoLines) {
    TemporaryFolder folder;
    CExifReader reader;
    // A successful read first, so that a failure must also clear what was there.
    ASSERT_TRUE(reader.ProcessFile(folder.WriteFile("first.jpg", ExifJpeg()).string()));
    EXPECT_FALSE(reader.ProcessFile(folder.WriteFile(kPhotoName, GetParam().bytes).string()));
    EXPECT_TRUE(reader.GetLines().empty());
    EXPECT_EQ(reader.GetResult(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ExifReaderFailure,
    ::testing::Values(
        FailureCase{"Empty", "", ExifReadResult::NotJpeg},
        FailureCase{"Png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), ExifReadResult::NotJpeg},
        FailureCase{"ElevenBytes", ExifJpeg().substr(0, 11), ExifReadResult::NoExif},
        FailureCase{"JfifOnly", "\xFF\xD8" + JfifApp0() + Segment(0xDB, std::string(65, '\1')) + "\xFF\xD9",
                    ExifReadResult::NoExif},
        // The image data ends the search: an EXIF block after it is no part of the header.
        FailureCase{"ExifAfterTheImageData", "\xFF\xD8" + JfifApp0() + Segment(0xDA, std::string(10, '\0')) + ExifApp1(),
                    ExifReadResult::NoExif},
        FailureCase{"ExifStartingBeyond64KiB",
                    "\xFF\xD8" + JfifApp0() + Segment(0xFE, std::string(65000, 'c')) + Segment(0xE2, std::string(600, 'i')) +
                        ExifApp1(),
                    ExifReadResult::NoExif},
        FailureCase{"ByteBetweenSegments", "\xFF\xD8" + JfifApp0() + "x" + ExifApp1(), ExifReadResult::NoExif},
        FailureCase{"SegmentLengthBelowTwo", "\xFF\xD8" + std::string("\xFF\xE0\0\x01", 4) + ExifApp1(),
                    ExifReadResult::NoExif},
        FailureCase{"App1WithoutExifName", std::string("\xFF\xD8\xFF\xE1\0\x10http://ns.adobe", 20),
                    ExifReadResult::NoExif},
        FailureCase{"App1LengthBelowEight", ExifBuilder().SetApp1Length(7).BuildJpeg(), ExifReadResult::NoExif}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

struct LeadingSegmentsCase {
    const char* name;
    std::string before;  // what stands between the start-of-image marker and the EXIF block

    friend void PrintTo(const LeadingSegmentsCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ExifReaderAfterOtherSegments : public ::testing::TestWithParam<std::tuple<LeadingSegmentsCase, ByteOrder>> {};

// Phones, editors and converters write a JFIF header and other segments first: the EXIF block
// after them gives exactly the lines and entries it gives at the very start.
TEST_P(ExifReaderAfterOtherSegments, GiveTheSameLinesAsABlockAtTheStart) {
    const auto& [segments, order] = GetParam();
    const std::string app1 = ExifApp1(order);
    const std::string jpeg = "\xFF\xD8" + segments.before + app1 + "\xFF\xD9";
    TemporaryFolder folder;
    CExifReader first;
    ASSERT_TRUE(first.ProcessFile(folder.WriteFile("first.jpg", "\xFF\xD8" + app1 + "\xFF\xD9").string()));
    const std::size_t entryCount = first.GetEntries().size();

    CExifReader reader;
    const std::string path = folder.WriteFile(kPhotoName, jpeg).string();
    ASSERT_TRUE(reader.ProcessFile(path));
    EXPECT_EQ(reader.GetResult(), ExifReadResult::Read);
    Lines expected = first.GetLines();
    expected.front() = FileLine(kPhotoName);
    EXPECT_EQ(reader.GetLines(), expected);
    EXPECT_EQ(reader.GetTiffFilePosition(), 2 + segments.before.size() + 10);

    ASSERT_TRUE(reader.ReadEntries(path));
    EXPECT_EQ(reader.GetEntries().size(), entryCount);
    ASSERT_TRUE(reader.ProcessBytes(kPhotoName, jpeg));
    EXPECT_EQ(reader.GetLines(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Segments, ExifReaderAfterOtherSegments,
    ::testing::Combine(
        ::testing::Values(
            LeadingSegmentsCase{"Jfif", JfifApp0()},
            LeadingSegmentsCase{"JfifProfileCommentAndTables",
                                JfifApp0() + Segment(0xE2, "ICC_PROFILE" + std::string(3000, 'p')) +
                                    Segment(0xFE, "made by hand") + Segment(0xDB, std::string(65, '\1')) +
                                    Segment(0xC4, std::string(30, '\2'))},
            LeadingSegmentsCase{"XmpApp1", Segment(0xE1, "http://ns.adobe.com/xap/1.0/" + std::string(200, 'x'))},
            LeadingSegmentsCase{"FillBytesAndARestartMarker", JfifApp0() + "\xFF\xFF\xFF\xD0"},
            // The EXIF block's head straddles the end of the first read, or lies past it.
            LeadingSegmentsCase{"HeadAcrossTheFirstRead", Segment(0xE2, std::string(4096 - 2 - 4 - 4, 'p'))},
            LeadingSegmentsCase{"BeyondTheFirstRead", JfifApp0() + Segment(0xE2, std::string(20000, 'p'))},
            LeadingSegmentsCase{"StartingJustWithin64KiB",
                                Segment(0xFE, std::string(65000, 'c')) + Segment(0xE2, std::string(520, 'i'))}),
        ::testing::Values(ByteOrder::Intel, ByteOrder::Motorola)),
    [](const ::testing::TestParamInfo<std::tuple<LeadingSegmentsCase, ByteOrder>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == ByteOrder::Intel ? "Intel" : "Motorola");
    });

TEST(ExifReader, MissingFileAndFolderCannotBeOpened) {
    TemporaryFolder folder;
    CExifReader reader;
    EXPECT_FALSE(reader.ProcessFile((folder.Path() / "missing.jpg").string()));
    EXPECT_EQ(reader.GetResult(), ExifReadResult::CannotOpen);
    EXPECT_FALSE(reader.ProcessFile(folder.Path().string()));
    EXPECT_EQ(reader.GetResult(), ExifReadResult::CannotOpen);
    // A path below a regular file cannot be opened either, whoever runs the test.
    const auto file = folder.WriteFile("plain.txt", "text");
    EXPECT_FALSE(reader.ProcessFile((file / "photo.jpg").string()));
    EXPECT_TRUE(reader.GetLines().empty());
}

// A named pipe that nobody writes to is not a photo: it must read as an empty file at once, not
// hold the reader (and the window or walk that called it) waiting for a writer.
TEST(ExifReader, PipeWithoutWriterReadsAsEmptyWithoutWaiting) {
    TemporaryFolder folder;
    const std::string pipe = (folder.Path() / kPhotoName).string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    CExifReader reader;
    std::future<bool> read = std::async(std::launch::async, [&] { return reader.ProcessFile(pipe); });
    if (read.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "the reader waited for a writer of the pipe";
        // Become the writer it waits for, so the read ends and the test can finish.
        const int writer = open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
        if (writer >= 0)
            close(writer);
    }
    EXPECT_FALSE(read.get());
    EXPECT_TRUE(reader.GetLines().empty());
    EXPECT_EQ(reader.GetResult(), ExifReadResult::NotJpeg);
}

TEST(ExifReader, DateTimeLineFollowsTheFileLine) {
    EXPECT_EQ(LinesOfFile(ExifJpeg()), (Lines{FileLine(kPhotoName), kDateTimeLine}));
    // Callers find the date after the line's second tab.
    EXPECT_EQ(kDateTimeLine.substr(kDateTimeLine.find('\t', kDateTimeLine.find('\t') + 1) + 1, 10), "2004:07:12");
}

TEST(ExifReader, TiffMagicOtherThan42GivesOnlyTheFileLine) {
    ExifBuilder builder;
    builder.AddAscii(Ifd::Ifd0, 0x0132, "2004:07:12 21:00:00").SetMagic(43);
    EXPECT_EQ(LinesOf(builder), Lines{FileLine(kPhotoName)});
}

TEST(ExifReader, FileLineNamesTheFileOrTheWholePathWithoutSeparator) {
    const std::string jpeg = ExifJpeg();
    CExifReader reader;
    ASSERT_TRUE(reader.ProcessBytes("/media/card/DCIM/100CANON/IMG_0001.JPG", jpeg));
    EXPECT_EQ(reader.GetResult(), ExifReadResult::Read);
    EXPECT_EQ(reader.GetLines().front(), FileLine("IMG_0001.JPG"));
    ASSERT_TRUE(reader.ProcessBytes("IMG_0002.JPG", jpeg));
    EXPECT_EQ(reader.GetLines().front(), FileLine("IMG_0002.JPG"));
    // A name that is not UTF-8 is shown decoded, like any text from the card.
    ASSERT_TRUE(reader.ProcessBytes("/tmp/\x83L\x83\x84\x83m\x83\x93.JPG", jpeg));
    EXPECT_EQ(reader.GetLines().front(), FileLine("キヤノン.JPG"));
}

TEST(ExifReader, ExifSubIfdFollowsItsPointerAndIfd1FollowsIfd0) {
    // The pointer sits between two IFD0 entries; its offset is known once the layout is fixed.
    const auto build = [](std::uint32_t exifOffset) {
        ExifBuilder builder;
        builder.AddAscii(Ifd::Ifd0, 0x010F, "Maker")
            .AddLong(Ifd::Ifd0, 0x8769, exifOffset)
            .AddAscii(Ifd::Ifd0, 0x0132, "2004:07:12 21:00:00")
            .AddAscii(Ifd::Exif, 0x9003, "2004:07:10 09:30:00")
            .AddShort(Ifd::Exif, 0x9207, 6)
            .AddShort(Ifd::Ifd1, 0x0103, 6);
        return builder;
    };
    const ExifBuilder builder = build(build(0).IfdOffset(Ifd::Exif));
    EXPECT_EQ(LinesOf(builder),
              (Lines{FileLine(kPhotoName), "画像機器メーカー名：\t\tMaker",
                     "Exif IFDへのポインタ：\t\t" + std::to_string(builder.IfdOffset(Ifd::Exif)),
                     "原画像生成日時：\t\t2004:07:10 09:30:00", kMetering + "\t0x06 \t部分測光（Partial）",
                     kDateTimeLine, "圧縮の種類：\t\t6"}));
}

TEST(ExifReader, NextIfdOffsetZeroMeansNoIfd1) {
    ExifBuilder builder;
    builder.AddAscii(Ifd::Ifd0, 0x0132, "2004:07:12 21:00:00").AddShort(Ifd::Ifd1, 0x0103, 6);
    builder.SetNextIfdOffset(Ifd::Ifd0, 0);
    EXPECT_EQ(EntryLinesOf(builder), Lines{kDateTimeLine});
}

// IFD1 is the last IFD walked: a further IFD linked after it gives no lines, while an EXIF pointer
// inside it is followed like one in IFD0. The further IFD hides in the data of an SSHORT array
// (whose own line shows it as numbers), so the test can point at it.
TEST(ExifReader, Ifd1FollowsAnExifPointerButNotItsNextIfd) {
    const ExifBuilder bytes;
    const std::string hiddenIfd = bytes.Short(1) + bytes.Short(0x0112) + bytes.Short(3) + bytes.Long(1) + bytes.Short(3) +
                                  bytes.Short(0) + bytes.Long(0);
    // The layout does not depend on the link's value, so a first build tells where the hidden IFD lies.
    const auto build = [&hiddenIfd](bool pointerInIfd1, std::uint32_t hiddenOffset) {
        ExifBuilder builder;
        builder.AddAscii(Ifd::Ifd0, 0x0132, "2004:07:12 21:00:00")
            .AddShort(Ifd::Ifd1, 0x0103, 6)
            .AddRaw(Ifd::Ifd1, 0x9214, kTypeSignedShort, static_cast<std::uint32_t>(hiddenIfd.size() / 2), hiddenIfd);
        if (pointerInIfd1)
            builder.AddLong(Ifd::Ifd1, 0x8769, hiddenOffset);
        else
            builder.SetNextIfdOffset(Ifd::Ifd1, hiddenOffset);
        return builder;
    };
    const auto hiddenOffset = [&](bool pointerInIfd1) {
        return static_cast<std::uint32_t>(build(pointerInIfd1, 0).BuildTiff().find(hiddenIfd));
    };
    const Lines ifd1Lines{kDateTimeLine, "圧縮の種類：\t\t6", "被写体エリア：\t\t1 274 3 1 0 3 0 0 0"};

    EXPECT_EQ(EntryLinesOf(build(false, hiddenOffset(false))), ifd1Lines);

    Lines withPointer = ifd1Lines;
    withPointer.push_back("Exif IFDへのポインタ：\t\t" + std::to_string(hiddenOffset(true)));
    withPointer.push_back("画像方向：\t\t\t3");
    EXPECT_EQ(EntryLinesOf(build(true, hiddenOffset(true))), withPointer);
}

// A code outside its table renders as the empty text; the entry keeps its line with an empty value.
TEST(ExifReader, CodeOutsideItsTableKeepsItsLineWithAnEmptyValue) {
    ExifBuilder builder;
    builder.AddShort(Ifd::Exif, 0x8822, 9)
        .AddShort(Ifd::Exif, 0x9208, 5)
        .AddRaw(Ifd::Exif, 0xA300, kTypeUndefined, 1, "\x02")
        .AddShort(Ifd::Exif, 0xA402, 3);
    EXPECT_EQ(EntryLinesOf(builder),
              (Lines{"Exif IFDへのポインタ：\t\t" + std::to_string(builder.IfdOffset(Ifd::Exif)), "露出プログラム：\t\t",
                     "光源：\t\t\t", "ファイルソース：\t\t", "露光モード：\t\t"}));
}

// The same data in both byte orders: every kind of entry the reader treats differently.
ExifBuilder RichBlock(ByteOrder order) {
    ExifBuilder builder(order);
    builder.AddLong(Ifd::Ifd0, 0x0100, 640)
        .AddShort(Ifd::Ifd0, 0x0112, 6)
        .AddRational(Ifd::Ifd0, 0x011A, 72, 1)
        .AddAscii(Ifd::Ifd0, 0x010F, "Vivudivova")
        .AddAscii(Ifd::Ifd0, 0x0132, "2004:07:12 21:00:00")
        .AddRaw(Ifd::Ifd0, 0x0102, kTypeShort, 3, builder.Short(8) + builder.Short(8) + builder.Short(8))
        .AddRaw(Ifd::Ifd0, 0x0212, kTypeShort, 2, builder.Short(2) + builder.Short(1))  // two SHORTs in the field
        .AddRaw(Ifd::Ifd0, 0x013E, kTypeRational, 2,
                builder.Long(313) + builder.Long(1000) + builder.Long(329) + builder.Long(1000))
        .AddRaw(Ifd::Exif, 0x9000, kTypeUndefined, 4, "0220")
        .AddRaw(Ifd::Exif, 0x9101, kTypeUndefined, 4, std::string("\x01\x02\x03\x00", 4))
        .AddRational(Ifd::Exif, 0x829A, 10, 600)
        .AddRaw(Ifd::Exif, 0x9207, kTypeShort, 1, builder.Short(5) + builder.Short(0xBEEF))  // padding not zero
        .AddRational(Ifd::Exif, 0x829D, 28, 10)
        .AddSignedRational(Ifd::Exif, 0x9204, -1, 3)
        .AddSignedRational(Ifd::Exif, 0x9201, 6965784, 1000000)
        .AddShort(Ifd::Exif, 0x9209, 0x19)
        .AddShort(Ifd::Exif, 0xA001, 1)
        .AddRaw(Ifd::Exif, 0xA300, kTypeUndefined, 1, "\x03")
        .AddShort(Ifd::Exif, 0xA405, 35)
        .AddRational(Ifd::Exif, 0xA404, 3, 2)
        .AddRational(Ifd::Exif, 0xA20E, 3000, 1)  // a fraction without a rule of its own
        .AddRaw(Ifd::Exif, 0x9214, kTypeSignedShort, 5,
                builder.Short(1) + builder.Short(2) + builder.Short(3) + builder.Short(4) + builder.Short(0xFFFB))
        .AddRaw(Ifd::Exif, 0x927C, kTypeUndefined, 9, std::string("Maker\0not", 9))
        .AddLong(Ifd::Ifd1, 0x0201, 4000);
    return builder;
}

TEST(ExifReader, RendersEveryKindOfEntry) {
    const ExifBuilder builder = RichBlock(ByteOrder::Intel);
    EXPECT_EQ(EntryLinesOf(builder),
              (Lines{"画像の幅：\t\t\t640",
                     "画像方向：\t\t\t6",
                     "画像幅の解像度：\t\t72.00",
                     "画像機器メーカー名：\t\tVivudivova",
                     kDateTimeLine,
                     "画像のビット深度：\t\t8 8 8",
                     "YCC(Cの間引き率)：\t\t2 1",
                     "参照白色点の色度座標値：\t\t0.31 0.33",
                     "Exif IFDへのポインタ：\t\t" + std::to_string(builder.IfdOffset(Ifd::Exif)),
                     "Exif バージョン：\t\t0220",
                     "コンポーネント設定：\t0x01020300　:　YCbCr",
                     "露出時間：\t\t\t1/60 sec",
                     "測光方式：\t\t0x05 \t分割測光（Pattern）",
                     "F ナンバー：\t\t2.80",
                     "露光補正値：\t\t-0.33 APEX",
                     "シャッタースピード：\t 7 \t1/125sec",
                     "フラッシュ：\tbit 0   \t1   \tストロボ発光",
                     "色空間情報:\t0x0001 \tsRGB",
                     "ファイルソース：\t0x03 \tデジタルカメラ",
                     "35mm換算焦点距離：\t\t35.000000 mm",
                     "デジタル・ズーム比：\t\t1.500000",
                     "焦点面の幅の解像度：\t\t3000.00",
                     "被写体エリア：\t\t1 2 3 4 -5",
                     "メーカーノート：\t\tMaker",
                     "JPEGのSOIへのオフセット：\t\t4000"}));
}

TEST(ExifReader, BothByteOrdersGiveTheSameLines) {
    const Lines intel = LinesOf(RichBlock(ByteOrder::Intel));
    const Lines motorola = LinesOf(RichBlock(ByteOrder::Motorola));
    ASSERT_EQ(intel.size(), 26u);
    // The pointer's value is an offset, which is the same in both layouts.
    EXPECT_EQ(intel, motorola);
}

TEST(ExifReader, SecondFileLeavesNoneOfTheFirstFilesLines) {
    TemporaryFolder folder;
    CExifReader reader;
    ASSERT_TRUE(reader.ProcessFile(folder.WriteFile("a.jpg", RichBlock(ByteOrder::Intel).BuildJpeg()).string()));
    ASSERT_TRUE(reader.ProcessFile(folder.WriteFile("b.jpg", ExifJpeg()).string()));
    EXPECT_EQ(reader.GetLines(), (Lines{FileLine("b.jpg"), kDateTimeLine}));
}

TEST(ExifReader, ProcessBytesReadsLikeProcessFile) {
    const std::string jpeg = RichBlock(ByteOrder::Motorola).BuildJpeg();
    CExifReader reader;
    ASSERT_TRUE(reader.ProcessBytes(std::string("/x/") + kPhotoName, jpeg));
    EXPECT_EQ(reader.GetLines(), LinesOfFile(jpeg));
}

TEST(ExifReader, TypesWithoutValueTextKeepLabelAndTab) {
    ExifBuilder builder;
    builder.AddField(Ifd::Ifd0, 0x0100, 11, 1, 5)  // FLOAT is not a type the reader shows
        .AddField(Ifd::Ifd0, 0x0101, 0, 1, 5)
        .AddLong(Ifd::Ifd0, 0xC000, 7);  // a tag without a label
    EXPECT_EQ(EntryLinesOf(builder), (Lines{"画像の幅：\t\t", "画像の高さ：\t", "\t\t7"}));
}

TEST(ExifReader, ShortAsciiTextIsReadFromTheValueField) {
    ExifBuilder builder;
    builder.AddAscii(Ifd::Exif, 0x9290, "50")
        .AddAscii(Ifd::Exif, 0x9291, "123")  // packed, this is above 65536 yet it is text, not an offset
        .AddAscii(Ifd::Exif, 0x9292, "7")
        .AddRaw(Ifd::Exif, 0xA004, kTypeAscii, 4, "ABCD");  // no terminating zero inside the field
    EXPECT_EQ(EntryLinesOf(builder),
              (Lines{"Exif IFDへのポインタ：\t\t26", "DateTimeサブセック：\t\t50", "TimeOriginalサブセック：\t\t123",
                     "TimeDigitizedサブセック：\t\t7", "関連音声ファイル：\t\tABCD"}));
}

TEST(ExifReader, TextThatIsNotUtf8IsDecodedAsCp932) {
    ExifBuilder builder;
    builder.AddAscii(Ifd::Ifd0, 0x010F, "\x83L\x83\x84\x83m\x83\x93")  // キヤノン in CP932
        .AddAscii(Ifd::Ifd0, 0x0110, "\xFF\xFE model")                 // not CP932 either
        .AddAscii(Ifd::Ifd0, 0x0131, "ソフト 1.0");                     // already UTF-8
    const Lines lines = EntryLinesOf(builder);
    EXPECT_EQ(lines, (Lines{"画像機器メーカー名：\t\tキヤノン", "画像機器モデル名：\t\t\xEF\xBF\xBD\xEF\xBF\xBD model",
                            "使用ソフトウェア名：\t\tソフト 1.0"}));
    for (const std::string& line : lines)
        EXPECT_TRUE(exif::IsValidUtf8(line)) << line;
}

// Texts from the file keep to their line: a newline in a maker note or a mistyped entry must not
// start a line of its own, nor a tab open a column.
TEST(ExifReader, ControlCharactersInTextsAreShownAsSpaces) {
    ExifBuilder builder;
    builder.AddAscii(Ifd::Ifd0, exif::kTagMake, "Canon\n")
        .AddAscii(Ifd::Ifd0, exif::kTagModel, "EOS\t5D\r\nMark II")
        .AddRaw(Ifd::Exif, 0x927C, kTypeUndefined, 8, std::string("\x01\x04\x03Note\0", 8))
        .AddRaw(Ifd::Exif, exif::kTagExifVersion, kTypeUndefined, 4, "02\n0");
    CExifReader reader;
    TemporaryFolder folder;
    ASSERT_TRUE(reader.ProcessFile(folder.WriteFile(kPhotoName, builder.BuildJpeg()).string()));
    const Lines lines(reader.GetLines().begin() + 1, reader.GetLines().end());
    EXPECT_EQ(lines, (Lines{"画像機器メーカー名：\t\tCanon ", "画像機器モデル名：\t\tEOS 5D  Mark II",
                            "Exif IFDへのポインタ：\t\t" + std::to_string(builder.IfdOffset(Ifd::Exif)),
                            "メーカーノート：\t\t   Note", "Exif バージョン：\t\t02 0"}));
    // Callers that take the text as a value get it as the line shows it.
    EXPECT_EQ(exif::ModelText(reader.GetEntries()), "EOS 5D  Mark II");
}

}  // namespace
}  // namespace snapkeep::testing
