/*
 * Checks three name tests, IsPhotoExtension, IsCameraPhotoName and PassesPhotoFolderTest, against
 * one table in which every row gives the expected answer of all three. The rows show where the
 * three tests part: "IMG.Jpg" passes only the extension test, while "x.jpgz" and "MJPGclip.avi"
 * fail it but pass the other two. Two further tests use whole paths to pin which part of a path
 * the extension test and the folder test look at.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/photos/photo_names.h"

namespace snapkeep {
namespace {

// One row holds the name and the answer each of the three tests must give for it.
struct PhotoNameCase {
    std::string name;
    bool extension;    // IsPhotoExtension
    bool cameraPhoto;  // IsCameraPhotoName
    bool folderTest;   // PassesPhotoFolderTest
};

class PhotoNameTests : public ::testing::TestWithParam<PhotoNameCase> {};

TEST_P(PhotoNameTests, EachTestCountsItsOwnWay) {
    const PhotoNameCase& photo = GetParam();
    // Streaming the name after each check makes a failure show which row broke.
    EXPECT_EQ(IsPhotoExtension(photo.name), photo.extension) << photo.name;
    EXPECT_EQ(IsCameraPhotoName(photo.name), photo.cameraPhoto) << photo.name;
    EXPECT_EQ(PassesPhotoFolderTest(photo.name), photo.folderTest) << photo.name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, PhotoNameTests,
    ::testing::Values(PhotoNameCase{"IMG.jpg", true, true, true},
                      PhotoNameCase{"IMG.Jpg", true, false, false},
                      PhotoNameCase{"clip.MOV", false, false, false},
                      PhotoNameCase{"scan.tif", true, false, false},
                      PhotoNameCase{"anim.mpg", true, true, false},
                      PhotoNameCase{"DSC00001.JPG", true, true, true},
                      PhotoNameCase{"photo.JPEG", false, false, false},
                      PhotoNameCase{"x.jpgz", false, true, true},
                      PhotoNameCase{"card.GIF", true, true, true},
                      PhotoNameCase{"shot.raw", true, false, false},
                      PhotoNameCase{"shot.RaW", true, false, false},
                      PhotoNameCase{"README", false, false, false},
                      PhotoNameCase{"", false, false, false},
                      PhotoNameCase{".jpg", true, true, true},
                      PhotoNameCase{"写真.jpg", true, true, true},
                      PhotoNameCase{"写真.ｊｐｇ", false, false, false},
                      PhotoNameCase{"MJPGclip.avi", false, true, true},
                      PhotoNameCase{"notes.txt", false, false, false}));

// A dot in a folder name gives no extension by itself, and a ".bak" after ".jpg" hides it.
TEST(IsPhotoExtension, LooksOnlyAfterTheLastDotOfTheWholePath) {
    EXPECT_FALSE(IsPhotoExtension("/photos/album.jpg/notes"));
    EXPECT_FALSE(IsPhotoExtension("/photos.jpg/IMG_0001"));
    EXPECT_TRUE(IsPhotoExtension("/photos.d/IMG_0001.jpg"));
    EXPECT_FALSE(IsPhotoExtension("/photos/IMG_0001.jpg.bak"));
}

// A folder named with the word passes even when the file itself is a ".txt".
TEST(PassesPhotoFolderTest, CountsAFolderNameHoldingThePhotoWord) {
    EXPECT_TRUE(PassesPhotoFolderTest("/media/card/DCIM/100_JPG/readme.txt"));
    EXPECT_FALSE(PassesPhotoFolderTest("/media/card/DCIM/100ABCDE/clip.mpg"));
}

}  // namespace
}  // namespace snapkeep
