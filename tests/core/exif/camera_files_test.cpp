#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/exif/exif_reader.h"
#include "core/exif/exif_text.h"
#include "support/temporary_folder.h"

namespace snapkeep::testing {
namespace {

// IFD0 DateTime of camera files, as stored: some with the EXIF block first, some after a JFIF header.
const std::map<std::string, std::string> kDateTimes = {
    {"22-canon_tags.jpg", "2007:11:29 16:16:21"},       {"30-type_error.jpg", "2013:07:07 17:20:59"},
    {"36-memory_error.jpg", "2002:04:21 00:30:33"},     {"45-gps_ifd.jpg", "2012:06:23 08:24:05"},
    {"87_OSError.jpg", "2005:12:14 14:39:47"},          {"DSCN0010.jpg", "2008:11:01 21:15:07"},
    {"canon-ixus.jpg", "2001:06:09 15:17:32"},          {"canon_hdr_YES.jpg", "2015:02:26 04:20:24"},
    {"corrupted.jpg", "2015:09:08 11:02:17"},           {"fujifilm-dx10.jpg", "2001:04:12 20:33:14"},
    {"fujifilm-finepix40i.jpg", "2000:08:04 18:22:57"}, {"iphone_hdr_NO.jpg", "2015:04:10 20:12:23"},
    {"jolla.jpg", "2014:09:21 16:00:56"},               {"olympus-c960.jpg", "2000:11:08 20:14:38"},
    {"sanyo-vpcg250.jpg", "1998:01:01 00:00:00"},       {"sony-d700.jpg", "1998:12:01 14:22:36"},
    {"Canon_40D.jpg", "2008:07:31 10:38:11"},           {"Nikon_D70.jpg", "2008:07:31 10:03:44"},
    {"Pentax_K10D.jpg", "2008:07:31 15:56:49"},         {"Olympus_C8080WZ.jpg", "2008:07:31 13:03:47"},
};

// Camera files with an EXIF block but no IFD0 DateTime.
const char* const kWithoutDateTime[] = {"HMD_Nokia_8.3_5G.jpg", "kodak-dc210.jpg", "kodak-dc240.jpg",
                                        "ricoh-rdc5300.jpg", "Reconyx_HC500_Hyperfire.jpg"};

// Whether an EXIF APP1 head (marker, two length bytes, "Exif\0\0") occurs in the first 64 KiB:
// a plain byte search, independent of the reader's walk over the segments.
bool HasExifBlock(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(65536, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    for (std::size_t at = head.find("\xFF\xE1"); at != std::string::npos; at = head.find("\xFF\xE1", at + 1))
        if (head.compare(at + 4, 6, std::string("Exif\0\0", 6)) == 0)
            return true;
    return false;
}

std::string DateTimeLineOf(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (line.rfind("画像の撮影日時：\t", 0) == 0)
            return line;
    return {};
}

TEST(CameraFiles, ReadWithoutFaultAndGiveTheirDateTime) {
    const std::filesystem::path folder = CameraJpegFolder();
    if (folder.empty())
        GTEST_SKIP() << "no camera JPEGs beside the checkout";
    CExifReader reader;  // one reader for all, as the organize flow uses it
    int read = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        const std::string extension = item.path().extension().string();
        if (extension != ".jpg" && extension != ".jpeg")
            continue;
        SCOPED_TRACE(name);
        const bool hasExif = HasExifBlock(item.path());
        ASSERT_EQ(reader.ProcessFile(item.path().string()), hasExif);
        const std::vector<std::string>& lines = reader.GetLines();
        if (!hasExif) {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(reader.GetResult(), ExifReadResult::NoExif);
            continue;
        }
        ++read;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "画像ファイル：             \t\t" + name);
        for (const std::string& line : lines) {
            EXPECT_TRUE(exif::IsValidUtf8(line));
            // Tabs separate the columns; no other control character comes from the file.
            EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char character) {
                return character != '\t' && (static_cast<unsigned char>(character) < 0x20 || character == 0x7F);
            })) << line;
        }
        const auto date = kDateTimes.find(name);
        if (date != kDateTimes.end()) {
            EXPECT_EQ(DateTimeLineOf(lines), "画像の撮影日時：\t\t" + date->second);
        }
        if (std::find(std::begin(kWithoutDateTime), std::end(kWithoutDateTime), name) != std::end(kWithoutDateTime)) {
            EXPECT_EQ(DateTimeLineOf(lines), "");
        }
    }
    // All but the four files without any EXIF block, 41 of them with a JFIF header first.
    EXPECT_EQ(read, 64);
}

