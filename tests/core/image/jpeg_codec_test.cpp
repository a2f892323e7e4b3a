/*
 * Tests for CPhotoImage's JPEG loading and saving. They cover scaled decode sizes, bottom-up row
 * order, grayscale and Adobe CMYK input, failures with reasons, partly decoded damaged files, and
 * saves that write JFIF without padding or EXIF and move whatever held the output name to the
 * trash. Each test builds its input with the support fixtures (EncodeJpeg, MakeDib,
 * WithClaimedSize and others) and writes it into a TemporaryFolder. It then checks the returned
 * error code, the sizes reported by Source() and Width()/Height(), and pixels read back through
 * PixelAt or by decoding the written file, within small tolerances that allow for lossy coding.
 * The last test only runs when a folder of camera JPEGs exists.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdlib>
#include <filesystem>

#include "core/files/file_error.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_segments.h"
#include "core/image/photo_image.h"
#include "dib_helpers.h"
#include "support/error_code_assertions.h"
#include "support/jpeg_fixture.h"
#include "support/temporary_folder.h"
#include "support/trash_home.h"

namespace snapkeep {
namespace {

namespace fs = std::filesystem;
using testing::Bgr;
using testing::MakeDib;
using testing::PixelAt;
using testing::ReadWholeFile;
using testing::Succeeded;
using testing::TemporaryFolder;

// Compares all three channels, each within `tolerance`, and names the failing channel; channel 0
// is blue because Bgr holds pixels in blue, green, red order.
void ExpectNear(const Bgr& actual, const Bgr& expected, int tolerance) {
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(actual[channel], expected[channel], tolerance) << "channel " << channel;
}

// Both pictures are encoded once in SetUpTestSuite and shared by every test in the suite, which
// only read them. The heap-held folder exists from SetUpTestSuite until TearDownTestSuite deletes
// it.
class ScaledLoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new TemporaryFolder;
        s_large = s_folder->WriteFile("large.jpg", testing::EncodeJpeg(testing::FlatPicture(3000, 2000, 90, 120, 150)))
                      .string();
        s_odd = s_folder->WriteFile("odd.jpg", testing::EncodeJpeg(testing::FlatPicture(101, 77, 10, 20, 30))).string();
    }
    static void TearDownTestSuite() { delete s_folder; }

    static TemporaryFolder* s_folder;
    static std::string s_large;
    static std::string s_odd;
};
TemporaryFolder* ScaledLoad::s_folder = nullptr;
std::string ScaledLoad::s_large;
std::string ScaledLoad::s_odd;

// Each expected size is the full size divided by the denominator and rounded up. For example, 101
// / 2 = 50.5 gives 51, 77 / 4 = 19.25 gives 20, and 101 / 8 = 12.6 gives 13. Source() and the
// image's own Width()/Height() must agree.
TEST_F(ScaledLoad, SizesAreTheLibrarysScaledSizesRoundedUp) {
    struct Case {
        const std::string* path;
        int denominator, width, height;
    };
    const Case cases[] = {
        {&s_large, 1, 3000, 2000}, {&s_large, 2, 1500, 1000}, {&s_large, 4, 750, 500}, {&s_large, 8, 375, 250},
        {&s_odd, 1, 101, 77},      {&s_odd, 2, 51, 39},       {&s_odd, 4, 26, 20},     {&s_odd, 8, 13, 10},
        // Other numbers go the classic library's way: 0 is full size, 3 is 1/2, 5 is 1/4, 16 is 1/8.
        {&s_odd, 0, 101, 77},      {&s_odd, 3, 51, 39},       {&s_odd, 5, 26, 20},     {&s_odd, 16, 13, 10},
    };
    for (const Case& c : cases) {
        CPhotoImage image;
        ASSERT_TRUE(Succeeded(image.LoadJpeg(*c.path, c.denominator))) << c.denominator;
        EXPECT_EQ(image.Source().Width(), c.width) << *c.path << " 1/" << c.denominator;
        EXPECT_EQ(image.Source().Height(), c.height) << *c.path << " 1/" << c.denominator;
        EXPECT_EQ(image.Width(), c.width);
        EXPECT_EQ(image.Height(), c.height);
    }
}

// A row of 101 pixels holds 303 bytes of colour and is padded to 304, so each row has one padding
// byte that must stay zero. The last pixel, x = 100, must carry the flat RGB 10, 20, 30, read back
// as BGR {30, 20, 10}.
TEST_F(ScaledLoad, PaddingOfWidth101StaysZeroAndColoursArrive) {
    CPhotoImage image;
    ASSERT_TRUE(Succeeded(image.LoadJpeg(s_odd, 1)));
    EXPECT_TRUE(testing::PaddingIsZero(image.Source()));
    ExpectNear(PixelAt(image.Source(), 100, 0), {30, 20, 10}, 3);
}

TEST(LoadJpeg, FirstDecodedRowIsTheLastRowInMemory) {
    // Top half red, bottom half blue.
    const auto picture = testing::MakePicture(32, 32, [](int, int y) {
        return y < 16 ? std::vector<int>{255, 0, 0} : std::vector<int>{0, 0, 255};
    });
    TemporaryFolder folder;
    // Quality 100 without chroma subsampling keeps both halves within 4 of pure red and pure blue,
    // so the row order is the only thing under test.
    const fs::path path = folder.WriteFile("rows.jpg", testing::EncodeJpeg(picture, {100, testing::Sampling::Yuv444}));
    CPhotoImage image;
    ASSERT_TRUE(Succeeded(image.LoadJpeg(path.string(), 1)));
    // Memory row 31 of 32 must hold the picture's first decoded row, because the bitmap is stored
    // bottom-up.
    ExpectNear(PixelAt(image.Source(), 5, 31), {0, 0, 255}, 4);  // top row of the picture: red
    ExpectNear(PixelAt(image.Source(), 5, 0), {255, 0, 0}, 4);   // bottom row: blue
}

TEST(LoadJpeg, GrayscaleArrivesAsEqualChannels) {
    // Pixel index % 16 is the column, so column x has level x * 16, from 0 up to 240 in every row.
    // Row 3 is checked for equal channels near that level.
    std::vector<std::uint8_t> levels(16 * 8);
    for (std::size_t index = 0; index < levels.size(); ++index)
        levels[index] = static_cast<std::uint8_t>((index % 16) * 16);
    TemporaryFolder folder;
    const fs::path path = folder.WriteFile("gray.jpg", testing::EncodeGrayJpeg(16, 8, levels));
    CPhotoImage image;
    ASSERT_TRUE(Succeeded(image.LoadJpeg(path.string(), 1)));
    for (int x = 0; x < 16; ++x) {
        const Bgr pixel = PixelAt(image.Source(), x, 3);
        EXPECT_EQ(pixel[0], pixel[1]);
        EXPECT_EQ(pixel[1], pixel[2]);
        EXPECT_NEAR(pixel[0], x * 16, 6);
    }
}

TEST(LoadJpeg, AdobeCmykIsConvertedToRgb) {
    // Left half full magenta + yellow ink (red), right half full cyan ink; 8 × 8 pixels.
    std::vector<std::uint8_t> ink;
    // The ink buffer is 16 × 8 pixels of 4 bytes each. Columns 0–7 get magenta and yellow at 255
    // (red), and columns 8–15 get cyan at 255. Only the first two rows of `cmyk` are used.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const std::uint8_t cmyk[4][4] = {{0, 255, 255, 0}, {255, 0, 0, 0}};
            const auto& pixel = cmyk[x < 8 ? 0 : 1];
            ink.insert(ink.end(), pixel, pixel + 4);
        }
    TemporaryFolder folder;
    const fs::path path = folder.WriteFile("cmyk.jpg", testing::EncodeAdobeCmykJpeg(16, 8, ink));
    CPhotoImage image;
    ASSERT_TRUE(Succeeded(image.LoadJpeg(path.string(), 1)));
    // In BGR order, red is {0, 0, 255} and cyan is {255, 255, 0}. Column 2 lies in the red half
    // and column 13 in the cyan half.
    ExpectNear(PixelAt(image.Source(), 2, 4), {0, 0, 255}, 6);
    ExpectNear(PixelAt(image.Source(), 13, 4), {255, 255, 0}, 6);
}

TEST(LoadJpeg, FailuresLeaveTheSourceEmptyAndSayWhy) {
    TemporaryFolder folder;
    const std::string good = testing::EncodeJpeg(testing::PhotoLikePicture(64, 64));
    // Each case pairs an input path with the error code LoadJpeg must return for it. The codes
    // come from three families: std::errc, ImageError and FileError.
    const std::pair<fs::path, std::error_code> cases[] = {
        {folder.Path() / "missing.jpg", std::make_error_code(std::errc::no_such_file_or_directory)},
        {folder.WriteFile("text.jpg", "this is not a JPEG file at all"), ImageError::NotJpeg},
        {folder.WriteFile("empty.jpg", ""), ImageError::NotJpeg},
        {folder.WriteFile("header-only.jpg", good.substr(0, 20)), ImageError::NotJpeg},
        {folder.Path(), std::make_error_code(std::errc::is_a_directory)},
        {"/dev/zero", files::FileError::NotRegularFile},
        // Larger than any camera's frame: refused before anything of that size is allocated.
        {folder.WriteFile("huge.jpg", testing::WithClaimedSize(good, 65500, 65500)), ImageError::TooLarge},
        // Within the limit, but 10 KB cannot hold 400 megapixels: the claim is not believed.
        {folder.WriteFile("claims.jpg", testing::WithClaimedSize(good, 20000, 20000)), ImageError::Damaged},
    };
    // Before each failing load, the same object first loads a good file, so the check proves that
    // a failure empties a source that was already full. The failing load uses denominator 2, so
    // the error paths are checked for a scaled decode too.
    for (const auto& [path, reason] : cases) {
        CPhotoImage image;
        ASSERT_TRUE(Succeeded(image.LoadJpeg((folder.WriteFile("fine.jpg", good)).string(), 1)));
        EXPECT_EQ(image.LoadJpeg(path.string(), 2), reason) << path;
        EXPECT_TRUE(image.Source().Empty()) << path;
    }
}

// Opening never waits: a pipe without a writer would hold the open for ever.
TEST(LoadJpeg, APipeIsRefusedAtOnce) {
    TemporaryFolder folder;
    const fs::path pipe = folder.Path() / "X.JPG";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    CPhotoImage image;
    // The pipe has no writer, so an open that waited would never return. The expected result is
    // NotRegularFile, with the source left empty.
    EXPECT_EQ(image.LoadJpeg(pipe.string(), 1), files::FileError::NotRegularFile);
    EXPECT_TRUE(image.Source().Empty());
}

// A photo cut short is decoded as far as its data goes, the rest grey, and said to be damaged:
// whether cut at the end of the file or ending in an end-of-image marker.
TEST(LoadJpeg, ADamagedPictureIsDecodedAsFarAsItGoesAndReported) {
    TemporaryFolder folder;
    // A flat band on top, then texture that fills most of the data.
    const std::string good = testing::EncodeJpeg(testing::MakePicture(64, 256, [](int x, int y) {
        if (y < 32)
            return std::vector<int>{200, 30, 40};
        return std::vector<int>{(x * 37 + y * 91) % 256, (x * y * 13) % 256, (x * 7 + y * 5) % 256};
    }));
    // Both variants keep the first half of the bytes. The second adds the two-byte end-of-image
    // marker 0xFF 0xD9 after the cut, so the data ends in a proper marker instead of at the end of
    // the file.
    const std::string half = good.substr(0, good.size() / 2);
    for (const std::string& damaged : {half, half + "\xFF\xD9"}) {
        CPhotoImage image;
        EXPECT_EQ(image.LoadJpeg(folder.WriteFile("cut.jpg", damaged).string(), 1), ImageError::Damaged);
        // Even when damaged, the picture keeps its header size of 64 × 256 and a filled source.
        ASSERT_FALSE(image.Source().Empty());
        EXPECT_EQ(image.Width(), 64);
        EXPECT_EQ(image.Height(), 256);
        // The top row came from the data; the bottom row is the library's grey.
        ExpectNear(PixelAt(image.Source(), 0, 255), {40, 30, 200}, 8);
        ExpectNear(PixelAt(image.Source(), 0, 0), {128, 128, 128}, 2);
    }
}

// Fixture for saves. Each test writes into its own folder and checks what is there afterwards.
class SaveJpegTest : public ::testing::Test {
protected:
    // 101 wide, so every row has a padding byte; colours change across the picture.
    Dib24 Picture() const {
        // At pixel (x, y), blue is 2x, green is 5y and red is 200 − x. At x = 50, that gives blue
        // 100 and red 150.
        return MakeDib(101, 40, [](int x, int y) { return Bgr{x * 2, y * 5, 200 - x}; });
    }
    TemporaryFolder m_folder;
};

TEST_F(SaveJpegTest, WritesABaselineJfifFileOfTheBitmap) {
    CPhotoImage image;
    const fs::path path = m_folder.Path() / "out.jpg";
    ASSERT_TRUE(Succeeded(image.SaveJpeg(path.string(), 95, Picture())));
    EXPECT_EQ(image.Width(), 101);
    EXPECT_EQ(image.Height(), 40);
    const std::string bytes = ReadWholeFile(path);
    // The first header segment of the written file must be JFIF.
    const auto segments = ListHeaderSegments(bytes);
    ASSERT_FALSE(segments.empty());
    EXPECT_TRUE(IsJfifSegment(bytes, segments.front()));
    const testing::RgbPicture decoded = testing::DecodeJpeg(bytes);
    ASSERT_EQ(decoded.width, 101);
    ASSERT_EQ(decoded.height, 40);
    // Top row of the file is memory row 39; pixel (x, top) was blue 2x, green 195, red 200 - x.
    const std::uint8_t* top = decoded.At(50, 0);
    EXPECT_NEAR(top[0], 150, 6);
    EXPECT_NEAR(top[1], 195, 6);
    EXPECT_NEAR(top[2], 100, 6);
    const std::uint8_t* bottom = decoded.At(50, 39);
    EXPECT_NEAR(bottom[1], 0, 6);
}

TEST_F(SaveJpegTest, PaddingBytesNeverReachTheFile) {
    Dib24 clean = Picture();
    Dib24 dirty = Picture();
    for (int y = 0; y < dirty.Height(); ++y)
        dirty.Row(y)[303] = 0xAB;
    CPhotoImage image;
    const fs::path cleanPath = m_folder.Path() / "clean.jpg";
    const fs::path dirtyPath = m_folder.Path() / "dirty.jpg";
    ASSERT_TRUE(Succeeded(image.SaveJpeg(cleanPath.string(), 80, clean)));
    ASSERT_TRUE(Succeeded(image.SaveJpeg(dirtyPath.string(), 80, dirty)));
    EXPECT_EQ(ReadWholeFile(cleanPath), ReadWholeFile(dirtyPath));
}

TEST_F(SaveJpegTest, QualityIsPassedToTheEncoder) {
    CPhotoImage image;
    // A busy pattern makes the file size depend strongly on quality. The quality-10 file must be
    // less than half the size of the quality-95 file.
    const Dib24 picture = MakeDib(200, 200, [](int x, int y) { return Bgr{(x * y) % 256, (x + y) % 256, x ^ y}; });
    ASSERT_TRUE(Succeeded(image.SaveJpeg((m_folder.Path() / "q10.jpg").string(), 10, picture)));
    ASSERT_TRUE(Succeeded(image.SaveJpeg((m_folder.Path() / "q95.jpg").string(), 95, picture)));
    EXPECT_LT(fs::file_size(m_folder.Path() / "q10.jpg") * 2, fs::file_size(m_folder.Path() / "q95.jpg"));
}

TEST_F(SaveJpegTest, ColourAdjustmentChangesThePixelsOnlyWhenAsked) {
    // A flat BGR {50, 100, 200} is RGB 200, 100, 50, the order in which the values are passed to
    // ColorAdjuster for the expected colour.
    const Dib24 picture = MakeDib(32, 32, [](int, int) { return Bgr{50, 100, 200}; });
    CPhotoImage image;
    const fs::path plain = m_folder.Path() / "plain.jpg";
    const fs::path adjusted = m_folder.Path() / "adjusted.jpg";
    const ColorAdjustment shift{120, 0, 0};
    ASSERT_TRUE(Succeeded(image.SaveJpeg(plain.string(), 100, picture)));
    // Passing no adjustment, as the first save does, must leave the colour within 3. Passing
    // `shift` must give what ColorAdjuster computes for it.
    ASSERT_TRUE(Succeeded(image.SaveJpeg(adjusted.string(), 100, picture, &shift)));
    const Rgb expected = ColorAdjuster(shift).Adjust(200, 100, 50);
    const testing::RgbPicture plainPicture = testing::DecodeJpeg(ReadWholeFile(plain));
    const std::uint8_t* plainPixel = plainPicture.At(16, 16);
    const testing::RgbPicture adjustedPicture = testing::DecodeJpeg(ReadWholeFile(adjusted));
    const std::uint8_t* adjustedPixel = adjustedPicture.At(16, 16);
    EXPECT_NEAR(plainPixel[0], 200, 3);
    EXPECT_NEAR(plainPixel[1], 100, 3);
    EXPECT_NEAR(plainPixel[2], 50, 3);
    EXPECT_NEAR(adjustedPixel[0], expected.red, 3);
    EXPECT_NEAR(adjustedPixel[1], expected.green, 3);
    EXPECT_NEAR(adjustedPixel[2], expected.blue, 3);
}

TEST_F(SaveJpegTest, ExifOfALoadedPhotoIsNotCarriedOver) {
    // The source file begins with an EXIF segment. The save must start with JFIF instead, and no
    // APP1 (0xE1) segment may appear anywhere in its header.
    const fs::path source = m_folder.WriteFile("exif.jpg", testing::EncodeExifFirstJpeg(testing::PhotoLikePicture(64, 48)));
    CPhotoImage image;
    ASSERT_TRUE(Succeeded(image.LoadJpeg(source.string(), 1)));
    const fs::path saved = m_folder.Path() / "saved.jpg";
    ASSERT_TRUE(Succeeded(image.SaveJpeg(saved.string(), 60, image.Source())));
    const std::string bytes = ReadWholeFile(saved);
    EXPECT_FALSE(StartsWithApp1(bytes));
    const auto segments = ListHeaderSegments(bytes);
    ASSERT_FALSE(segments.empty());
    EXPECT_TRUE(IsJfifSegment(bytes, segments.front()));
    for (const JpegSegment& segment : segments)
        EXPECT_NE(segment.marker, 0xE1);
}

TEST_F(SaveJpegTest, LongPathsWork) {
    fs::path folder = m_folder.Path();
    // Six folder levels of 60 characters each, plus separators and the file name, push the path
    // past 300 bytes.
    for (int level = 0; level < 6; ++level)
        folder /= std::string(60, static_cast<char>('a' + level));
    fs::create_directories(folder);
    const fs::path path = folder / "long-name-beyond-256-bytes.jpg";
    ASSERT_GT(path.string().size(), 300u);
    CPhotoImage image;
    EXPECT_TRUE(Succeeded(image.SaveJpeg(path.string(), 70, Picture())));
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(SaveJpegTest, FailuresSayWhyAndLeaveNoFile) {
    CPhotoImage image;
    const fs::path missingFolder = m_folder.Path() / "no-such-folder" / "out.jpg";
    // The core prints nothing: the reason is in the result.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(image.SaveJpeg(missingFolder.string(), 60, Picture()), std::errc::no_such_file_or_directory);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The missing folder must not be created by the failed save.
    EXPECT_FALSE(fs::exists(missingFolder.parent_path()));

    const fs::path plainFile = m_folder.WriteFile("plain", "x");
    // A regular file used as the parent folder gives not_a_directory.
    EXPECT_EQ(image.SaveJpeg((plainFile / "out.jpg").string(), 60, Picture()), std::errc::not_a_directory);

    const fs::path empty = m_folder.Path() / "empty.jpg";
    // An empty Dib24 is refused with NoPicture, and no file is created.
    EXPECT_EQ(image.SaveJpeg(empty.string(), 60, Dib24()), ImageError::NoPicture);
    EXPECT_FALSE(fs::exists(empty));
    // Only "plain" is left in the folder, so no failed save left a partial file or a temporary
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 1);
}

// An output is a file that takes the name: a device or pipe there is left alone.
TEST_F(SaveJpegTest, ADeviceOrPipeAtTheNameIsLeftAlone) {
    CPhotoImage image;
    // /dev/null must still be a character device after the save is refused.
    EXPECT_EQ(image.SaveJpeg("/dev/null", 95, Picture()), files::FileError::NotRegularFile);
    struct stat device {};
    ASSERT_EQ(::stat("/dev/null", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));
    const fs::path pipe = m_folder.Path() / "outs.jpg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(image.SaveJpeg(pipe.string(), 95, Picture()), files::FileError::NotRegularFile);
    // The single entry left is the pipe itself, unchanged.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 1);
}

TEST_F(SaveJpegTest, AFailedEncodeLeavesTheFileAtTheNameAndNoTemporary) {
    const fs::path path = m_folder.WriteFile("out.jpg", "the earlier result");
    // Wider than a JPEG may be: the library refuses it after the staged file was made.
    const Dib24 tooWide = MakeDib(70000, 1, [](int, int) { return Bgr{1, 2, 3}; });
    CPhotoImage image;
    // The expected error is CannotEncode. The earlier file keeps its bytes, and the single entry
    // shows the staged file was removed.
    EXPECT_EQ(image.SaveJpeg(path.string(), 60, tooWide), ImageError::CannotEncode);
    EXPECT_EQ(ReadWholeFile(path), "the earlier result");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 1);
}

// Nothing at an output name is lost: another file goes to the trash, a link there is replaced
// itself (and trashed) without its target being written, the same bytes again are just replaced.
TEST_F(SaveJpegTest, AnOutputTakesTheNameAndWhatHadItGoesToTheTrash) {
    const testing::ScopedTrashHome trash(m_folder.Path() / "data");
    CPhotoImage image;
    const fs::path path = m_folder.WriteFile("dogs.jpg", "a different photo");
    std::string trashed;
    // The file at the name holds different bytes, so it is moved to the trash, and its trash path
    // is returned through `trashed`.
    ASSERT_TRUE(Succeeded(image.SaveJpeg(path.string(), 60, Picture(), nullptr, &trashed)));
    EXPECT_EQ(testing::DecodeJpeg(ReadWholeFile(path)).width, 101);
    EXPECT_EQ(trashed, trash.Trashed("dogs.jpg").string());
    EXPECT_EQ(ReadWholeFile(trashed), "a different photo");

    const std::string written = ReadWholeFile(path);
    // Saving the same picture again produces identical bytes, so nothing is trashed and `trashed`
    // comes back empty.
    ASSERT_TRUE(Succeeded(image.SaveJpeg(path.string(), 60, Picture(), nullptr, &trashed)));
    EXPECT_EQ(trashed, "");
    EXPECT_EQ(ReadWholeFile(path), written);

    const fs::path target = m_folder.WriteFile("target", "not to be written");
    const fs::path link = m_folder.Path() / "link.jpg";
    fs::create_symlink(target, link);
    // The link itself takes the new file's place and goes to the trash as a link, so its target is
    // never written.
    ASSERT_TRUE(Succeeded(image.SaveJpeg(link.string(), 60, Picture(), nullptr, &trashed)));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(testing::DecodeJpeg(ReadWholeFile(link)).width, 101);
    EXPECT_EQ(ReadWholeFile(target), "not to be written");
    EXPECT_TRUE(fs::is_symlink(trashed));
    // The photo, the link's target and the trash's data folder: no temporary is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 4);
}

TEST_F(SaveJpegTest, AFolderAtTheNameIsLeftAndReported) {
    const fs::path folder = m_folder.Path() / "outs.jpg";
    fs::create_directory(folder);
    CPhotoImage image;
    // A folder at the name is reported as is_a_directory and left as it is. It must be the only
    // entry afterwards.
    EXPECT_EQ(image.SaveJpeg(folder.string(), 60, Picture()), std::errc::is_a_directory);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 1);
}

TEST(CameraJpegs, DecodeAtFullAndEighthSize) {
    const fs::path folder = testing::CameraJpegFolder();
    if (folder.empty())
        GTEST_SKIP() << "no camera JPEGs beside the checkout";
    int decoded = 0;
    // Extensions are compared case-sensitively, so only ".jpg", ".jpeg" and ".JPG" files are
    // tried.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".jpg" && extension != ".jpeg" && extension != ".JPG")
            continue;
        CPhotoImage full;
        CPhotoImage eighth;
        const bool fullDecoded = !full.LoadJpeg(entry.path().string(), 1);
        // The full-size and eighth-size loads must succeed or fail together for each file. Files
        // that fail both are skipped without counting toward the total.
        EXPECT_EQ(!eighth.LoadJpeg(entry.path().string(), 8), fullDecoded) << entry.path();
        if (!fullDecoded)
            continue;
        ++decoded;
        // The eighth size is the full size divided by 8, rounded up. For example, 4000 gives 500
        // and 4001 gives 501.
        EXPECT_EQ(eighth.Width(), (full.Width() + 7) / 8) << entry.path();
        EXPECT_EQ(eighth.Height(), (full.Height() + 7) / 8) << entry.path();
        TemporaryFolder output;
        EXPECT_TRUE(Succeeded(eighth.SaveJpeg((output.Path() / "s.jpg").string(), 60, eighth.Source())));
    }
    // More than 50 of the camera files must have decoded for the test to pass.
    EXPECT_GT(decoded, 50);
}

}  // namespace
}  // namespace snapkeep
