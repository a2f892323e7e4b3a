#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exif/exif_reader.h"
#include "support/exif_builder.h"
#include "support/run_process.h"
#include "support/temporary_folder.h"

namespace snapkeep::testing {
namespace {

std::string LinesAsText(const std::string& path) {
    CExifReader reader;
    EXPECT_TRUE(reader.ProcessFile(path));
    std::string text;
    for (const std::string& line : reader.GetLines())
        text += line + "\n";
    return text;
}

TEST(CliExif, PrintsEachFilesLinesWithABlankLineBetween) {
    TemporaryFolder folder;
    const std::string first =
        folder.WriteFile("a.jpg", ExifBuilder().AddAscii(Ifd::Ifd0, exif::kTagDateTime, "2004:07:12 21:00:00").BuildJpeg()).string();
    const std::string second = folder
                                   .WriteFile("b.jpg", ExifBuilder(ByteOrder::Motorola)
                                                           .AddAscii(Ifd::Ifd0, exif::kTagMake, "Vivudivova")
                                                           .AddShort(Ifd::Exif, exif::kTagMeteringMode, 2)
                                                           .BuildJpeg())
                                   .string();
    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH, "exif", first, second});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, LinesAsText(first) + "\n" + LinesAsText(second));
    EXPECT_NE(result.out.find("\n画像の撮影日時：\t\t2004:07:12 21:00:00\n"), std::string::npos);
    EXPECT_NE(result.out.find("\n測光方式：\t\t0x02 \t中央重点（CenterWeightedAverage）\n"), std::string::npos);
}

TEST(CliExif, ReportsFilesWithoutExifAndGoesOn) {
    TemporaryFolder folder;
    const std::string good = folder.WriteFile("good.jpg", ExifBuilder().AddShort(Ifd::Ifd0, exif::kTagOrientation, 1).BuildJpeg()).string();
    const std::string jfif = folder.WriteFile("jfif.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0\xFF\xD9", 22)).string();
    const std::string text = folder.WriteFile("notes.txt", "not a photo").string();
    const std::string missing = (folder.Path() / "missing.jpg").string();
    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH, "exif", missing, jfif, good, text});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, LinesAsText(good));
    EXPECT_NE(result.err.find(missing + ": no such file"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(jfif + ": no EXIF block before the image data"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(text + ": not a JPEG file"), std::string::npos) << result.err;
}

TEST(CliExif, ReadsTheExifBlockAfterAJfifHeader) {
    TemporaryFolder folder;
    const std::string app1 = ExifBuilder().AddAscii(Ifd::Ifd0, exif::kTagDateTime, "2004:07:12 21:00:00").BuildApp1();
    const std::string first = folder.WriteFile("first.jpg", "\xFF\xD8" + app1 + "\xFF\xD9").string();
    const std::string jfif = folder
                                 .WriteFile("IMG_0001.JPG", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20) +
                                                                app1 + "\xFF\xD9")
                                 .string();
    const ProcessResult result = RunProcess({SNAPKEEP_CLI_PATH, "exif", jfif});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, LinesAsText(jfif));
    EXPECT_EQ(result.out.substr(result.out.find('\n')), LinesAsText(first).substr(LinesAsText(first).find('\n')));
    EXPECT_NE(result.out.find("\n画像の撮影日時：\t\t2004:07:12 21:00:00\n"), std::string::npos);
}

TEST(CliExif, FolderAndMissingArgumentsFail) {
    TemporaryFolder folder;
    const ProcessResult onFolder = RunProcess({SNAPKEEP_CLI_PATH, "exif", folder.Path().string()});
    EXPECT_EQ(onFolder.status, 1);
    EXPECT_NE(onFolder.err.find("is a folder"), std::string::npos) << onFolder.err;

    const ProcessResult noFile = RunProcess({SNAPKEEP_CLI_PATH, "exif"});
    EXPECT_NE(noFile.status, 0);
    EXPECT_NE(noFile.err.find("usage: snapkeep-cli exif FILE..."), std::string::npos) << noFile.err;
}

}  // namespace
}  // namespace snapkeep::testing
