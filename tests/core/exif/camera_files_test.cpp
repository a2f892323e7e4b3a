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

// IFD0 DateTime of the camera files whose first segment is the EXIF block, as stored.
const std::map<std::string, std::string> kDateTimes = {
    {"22-canon_tags.jpg", "2007:11:29 16:16:21"},       {"30-type_error.jpg", "2013:07:07 17:20:59"},
    {"36-memory_error.jpg", "2002:04:21 00:30:33"},     {"45-gps_ifd.jpg", "2012:06:23 08:24:05"},
    {"87_OSError.jpg", "2005:12:14 14:39:47"},          {"DSCN0010.jpg", "2008:11:01 21:15:07"},
    {"canon-ixus.jpg", "2001:06:09 15:17:32"},          {"canon_hdr_YES.jpg", "2015:02:26 04:20:24"},
    {"corrupted.jpg", "2015:09:08 11:02:17"},           {"fujifilm-dx10.jpg", "2001:04:12 20:33:14"},
    {"fujifilm-finepix40i.jpg", "2000:08:04 18:22:57"}, {"iphone_hdr_NO.jpg", "2015:04:10 20:12:23"},
    {"jolla.jpg", "2014:09:21 16:00:56"},               {"olympus-c960.jpg", "2000:11:08 20:14:38"},
    {"sanyo-vpcg250.jpg", "1998:01:01 00:00:00"},       {"sony-d700.jpg", "1998:12:01 14:22:36"},
};

// Camera files with the EXIF block first but no IFD0 DateTime.
const char* const kWithoutDateTime[] = {"HMD_Nokia_8.3_5G.jpg", "kodak-dc210.jpg", "kodak-dc240.jpg",
                                        "ricoh-rdc5300.jpg", "Reconyx_HC500_Hyperfire.jpg"};

bool StartsWithExifBlock(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char head[10] = {};
    in.read(head, sizeof head);
    return in.gcount() == sizeof head && std::string(head, 4) == "\xFF\xD8\xFF\xE1" && std::string(head + 6, 4) == "Exif";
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
        const bool exifFirst = StartsWithExifBlock(item.path());
        ASSERT_EQ(reader.ProcessFile(item.path().string()), exifFirst);
        const std::vector<std::string>& lines = reader.GetLines();
        if (!exifFirst) {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(reader.GetResult(), ExifReadResult::NoExif);
            continue;
        }
        ++read;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "画像ファイル：             \t\t" + name);
        for (const std::string& line : lines)
            EXPECT_TRUE(exif::IsValidUtf8(line));
        const auto date = kDateTimes.find(name);
        if (date != kDateTimes.end()) {
            EXPECT_EQ(DateTimeLineOf(lines), "画像の撮影日時：\t\t" + date->second);
        }
        if (std::find(std::begin(kWithoutDateTime), std::end(kWithoutDateTime), name) != std::end(kWithoutDateTime)) {
            EXPECT_EQ(DateTimeLineOf(lines), "");
        }
    }
    EXPECT_GT(read, 0);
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

}  // namespace
}  // namespace snapkeep::testing
