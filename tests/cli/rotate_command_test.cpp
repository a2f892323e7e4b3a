#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_command_fixture.h"
#include "support/jpeg_fixture.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;

class CliRotate : public CliCommandTest {
protected:
    CliRotate() : CliCommandTest("rotate") {}

    std::string Photo(const std::string& name) const {
        return m_photos.WriteFile(name, EncodeExifFirstJpeg(PhotoLikePicture(64, 48))).string();
    }
};

TEST_F(CliRotate, KeepWritesTheTurnedCopyBesideThePhoto) {
    const std::string photo = Photo("IMG_0001.JPG");
    const std::string original = ReadWholeFile(photo);
    const ProcessResult result = Run({"90", "--keep", photo});
    EXPECT_EQ(result.status, 0) << result.err;
    const fs::path copy = m_photos.Path() / "IMG_0001r.jpg";
    EXPECT_EQ(result.out, copy.string() + "\n");
    EXPECT_EQ(ReadWholeFile(photo), original);
    const std::string turned = ReadWholeFile(copy);
    EXPECT_EQ(DecodeJpeg(turned).width, 48);
    EXPECT_EQ(DecodeJpeg(turned).height, 64);
    // The EXIF block stays first and unchanged.
    const std::size_t exifSize = 2 + ((static_cast<unsigned char>(original[4]) << 8) | static_cast<unsigned char>(original[5]));
    EXPECT_TRUE(turned.compare(0, 2 + exifSize, original, 0, 2 + exifSize) == 0);
}

TEST_F(CliRotate, EveryOperationWithoutKeepTurnsThePhotoInPlace) {
    const std::vector<std::pair<std::string, int>> operations = {
        {"90", 48}, {"270", 48}, {"180", 64}, {"vflip", 64}, {"hflip", 64}, {"transpose", 48}, {"transverse", 48}};
    for (const auto& [operation, width] : operations) {
        const std::string photo = Photo("a.jpg");
        const std::string original = ReadWholeFile(photo);
        const ProcessResult result = Run({operation, photo});
        EXPECT_EQ(result.status, 0) << operation << ": " << result.err;
        EXPECT_NE(ReadWholeFile(photo), original) << operation;
        EXPECT_EQ(DecodeJpeg(ReadWholeFile(photo)).width, width) << operation;
        EXPECT_FALSE(fs::exists(m_photos.Path() / "ar.jpg")) << operation;
    }
}

TEST_F(CliRotate, InPlaceNeverTouchesTheUsersFileNamedLikeTheTemporary) {
    const std::string photo = Photo("a.jpg");
    const fs::path users = m_photos.WriteFile("ar.jpg", "the user's own picture");
    ASSERT_EQ(Run({"180", photo}).status, 0);
    EXPECT_EQ(ReadWholeFile(users), "the user's own picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_photos.Path()), fs::directory_iterator()), 2);
}

TEST_F(CliRotate, FailuresLeavePhotosAndTheOthersAreStillDone) {
    const std::string text = m_photos.WriteFile("notes.jpg", "not a photo").string();
    const std::string bare = Photo("noextension");
    const std::string missing = (m_photos.Path() / "missing.jpg").string();
    const std::string good = Photo("good.jpg");
    const std::string goodBefore = ReadWholeFile(good);
    const ProcessResult result = Run({"270", missing, text, bare, good});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(missing + ": no such file"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(text + ": not a JPEG file, or damaged"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(bare + ": the file name has no extension"), std::string::npos) << result.err;
    EXPECT_EQ(ReadWholeFile(text), "not a photo");
    EXPECT_NE(ReadWholeFile(good), goodBefore);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_photos.Path()), fs::directory_iterator()), 3);
}

TEST_F(CliRotate, UnwritableCopyIsReported) {
    const std::string photo = Photo("a.jpg");
    fs::create_directory(m_photos.Path() / "ar.jpg");  // a folder where the copy should go
    const ProcessResult result = Run({"90", "--keep", photo});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(photo + ": cannot write " + (m_photos.Path() / "ar.jpg").string() +
                              ": is a folder, not a file"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(fs::is_directory(m_photos.Path() / "ar.jpg"));
}

TEST_F(CliRotate, BadArgumentsAreUsageErrors) {
    const std::string photo = Photo("a.jpg");
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"45", photo}, {"90"}, {}, {"90", "--force", photo}}) {
        const ProcessResult result = Run(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("usage: snapkeep-cli rotate"), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace snapkeep::testing
