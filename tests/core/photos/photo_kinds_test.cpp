/*
 * Tests how names are classed into picture, raw, movie, sidecar or none under two rule sets.
 * Modern goes by the last extension in any letter case and gives the same kind in a camera folder
 * and in a folder tree. Classic keeps the old tests, IsCameraPhotoName in a camera folder and
 * IsPhotoExtension in a tree, and so differs between the two listings. PhotoFolderSearch is
 * checked on whole paths, and PhotoKindsOf turns a setting's text into a rule set.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/photos/photo_kinds.h"
#include "core/photos/photo_names.h"

namespace snapkeep {
namespace {

// Short aliases keep each table row on one line.
constexpr PhotoKind N = PhotoKind::None;
constexpr PhotoKind P = PhotoKind::Picture;
constexpr PhotoKind R = PhotoKind::Raw;
constexpr PhotoKind M = PhotoKind::Movie;
constexpr PhotoKind S = PhotoKind::Sidecar;

struct KindCase {
    std::string name;
    PhotoKind modern;         // in a camera folder and a folder tree alike
    PhotoKind classicCamera;  // PhotoListing::CameraFolder
    PhotoKind classicTree;    // PhotoListing::FolderTree
};

class PhotoKindTests : public ::testing::TestWithParam<KindCase> {};

// Modern is asked once with a bare name in a camera folder and once with a full path in a folder
// tree, and both answers must agree.
TEST_P(PhotoKindTests, ModernGoesByTheLastExtensionAndClassicByTheOldTests) {
    const KindCase& file = GetParam();
    EXPECT_EQ(KindOfFile(file.name, PhotoKinds::Modern, PhotoListing::CameraFolder), file.modern) << file.name;
    EXPECT_EQ(KindOfFile("/card/DCIM/100CANON/" + file.name, PhotoKinds::Modern, PhotoListing::FolderTree),
              file.modern)
        << file.name;
    EXPECT_EQ(KindOfFile(file.name, PhotoKinds::Classic, PhotoListing::CameraFolder), file.classicCamera) << file.name;
    EXPECT_EQ(KindOfFile(file.name, PhotoKinds::Classic, PhotoListing::FolderTree), file.classicTree) << file.name;
    // Classic is the old tests, unchanged.
    EXPECT_EQ(IsTakenFile(file.name, PhotoKinds::Classic, PhotoListing::CameraFolder), IsCameraPhotoName(file.name));
    EXPECT_EQ(IsTakenFile(file.name, PhotoKinds::Classic, PhotoListing::FolderTree), IsPhotoExtension(file.name));
}

// By these rows, Modern drops names starting with ._ as well as names that are only an extension,
// and matches jpg only in ASCII letters. The Classic camera-folder rows give a kind to names
// holding jpg or JPG anywhere. The Classic tree rows accept Jpg and tif but not jpeg, TIFF or raw
// formats.
INSTANTIATE_TEST_SUITE_P(
    Names, PhotoKindTests,
    ::testing::Values(KindCase{"IMG_0001.JPG", P, P, P}, KindCase{"img_0001.jpg", P, P, P},
                      KindCase{"IMG_0001.Jpg", P, N, P}, KindCase{"IMG_0001.jpeg", P, N, N},
                      KindCase{"IMG_0001.JPEG", P, N, N}, KindCase{"scan.tif", P, N, P},
                      KindCase{"scan.TIFF", P, N, N}, KindCase{"anim.gif", P, P, P},
                      KindCase{"IMG_0001.HEIC", P, N, N}, KindCase{"img_0001.heif", P, N, N},
                      KindCase{"IMG_0001.CR2", R, N, N}, KindCase{"IMG_0001.cr3", R, N, N},
                      KindCase{"DSC_0001.NEF", R, N, N}, KindCase{"DSC_0001.nrw", R, N, N},
                      KindCase{"DSC00001.ARW", R, N, N}, KindCase{"DSC00001.SR2", R, N, N},
                      KindCase{"IMG_0001.DNG", R, N, N}, KindCase{"P0001.ORF", R, N, N},
                      KindCase{"P0001.RW2", R, N, N}, KindCase{"IMGP0001.PEF", R, N, N},
                      KindCase{"DSCF0001.RAF", R, N, N}, KindCase{"SAM_0001.SRW", R, N, N},
                      KindCase{"shot.raw", R, N, R}, KindCase{"MVI_0001.MP4", M, N, N},
                      KindCase{"clip.mov", M, N, N}, KindCase{"00001.MTS", M, N, N},
                      KindCase{"00001.m2ts", M, N, N}, KindCase{"MVI_0001.AVI", M, N, N},
                      KindCase{"MVI_0001.MPG", M, M, M}, KindCase{"MVI_0001.THM", S, N, N},
                      KindCase{"IMG_0001.xmp", S, N, N}, KindCase{"IMG_0001.WAV", S, N, N},
                      // The sidecar of a photo is a sidecar, although the photo's extension is in its name.
                      KindCase{"IMG_0001.JPG.xmp", S, S, N}, KindCase{"IMG_0001.CR2.XMP", S, N, N},
                      // AppleDouble files beside the photos of a card a Mac has written to.
                      KindCase{"._IMG_0003.JPG", N, P, P}, KindCase{"._MVI_0004.MOV", N, N, N},
                      // Names that merely hold "jpg" somewhere.
                      KindCase{"x.jpgz", N, P, N}, KindCase{"MJPGclip.avi", M, M, N},
                      KindCase{"jpg_notes.txt", N, P, N}, KindCase{"IMG_0001.jpg.bak", N, P, N},
                      KindCase{"JPG", N, P, N}, KindCase{".jpg", N, P, P}, KindCase{"README", N, N, N},
                      KindCase{"", N, N, N}, KindCase{"写真.jpg", P, P, P}, KindCase{"写真.ｊｐｇ", N, N, N}));

// Modern takes pictures, raw files and movies, but not sidecars, thumbnails or ._ files. Classic,
// by these rows, looks at the whole path: a readme under a folder named with JPG is taken, and a
// CR2 is not.
TEST(PhotoKinds, APhotoFolderHoldsAPictureRawFileOrMovieAndClassicKeepsThePathTest) {
    const struct {
        const char* path;
        bool modern;
        bool classic;
    } cases[] = {
        {"/card/DCIM/100CANON/IMG_0001.CR2", true, false},
        {"/card/DCIM/100CANON/MVI_0001.MOV", true, false},
        {"/card/DCIM/100CANON/IMG_0001.JPG", true, true},
        {"/card/DCIM/100CANON/IMG_0001.JPG.xmp", false, true},
        {"/card/DCIM/100CANON/MVI_0001.THM", false, false},
        {"/card/DCIM/100_JPG/readme.txt", false, true},
        {"/card/DCIM/100CANON/._IMG_0001.JPG", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsTakenFile(c.path, PhotoKinds::Modern, PhotoListing::PhotoFolderSearch), c.modern) << c.path;
        EXPECT_EQ(IsTakenFile(c.path, PhotoKinds::Classic, PhotoListing::PhotoFolderSearch), c.classic) << c.path;
    }
}

// Only the exact lowercase word chooses Classic. Anything else, the empty text included, falls
// back to Modern. PhotoKindsText gives back text that PhotoKindsOf reads as the same rule set.
TEST(PhotoKinds, OnlyTheWordClassicChoosesTheOldTests) {
    EXPECT_EQ(PhotoKindsOf("classic"), PhotoKinds::Classic);
    for (const char* other : {"modern", "", "Classic", "old"})
        EXPECT_EQ(PhotoKindsOf(other), PhotoKinds::Modern) << other;
    for (PhotoKinds kinds : {PhotoKinds::Modern, PhotoKinds::Classic})
        EXPECT_EQ(PhotoKindsOf(PhotoKindsText(kinds)), kinds);
}

}  // namespace
}  // namespace snapkeep