TEST(CameraFiles, MakeAndExifSubIfdAreReadInBothByteOrders) {
    const std::filesystem::path folder = CameraJpegFolder();
    if (folder.empty())
        GTEST_SKIP() << "no camera JPEGs beside the checkout";
    struct Expected {
        const char* file;
        const char* make;
        const char* original;
    };
    // One little-endian and one big-endian file: maker text and the sub-IFD's DateTimeOriginal.
    for (const Expected& expected : {Expected{"canon-ixus.jpg", "Canon", "2001:06:09 15:17:32"},
                                     Expected{"sony-d700.jpg", "SONY", "1998:12:01 14:22:36"}}) {
        SCOPED_TRACE(expected.file);
        CExifReader reader;
        ASSERT_TRUE(reader.ProcessFile((folder / expected.file).string()));
        const std::vector<std::string>& lines = reader.GetLines();
        const auto pointer = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("Exif IFDへのポインタ：", 0) == 0;
        });
        ASSERT_NE(pointer, lines.end());
        EXPECT_NE(std::find(lines.begin(), pointer, std::string("画像機器メーカー名：\t\t") + expected.make), pointer);
        EXPECT_NE(std::find(pointer, lines.end(), std::string("原画像生成日時：\t\t") + expected.original), lines.end());
    }
}

// Lines of real files that once showed garbage or nothing: arrays stored outside their entry,
// single SHORTs with padding that is not zero (NIKON D70s), a maker note with a newline, and texts
// of coded values.
TEST(CameraFiles, ShowArraysAsNumbersAndTextsOnTheirLine) {
    const std::filesystem::path folder = CameraJpegFolder();
    if (folder.empty())
        GTEST_SKIP() << "no camera JPEGs beside the checkout";
    struct Expected {
        const char* file;
        const char* line;
    };
    const Expected expectations[] = {
        {"87_OSError.jpg", "参照白色点の色度座標値：\t\t0.31 0.33"},
        {"87_OSError.jpg", "色変換マトリクス係数：\t\t0.30 0.59 0.11"},
        {"87_OSError.jpg", "測光方式：\t\t0x05 \t分割測光（Pattern）"},
        {"87_OSError.jpg", "フラッシュ：\tbit 0   \t0   \tストロボ発光せず"},
        {"iphone_hdr_NO.jpg", "被写体エリア：\t\t1754 1356 612 607"},
        {"iphone_hdr_NO.jpg", "撮影シーン・タイプ：\t0x00 \tスタンダード*2.2"},
        {"kodak-dc210.jpg", "画像のビット深度：\t\t8 8 8"},  // little-endian
        {"sony-d700.jpg", "画像のビット深度：\t\t8 8 8"},    // big-endian
        {"sony-d700.jpg", "露出プログラム：\t0x03 \t絞り優先"},
        {"canon-ixus.jpg", "メーカーノート：\t\t "},
    };
    CExifReader reader;
    for (const Expected& expected : expectations) {
        SCOPED_TRACE(expected.file);
        ASSERT_TRUE(reader.ProcessFile((folder / expected.file).string()));
        const std::vector<std::string>& lines = reader.GetLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected.line), lines.end()) << expected.line;
    }
}

}  // namespace
}  // namespace snapkeep::testing
