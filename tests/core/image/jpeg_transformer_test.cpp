/*
 * Tests lossless JPEG transforms, first on bytes through `TransformJpegData` and then on files
 * through `CJpegTransformer`. Header checks cover several rules: an EXIF segment at the start
 * stays first and byte-identical, a result has no more than one JFIF header, comments survive in
 * place, and XMP- or EXIF-first sources keep every APPn and COM segment. Picture checks cover side
 * swaps, inverse pairs that restore the DCT coefficients, partial edge blocks and error codes for
 * bad input. File tests use a fixture whose expected bytes come from the data transform. They
 * cover keeping against replacing, the trash, permissions, links and which side a failure belongs
 * to. A last test walks camera photos and checks their EXIF blocks field by field.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/exif/exif_layout.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_pixel_decoder.h"
#include "core/image/jpeg_segments.h"
#include "core/image/jpeg_transformer.h"
#include "core/image/photo_image.h"
#include "support/error_code_assertions.h"
#include "support/jpeg_fixture.h"
#include "support/temporary_folder.h"
#include "support/trash_home.h"

namespace snapkeep {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::Succeeded;
using testing::TemporaryFolder;

// This is the payload of the COM (0xFE) segment the tests insert, to check that comments are
// carried over.
const std::string kComment = "a comment of the photographer";

// Counts the header segments that `IsJfifSegment` accepts, to check that a result holds no more
// than one JFIF header.
int CountJfif(const std::string& jpeg) {
    int count = 0;
    for (const JpegSegment& segment : ListHeaderSegments(jpeg))
        count += IsJfifSegment(jpeg, segment) ? 1 : 0;
    return count;
}

// A segment's offset points at its marker, and size counts the marker and length bytes. So the
// payload starts at offset + 4 and is size − 4 bytes long.
bool HasSegment(const std::string& jpeg, unsigned char marker, const std::string& payload) {
    for (const JpegSegment& segment : ListHeaderSegments(jpeg)) {
        if (segment.marker == marker && jpeg.substr(segment.offset + 4, segment.size - 4) == payload)
            return true;
    }
    return false;
}

// Counts entries directly in the folder. The file tests use it to show that no temporary or stray
// copy is left behind.
std::size_t FilesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// EXIF first, then a comment. 64 × 48 with 4:2:0: whole MCUs in both directions.
std::string ExifFirstWithComment() {
    const std::string jpeg = testing::EncodeExifFirstJpeg(testing::PhotoLikePicture(64, 48), 90);
    // In this encoding the EXIF segment is the first header segment. The comment goes right after
    // it.
    const JpegSegment exif = ListHeaderSegments(jpeg).front();
    return testing::InsertSegment(jpeg, exif.offset + exif.size, 0xFE, kComment);
}

std::string JfifWithComment() {
    const std::string jpeg = testing::EncodeJpeg(testing::PhotoLikePicture(64, 48), {90});
    // Here the JFIF header is first, and the comment is placed straight after it.
    const JpegSegment jfif = ListHeaderSegments(jpeg).front();
    return testing::InsertSegment(jpeg, jfif.offset + jfif.size, 0xFE, kComment);
}

// Runs each test below once per transform code.
class EveryTransform : public ::testing::TestWithParam<int> {};

TEST_P(EveryTransform, ExifFirstStaysFirstAndByteIdentical) {
    const std::string source = ExifFirstWithComment();
    const JpegSegment sourceExif = ListHeaderSegments(source).front();
    std::string result;
    ASSERT_TRUE(Succeeded(TransformJpegData(GetParam(), source, result)));
    ASSERT_TRUE(StartsWithApp1(result));
    const JpegSegment resultExif = ListHeaderSegments(result).front();
    // Compares the whole EXIF segment, marker and length included, so any rewrite of it fails.
    EXPECT_EQ(result.substr(resultExif.offset, resultExif.size), source.substr(sourceExif.offset, sourceExif.size));
    // An EXIF-first source must not gain a JFIF header in the result.
    EXPECT_EQ(CountJfif(result), 0);
    EXPECT_TRUE(HasSegment(result, 0xFE, kComment));
    // The comment still follows the EXIF block directly.
    EXPECT_EQ(ListHeaderSegments(result)[1].marker, 0xFE);
}

TEST_P(EveryTransform, JfifSourceKeepsExactlyOneJfifHeader) {
    std::string result;
    ASSERT_TRUE(Succeeded(TransformJpegData(GetParam(), JfifWithComment(), result)));
    EXPECT_EQ(CountJfif(result), 1);
    EXPECT_TRUE(IsJfifSegment(result, ListHeaderSegments(result).front()));
    EXPECT_TRUE(HasSegment(result, 0xFE, kComment));
}

TEST_P(EveryTransform, DimensionsFollowTheOperation) {
    std::string result;
    ASSERT_TRUE(Succeeded(TransformJpegData(GetParam(), JfifWithComment(), result)));
    const testing::RgbPicture picture = testing::DecodeJpeg(result);
    // Transpose, transverse and the quarter turns swap width and height. The other codes keep 64 ×
    // 48.
    const bool turnsSides = GetParam() == TransformTranspose || GetParam() == TransformTransverse ||
                            GetParam() == TransformRotate90 || GetParam() == TransformRotate270;
    EXPECT_EQ(picture.width, turnsSides ? 48 : 64);
    EXPECT_EQ(picture.height, turnsSides ? 64 : 48);
}

// `Range`'s end is exclusive, so codes 1 to 7 are run. `RefusesBadInputAndUnknownCodes` shows that
// 0 and 8 are refused.
INSTANTIATE_TEST_SUITE_P(Codes, EveryTransform, ::testing::Range(1, 8));

TEST(TransformJpegData, ExifFirstWithALaterJfifKeepsItAfterTheExif) {
    // EXIF, then a JFIF header of the source's own, then a comment.
    const std::string jfif = testing::EncodeJpeg(testing::PhotoLikePicture(32, 32), {90});
    const JpegSegment header = ListHeaderSegments(jfif).front();
    // Offset 2 is just past the start-of-image marker, so the new APP1 becomes the first segment
    // and the source's JFIF header moves to index 1.
    std::string source = testing::InsertSegment(jfif, 2, 0xE1, testing::SmallExifPayload());
    const JpegSegment exif = ListHeaderSegments(source).front();
    // `segments[1]` is now the JFIF header, and `header.size` is its length, so the comment lands
    // directly after it.
    source = testing::InsertSegment(source, ListHeaderSegments(source)[1].offset + header.size, 0xFE, kComment);
    ASSERT_EQ(ListHeaderSegments(source)[1].marker, 0xE0);
    std::string result;
    ASSERT_TRUE(Succeeded(TransformJpegData(TransformRotate180, source, result)));
    const auto segments = ListHeaderSegments(result);
    ASSERT_GE(segments.size(), 3u);
    EXPECT_EQ(result.substr(segments[0].offset, segments[0].size), source.substr(exif.offset, exif.size));
    EXPECT_TRUE(IsJfifSegment(result, segments[1]));
    EXPECT_EQ(segments[2].marker, 0xFE);
    EXPECT_EQ(CountJfif(result), 1);
}

// The APPn and COM segments of a JPEG header, whole and in file order.
std::vector<std::string> AppAndCommentSegments(const std::string& jpeg) {
    std::vector<std::string> segments;
    for (const JpegSegment& segment : ListHeaderSegments(jpeg)) {
        // 0xE0–0xEF are the APPn markers and 0xFE is COM. Quantisation, Huffman and frame segments
        // are left out, because an encoder may rewrite them.
        if ((segment.marker >= 0xE0 && segment.marker <= 0xEF) || segment.marker == 0xFE)
            segments.push_back(jpeg.substr(segment.offset, segment.size));
    }
    return segments;
}

TEST(TransformJpegData, AnyApp1FirstSourceGetsNoJfifAndKeepsItsSegmentsAsTheyWere) {
    // Not only EXIF: any APP1 straight after the start of image (such as an XMP packet) means
    // the result writes no JFIF header of its own, and every segment of the source, a JFIF
    // header of its own included, is carried over unchanged and in order.
    const std::string xmp = std::string("http://ns.adobe.com/xap/1.0/") + '\0' + "<x:xmpmeta/>";
    const std::string bare =
        testing::EncodeJpeg(testing::PhotoLikePicture(32, 32), {90, testing::Sampling::Yuv420, false});
    const std::string withJfif = testing::EncodeJpeg(testing::PhotoLikePicture(32, 32), {90});
    struct Case {
        const char* name;
        std::string firstPayload;
        bool ownJfif;
    };
    const Case cases[] = {
        {"xmp", xmp, false},
        {"xmp then jfif", xmp, true},
        {"exif", testing::SmallExifPayload(), false},
        {"exif then jfif", testing::SmallExifPayload(), true},
    };
    for (const Case& c : cases) {
        std::string source = testing::InsertSegment(c.ownJfif ? withJfif : bare, 2, 0xE1, c.firstPayload);
        const std::vector<JpegSegment> segments = ListHeaderSegments(source);
        // The comment follows the APP1 alone, or the JFIF header when one follows the APP1.
        const JpegSegment& last = segments[c.ownJfif ? 1 : 0];
        source = testing::InsertSegment(source, last.offset + last.size, 0xFE, kComment);
        for (int code = TransformFlipHorizontal; code <= TransformRotate270; ++code) {
            std::string result;
            ASSERT_TRUE(Succeeded(TransformJpegData(code, source, result))) << c.name << " " << code;
            EXPECT_TRUE(StartsWithApp1(result)) << c.name << " " << code;
            // The whole list of APPn and COM segments must be equal, bytes and order alike.
            EXPECT_EQ(AppAndCommentSegments(result), AppAndCommentSegments(source)) << c.name << " " << code;
            // The picture is that of the same transform of the bare picture.
            std::string plain;
            // Metadata must not change the picture. The coefficients must equal those from
            // transforming the bare source with the same code.
            ASSERT_TRUE(Succeeded(TransformJpegData(code, bare, plain)));
            EXPECT_EQ(testing::ReadCoefficients(result), testing::ReadCoefficients(plain)) << c.name << " " << code;
        }
    }
}

TEST(TransformJpegData, Rotate90ThenRotate270RestoresTheCoefficients) {
    for (const std::string& source : {ExifFirstWithComment(), JfifWithComment()}) {
        std::string turned;
        std::string back;
        ASSERT_TRUE(Succeeded(TransformJpegData(TransformRotate90, source, turned)));
        ASSERT_TRUE(Succeeded(TransformJpegData(TransformRotate270, turned, back)));
        // The inequality shows that the first turn really moved the coefficients, so the restore
        // is not trivial.
        EXPECT_NE(testing::ReadCoefficients(turned), testing::ReadCoefficients(source));
        EXPECT_EQ(testing::ReadCoefficients(back), testing::ReadCoefficients(source));
    }
}

TEST(TransformJpegData, EachMirrorTwiceRestoresThePicture) {
    const std::string source = JfifWithComment();
    // Each of these codes is its own inverse. The quarter turns are left out because applying one
    // twice gives a half turn.
    for (int code : {TransformFlipHorizontal, TransformFlipVertical, TransformTranspose, TransformTransverse,
                     TransformRotate180}) {
        std::string once;
        std::string twice;
        ASSERT_TRUE(Succeeded(TransformJpegData(code, source, once)));
        ASSERT_TRUE(Succeeded(TransformJpegData(code, once, twice)));
        EXPECT_EQ(testing::ReadCoefficients(twice), testing::ReadCoefficients(source)) << code;
        // Decoded pixels are compared too, on top of the coefficients.
        EXPECT_EQ(testing::DecodeJpeg(twice).rgb, testing::DecodeJpeg(source).rgb) << code;
    }
}

TEST(TransformJpegData, Rotate90TurnsClockwise) {
    // Left half red, right half blue; after a clockwise turn the top is red, the bottom blue.
    const auto picture = testing::MakePicture(32, 16, [](int x, int) {
        return x < 16 ? std::vector<int>{255, 0, 0} : std::vector<int>{0, 0, 255};
    });
    std::string result;
    // Quality 100 with 4:4:4 sampling keeps the colours near pure, so the 240 and 15 thresholds
    // hold.
    ASSERT_TRUE(Succeeded(TransformJpegData(TransformRotate90, testing::EncodeJpeg(picture, {100, testing::Sampling::Yuv444}),
                                  result)));
    const testing::RgbPicture turned = testing::DecodeJpeg(result);
    ASSERT_EQ(turned.width, 16);
    ASSERT_EQ(turned.height, 32);
    EXPECT_GT(turned.At(8, 4)[0], 240);
    EXPECT_LT(turned.At(8, 4)[2], 15);
    EXPECT_GT(turned.At(8, 28)[2], 240);
    EXPECT_LT(turned.At(8, 28)[0], 15);
}

TEST(TransformJpegData, PartialEdgeBlocksAreKeptNotTrimmed) {
    // 65 × 49 with 4:2:0: neither side is a whole number of 16-pixel MCUs.
    const std::string source = testing::EncodeJpeg(testing::PhotoLikePicture(65, 49), {90});
    for (int code = TransformFlipHorizontal; code <= TransformRotate270; ++code) {
        std::string result;
        ASSERT_TRUE(Succeeded(TransformJpegData(code, source, result))) << code;
        const testing::RgbPicture picture = testing::DecodeJpeg(result);
        const bool turnsSides = code == TransformTranspose || code == TransformTransverse ||
                                code == TransformRotate90 || code == TransformRotate270;
        // The result keeps 65 and 49, only swapped where the sides turn. So the partial blocks at
        // the edges were carried over, not cut off.
        EXPECT_EQ(picture.width, turnsSides ? 49 : 65) << code;
        EXPECT_EQ(picture.height, turnsSides ? 65 : 49) << code;
    }
}

TEST(TransformJpegData, ExifBlockIsCopiedByteForByteWhereverItStands) {
    // The EXIF block names the picture's size before the turn; the library would rewrite that
    // whenever the block is the first APPn segment, even where it does not end up first in the
    // result (a CMYK photo gets the library's Adobe segment first) or the file does not start with
    // it (a quantisation table comes before it).
    const std::string cmyk = testing::EncodeAdobeCmykJpeg(32, 16, std::vector<std::uint8_t>(32 * 16 * 4, 40));
    const std::string bare =
        testing::EncodeJpeg(testing::PhotoLikePicture(32, 16), {90, testing::Sampling::Yuv420, false});
    const JpegSegment firstTable = ListHeaderSegments(bare).front();
    // Without a JFIF header, the first segment of `bare` is a quantisation table. This makes the
    // second case's EXIF a segment that is not at the start.
    ASSERT_EQ(firstTable.marker, 0xDB);
    struct Case {
        const char* name;
        std::string source;
    };
    const Case cases[] = {
        {"cmyk, exif first", testing::InsertSegment(cmyk, 2, 0xE1, testing::SmallExifPayload())},
        {"exif after a table",
         testing::InsertSegment(bare, firstTable.offset + firstTable.size, 0xE1, testing::SmallExifPayload())},
    };
    // Builds the expected APP1 segment, marker and length included, by inserting it into an empty
    // string.
    const std::string exif = testing::InsertSegment("", 0, 0xE1, testing::SmallExifPayload());
    for (const Case& c : cases) {
        for (int code = TransformFlipHorizontal; code <= TransformRotate270; ++code) {
            std::string result;
            ASSERT_TRUE(Succeeded(TransformJpegData(code, c.source, result))) << c.name << " " << code;
            int exifSegments = 0;
            for (const JpegSegment& segment : ListHeaderSegments(result)) {
                if (segment.marker != 0xE1)
                    continue;
                ++exifSegments;
                EXPECT_EQ(result.substr(segment.offset, segment.size), exif) << c.name << " " << code;
            }
            // Exactly one APP1 may appear, so the block is neither dropped nor duplicated.
            EXPECT_EQ(exifSegments, 1) << c.name << " " << code;
        }
    }
}

TEST(TransformJpegData, GrayscaleAndCmykPhotosTurnToo) {
    const std::string gray = testing::EncodeGrayJpeg(32, 16, std::vector<std::uint8_t>(32 * 16, 128));
    const std::string cmyk = testing::EncodeAdobeCmykJpeg(32, 16, std::vector<std::uint8_t>(32 * 16 * 4, 40));
    TemporaryFolder folder;
    for (const std::string& source : {gray, cmyk}) {
        std::string result;
        ASSERT_TRUE(Succeeded(TransformJpegData(TransformRotate270, source, result)));
        CPhotoImage turned;
        // Checks the result through `CPhotoImage`, which loads the written file at the scale given
        // by the second argument, 1. A 270° turn must give 16 × 32.
        ASSERT_TRUE(Succeeded(turned.LoadJpeg(folder.WriteFile("turned.jpg", result).string(), 1)));
        EXPECT_EQ(turned.Width(), 16);
        EXPECT_EQ(turned.Height(), 32);
    }
}

TEST(TransformJpegData, RefusesBadInputAndUnknownCodes) {
    const std::string good = JfifWithComment();
    std::string result;
    EXPECT_EQ(TransformJpegData(0, good, result), ImageError::UnknownTransform);
    EXPECT_EQ(TransformJpegData(8, good, result), ImageError::UnknownTransform);
    EXPECT_EQ(TransformJpegData(TransformRotate90, "", result), ImageError::NotJpeg);
    EXPECT_EQ(TransformJpegData(TransformRotate90, "not a JPEG", result), ImageError::NotJpeg);
    // Half of a valid file has a sound header but not enough scan data, which is reported as
    // `Damaged`, not `NotJpeg`.
    EXPECT_EQ(TransformJpegData(TransformRotate90, good.substr(0, good.size() / 2), result), ImageError::Damaged);
    // Frames beyond the limit, or far larger than the data could hold, are refused before the
    // library allocates anything of their size.
    EXPECT_EQ(TransformJpegData(TransformRotate90, testing::WithClaimedSize(good, 65500, 65500), result),
              ImageError::TooLarge);
    // A frame of 20000 × 20000 stays within the limit but is more than this small file could hold,
    // so it is `Damaged` rather than `TooLarge`.
    EXPECT_EQ(TransformJpegData(TransformRotate90, testing::WithClaimedSize(good, 20000, 20000), result),
              ImageError::Damaged);
}

// Sets up each file test. a.jpg is an EXIF-first photo with a comment, and ar.jpg is the other
// path, not yet created. `m_turned` is the data transform's result for a half turn, so each file
// operation must write exactly the bytes `TransformJpegData` gives.
class TransformFileTest : public ::testing::Test {
protected:
    TransformFileTest() {
        m_photo = m_folder.WriteFile("a.jpg", ExifFirstWithComment());
        m_other = m_folder.Path() / "ar.jpg";
        m_original = ReadWholeFile(m_photo);
        EXPECT_TRUE(Succeeded(TransformJpegData(TransformRotate180, m_original, m_turned)));
    }

    TemporaryFolder m_folder;
    fs::path m_photo;
    fs::path m_other;
    std::string m_original;
    std::string m_turned;
};

TEST_F(TransformFileTest, KeepingWritesTheOtherPathAndLeavesThePhoto) {
    CJpegTransformer transformer;
    transformer.SetKeepOriginal(true);
    ASSERT_TRUE(Succeeded(transformer.Rotate180(m_photo.string(), m_other.string()).error));
    EXPECT_EQ(ReadWholeFile(m_photo), m_original);
    EXPECT_EQ(ReadWholeFile(m_other), m_turned);
    // Exactly two files remain, the untouched photo and the result, so no temporary is left over.
    EXPECT_EQ(FilesIn(m_folder.Path()), 2u);
}

TEST_F(TransformFileTest, KeepingMovesAFileAtTheNameToTheTrashButNotOnFailure) {
    // Redirects the trash into a data folder inside the test folder, so the earlier ar.jpg can be
    // found there.
    const testing::ScopedTrashHome trash(m_folder.Path() / "data");
    m_folder.WriteFile("ar.jpg", "an earlier result");
    CJpegTransformer transformer;
    transformer.SetKeepOriginal(true);
    const TransformResult kept = transformer.Rotate180(m_photo.string(), m_other.string());
    ASSERT_TRUE(Succeeded(kept.error));
    EXPECT_EQ(ReadWholeFile(m_other), m_turned);
    EXPECT_EQ(kept.trashedPath, trash.Trashed("ar.jpg").string());
    EXPECT_EQ(ReadWholeFile(kept.trashedPath), "an earlier result");
    // Removes the trash so the count at the end sees only photos.
    fs::remove_all(m_folder.Path() / "data");

    const fs::path broken = m_folder.WriteFile("b.jpg", "not a JPEG");
    const fs::path brokenOther = m_folder.WriteFile("br.jpg", "kept");
    // The source is not a JPEG, so the call must fail before touching br.jpg. `inDestination`
    // false marks the failure as the source's.
    const TransformResult refused = transformer.Rotate90(broken.string(), brokenOther.string());
    EXPECT_EQ(refused.error, ImageError::NotJpeg);
    EXPECT_FALSE(refused.inDestination);
    EXPECT_EQ(ReadWholeFile(brokenOther), "kept");
    // The four files are a.jpg, ar.jpg, b.jpg and br.jpg. The failed call added nothing, and
    // nothing went to the trash.
    EXPECT_EQ(FilesIn(m_folder.Path()), 4u);
}

TEST_F(TransformFileTest, ReplacingTurnsThePhotoAndLeavesNoCopy) {
    CJpegTransformer transformer;
    transformer.SetKeepOriginal(false);
    ASSERT_TRUE(Succeeded(transformer.Rotate180(m_photo.string(), m_other.string()).error));
    EXPECT_EQ(ReadWholeFile(m_photo), m_turned);
    // When replacing, the other path is not created, even for a moment that leaves a file behind.
    EXPECT_FALSE(fs::exists(m_other));
    EXPECT_EQ(FilesIn(m_folder.Path()), 1u);
}

TEST_F(TransformFileTest, ReplacingNeverTouchesAnExistingFileAtTheOtherPath) {
    // Each name is passed in turn as the other path and holds a file the transformer did not
    // write.
    for (const char* name : {"ar.jpg", "atmp.jpg"}) {
        const fs::path users = m_folder.WriteFile(name, "the user's own photo");
        CJpegTransformer transformer;
        transformer.SetKeepOriginal(false);
        ASSERT_TRUE(Succeeded(transformer.FlipHorizontal(m_photo.string(), users.string()).error));
        // Flipping twice must restore the photo's coefficients while the file at the other path
        // stays as it was.
        ASSERT_TRUE(Succeeded(transformer.FlipHorizontal(m_photo.string(), users.string()).error));
        EXPECT_EQ(ReadWholeFile(users), "the user's own photo");
        EXPECT_EQ(testing::ReadCoefficients(ReadWholeFile(m_photo)), testing::ReadCoefficients(m_original));
        fs::remove(users);
        // After the user's file is removed, only the photo is left, so the replacements left no
        // temporary.
        EXPECT_EQ(FilesIn(m_folder.Path()), 1u) << name;
    }
}

TEST_F(TransformFileTest, ReplacingFailuresLeaveThePhotoAndNoTemporary) {
    const std::string good = ReadWholeFile(m_photo);
    struct Case {
        const char* name;
        std::string bytes;
        ImageError reason;
    };
    // An empty file counts as `NotJpeg`, like text. A half file counts as `Damaged`.
    const Case cases[] = {{"text.jpg", "not a JPEG", ImageError::NotJpeg},
                          {"truncated.jpg", good.substr(0, good.size() / 2), ImageError::Damaged},
                          {"empty.jpg", "", ImageError::NotJpeg}};
    for (const Case& c : cases) {
        const fs::path photo = m_folder.WriteFile(c.name, c.bytes);
        CJpegTransformer transformer;
        transformer.SetKeepOriginal(false);
        EXPECT_EQ(transformer.Rotate90(photo.string(), (m_folder.Path() / "xr.jpg").string()).error, c.reason)
            << c.name;
        EXPECT_EQ(ReadWholeFile(photo), c.bytes) << c.name;
        EXPECT_FALSE(fs::exists(m_folder.Path() / "xr.jpg"));
        fs::remove(photo);
    }
    EXPECT_EQ(FilesIn(m_folder.Path()), 1u);
}

TEST_F(TransformFileTest, UnwritableDestinationFails) {
    const fs::path plainFile = m_folder.WriteFile("plain", "x");
    CJpegTransformer transformer;
    transformer.SetKeepOriginal(true);
    // A path under a regular file cannot be created. The error is `not_a_directory` and is
    // reported as a destination failure.
    const TransformResult unwritable = transformer.Rotate90(m_photo.string(), (plainFile / "ar.jpg").string());
    EXPECT_EQ(unwritable.error, std::errc::not_a_directory);
    EXPECT_TRUE(unwritable.inDestination);
    // A missing source fails with `no_such_file_or_directory` and is reported as a source failure,
    // in keeping mode and (below) in replacing mode.
    const TransformResult missing = transformer.Rotate90((m_folder.Path() / "missing.jpg").string(), m_other.string());
    EXPECT_EQ(missing.error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(missing.inDestination);
    transformer.SetKeepOriginal(false);
    EXPECT_EQ(transformer.Rotate90((m_folder.Path() / "missing.jpg").string(), m_other.string()).error,
              std::errc::no_such_file_or_directory);
    EXPECT_EQ(ReadWholeFile(m_photo), m_original);
    // Two entries remain, a.jpg unchanged and the file named plain.
    EXPECT_EQ(FilesIn(m_folder.Path()), 2u);
}

TEST_F(TransformFileTest, ReplacingKeepsThePhotosPermissionBits) {
    ::chmod(m_photo.c_str(), 0640);
    CJpegTransformer transformer;
    transformer.SetKeepOriginal(false);
    ASSERT_TRUE(Succeeded(transformer.Rotate180(m_photo.string(), m_other.string()).error));
    EXPECT_EQ(ReadWholeFile(m_photo), m_turned);
    struct stat status {};
    ASSERT_EQ(::stat(m_photo.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// A photo reached through a link is turned where it lies; the link stays a link. (The photo is
// one the user chose; an output name, by contrast, is never written through a link.)
TEST_F(TransformFileTest, ReplacingThroughALinkTurnsThePhotoItNames) {
    fs::create_directory(m_folder.Path() / "album");
    const fs::path link = m_folder.Path() / "album" / "a.jpg";
    // The link's relative target ../a.jpg resolves from album back to the fixture's photo.
    fs::create_symlink("../a.jpg", link);
    CJpegTransformer transformer;
    transformer.SetKeepOriginal(false);
    ASSERT_TRUE(Succeeded(transformer.Rotate180(link.string(), (m_folder.Path() / "album" / "ar.jpg").string()).error));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(m_photo), m_turned);
    // The album holds only the link, so nothing was written beside it.
    EXPECT_EQ(FilesIn(m_folder.Path() / "album"), 1u);
    EXPECT_EQ(FilesIn(m_folder.Path()), 2u);  // the photo and the album
}

TEST_F(TransformFileTest, AFolderAtTheDestinationIsLeftAndReported) {
    // A directory takes the other path's name before the transform.
    fs::create_directory(m_other);
    CJpegTransformer transformer;
    transformer.SetKeepOriginal(true);
    const TransformResult result = transformer.Rotate90(m_photo.string(), m_other.string());
    // The transform fails with `is_a_directory`, reported as a destination failure, and the
    // directory stays.
    EXPECT_EQ(result.error, std::errc::is_a_directory);
    EXPECT_TRUE(result.inDestination);
    EXPECT_TRUE(fs::is_directory(m_other));
    EXPECT_EQ(FilesIn(m_folder.Path()), 2u);
}

// Returns the whole segment at `index`, marker and length included, as a view into `jpeg`.
std::string_view SegmentAt(std::string_view jpeg, std::size_t index) {
    const JpegSegment segment = ListHeaderSegments(jpeg)[index];
    return jpeg.substr(segment.offset, segment.size);
}

// The EXIF block of a photo turned a quarter clockwise is the source's up to its thumbnail, but
// for the orientation (1 once it was 2 to 8), the IFD1 link and the thumbnail's entries; the
// thumbnail that stays is turned as the stored picture was (less any edge blocks trimmed).
void ExpectTurnedExif(std::string_view source, std::string_view turned, const fs::path& path) {
    const std::optional<exif::ExifLayout> before = exif::ReadExifLayout(source);
    const std::optional<exif::ExifLayout> after = exif::ReadExifLayout(turned);
    if (!before) {
        // A segment with no readable EXIF layout must be carried over unchanged.
        EXPECT_EQ(turned, source) << path;
        return;
    }
    ASSERT_TRUE(after.has_value()) << path;
    // Orientations 2 to 8 must become 1, and any other value must stay as it was.
    EXPECT_EQ(after->orientation, before->orientation >= 2 && before->orientation <= 8 ? 1 : before->orientation)
        << path;
    std::string expected(source);
    std::string actual(turned);
    std::size_t compared = source.size();
    if (before->thumbnailOffsetAt)
        compared = std::min<std::size_t>(compared, before->tiffStart + before->thumbnailOffset);
    for (const std::optional<std::size_t>& at :
         {before->orientationAt, before->ifd1LinkAt, before->thumbnailOffsetAt, before->thumbnailLengthAt}) {
        // Zeroes the four bytes at each field that may change, in both copies, so they do not
        // count in the comparison. Only bytes before the cut-off are zeroed.
        if (at)
            for (std::size_t byte = *at; byte < *at + 4 && byte < compared; ++byte)
                expected[byte] = actual[byte] = 0;
    }
    // Bytes 2 and 3 of the segment are its length, which changes when the thumbnail's size
    // changes.
    expected.replace(2, 2, 2, '\0');  // the segment's length
    actual.replace(2, 2, 2, '\0');
    ASSERT_GE(actual.size(), compared) << path;
    EXPECT_TRUE(actual.compare(0, compared, expected, 0, compared) == 0) << path;
    // The thumbnail's size is checked only when both blocks have a thumbnail and the result still
    // links to IFD1.
    if (!before->thumbnailOffsetAt || !after->thumbnailOffsetAt || !after->ifd1LinkAt)
        return;
    JpegFrameSize oldFrame;
    JpegFrameSize newFrame;
    // `ReadJpegFrameSize` returns an error code, so `ASSERT_FALSE` means the thumbnail's frame was
    // read.
    ASSERT_FALSE(ReadJpegFrameSize(
        JpegInput::FromBytes(source.substr(before->tiffStart + before->thumbnailOffset, before->thumbnailLength)),
        oldFrame)) << path;
    ASSERT_FALSE(ReadJpegFrameSize(
        JpegInput::FromBytes(turned.substr(after->tiffStart + after->thumbnailOffset, after->thumbnailLength)),
        newFrame)) << path;
    // A photo stored on its side is turned back onto its base, which leaves the sides as they were.
    const int stored = StoredTransformFor(before->orientation, TransformRotate90);
    const bool swaps = stored == TransformRotate90 || stored == TransformRotate270 || stored == TransformTranspose ||
                       stored == TransformTransverse;
    const int wantedWidth = swaps ? oldFrame.height : oldFrame.width;
    const int wantedHeight = swaps ? oldFrame.width : oldFrame.height;
    // Each side may be up to 15 pixels smaller than expected, which allows for partial edge blocks
    // trimmed from the thumbnail.
    EXPECT_LE(newFrame.width, wantedWidth) << path;
    EXPECT_GT(newFrame.width, wantedWidth - 16) << path;
    EXPECT_LE(newFrame.height, wantedHeight) << path;
    EXPECT_GT(newFrame.height, wantedHeight - 16) << path;
}

TEST(CameraJpegs, TransformsKeepTheMarkersOfRealPhotos) {
    const fs::path folder = testing::CameraJpegFolder();
    if (folder.empty())
        GTEST_SKIP() << "no camera JPEGs beside the checkout";
    int transformed = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        // Only these three extensions are tried. Other spellings, such as .JPEG, are skipped.
        if (extension != ".jpg" && extension != ".jpeg" && extension != ".JPG")
            continue;
        const std::string source = ReadWholeFile(entry.path());
        std::string turned;
        // A non-zero error code means the photo could not be transformed, and such photos are
        // skipped rather than failed.
        if (TransformJpegData(TransformRotate90, source, turned))
            continue;
        ++transformed;
        EXPECT_LE(CountJfif(turned), 1) << entry.path();
        if (StartsWithApp1(source)) {
            ASSERT_TRUE(StartsWithApp1(turned)) << entry.path();
            // Compares only the first segment of each file, the APP1 that both start with.
            ExpectTurnedExif(SegmentAt(source, 0), SegmentAt(turned, 0), entry.path());
        }
        std::size_t sourceMarkers = 0;
        std::size_t turnedMarkers = 0;
        for (const JpegSegment& segment : ListHeaderSegments(source))
            sourceMarkers += (segment.marker >= 0xE0 || segment.marker == 0xFE) && !IsJfifSegment(source, segment);
        for (const JpegSegment& segment : ListHeaderSegments(turned))
            turnedMarkers += (segment.marker >= 0xE0 || segment.marker == 0xFE) && !IsJfifSegment(turned, segment);
        EXPECT_EQ(turnedMarkers, sourceMarkers) << entry.path();
    }
    // Requires a large enough set of transformed photos for the checks to mean something.
    EXPECT_GT(transformed, 50);
}

}  // namespace
}  // namespace snapkeep
