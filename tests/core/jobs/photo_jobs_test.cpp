/*
 * Tests for the two photo jobs, shrinking and transforming, run over a drop of paths. The helpers
 * pass each drop through JpegFilesOf, run the job, and collect one PhotoJobResult per handled
 * photo into a vector through CollectInto. Outputs reduces those results to their output paths so
 * a whole drop can be checked in one comparison. Each test writes its inputs into its own
 * TemporaryFolder. It then checks output names, decoded sizes, bright corners, coefficients or the
 * files left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/image/image_error.h"
#include "core/image/jpeg_transformer.h"
#include "core/jobs/jpeg_files.h"
#include "core/jobs/shrink_photos.h"
#include "core/jobs/transform_photos.h"
#include "support/jpeg_fixture.h"
#include "support/temporary_folder.h"
#include "support/trash_home.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;

// Builds a photo-like picture of the given size and seed and encodes it with EncodeExifFirstJpeg;
// by default it is 64 × 48.
std::string Photo(int width = 64, int height = 48, unsigned seed = 1) {
    return EncodeExifFirstJpeg(PhotoLikePicture(width, height, seed));
}

// What a pad does with a drop: the JPEG files among the paths, shrunk or turned.
std::vector<PhotoJobResult> Shrink(const std::vector<std::string>& paths, const ShrinkRequest& request,
                                   const BatchOptions& options = {}) {
    // Results arrive through the CollectInto callback, so the vector holds only the photos the job
    // reported, in the order it reported them.
    std::vector<PhotoJobResult> results;
    // JpegFilesOf goes by content rather than name: the tests show a .jpg of text, an empty .jpg
    // and a folder named DCIM.jpg dropped, while a JPEG named only "photo" is kept.
    ShrinkPhotos(JpegFilesOf(paths), request, CollectInto(results), options);
    return results;
}

// With keepOriginal the result is written beside the photo as the stem plus "r.jpg"; without it
// the photo's own path is rewritten, as EveryChoiceWithAndWithoutKeepingThePhoto checks.
std::vector<PhotoJobResult> Transform(const std::vector<std::string>& paths, int code, bool keepOriginal) {
    std::vector<PhotoJobResult> results;
    TransformPhotos(JpegFilesOf(paths), code, keepOriginal, CollectInto(results));
    return results;
}

// Keeps one entry per result, including the empty output of a photo that got no output name, so
// positions line up with the results.
std::vector<std::string> Outputs(const std::vector<PhotoJobResult>& outcomes) {
    std::vector<std::string> outputs;
    for (const PhotoJobResult& outcome : outcomes)
        outputs.push_back(outcome.output);
    return outputs;
}

// The output name is the file name up to its last period, then "s.jpg": "a.b.jpg" gives
// "a.bs.jpg", and the period in the folder "2004.07" is ignored.
TEST(ShrinkPhotos, WritesEachCopyBesideItsPhotoOrInTheOutputFolderNamedByTheLastPeriod) {
    TemporaryFolder folder;
    const std::string photo = folder.WriteFile("in/IMG_0001.JPG", Photo(64, 48)).string();
    const std::string dotted = folder.WriteFile("in/a.b.jpg", Photo()).string();
    const std::string inDottedFolder = folder.WriteFile("in/2004.07/IMG_0002.JPG", Photo()).string();
    const std::string noPeriod = folder.WriteFile("in/2004.07/photo", Photo()).string();

    // The file without a period sits third in the drop, so its empty output is expected third:
    // results follow the drop's order.
    const std::vector<std::string> drop = {photo, dotted, noPeriod, inDottedFolder};
    ShrinkRequest beside;
    beside.denominator = 2;
    const std::vector<PhotoJobResult> besideOutcomes = Shrink(drop, beside);
    EXPECT_EQ(Outputs(besideOutcomes),
              (std::vector<std::string>{(folder.Path() / "in/IMG_0001s.jpg").string(),
                                        (folder.Path() / "in/a.bs.jpg").string(), "",
                                        (folder.Path() / "in/2004.07/IMG_0002s.jpg").string()}));
    for (const PhotoJobResult& outcome : besideOutcomes)
        EXPECT_FALSE(outcome.error) << outcome.input << ": " << outcome.error.message();
    // Denominator 2 halves each side: 64 × 48 becomes 32 × 24.
    const RgbPicture half = DecodeJpeg(ReadWholeFile(folder.Path() / "in/IMG_0001s.jpg"));
    EXPECT_EQ(half.width, 32);
    EXPECT_EQ(half.height, 24);
    // The file without an extension got no copy of its own and nothing beside it.
    EXPECT_EQ(NamesIn(folder.Path() / "in/2004.07"), (std::vector<std::string>{"IMG_0002.JPG", "IMG_0002s.jpg", "photo"}));

    ShrinkRequest intoFolder;
    intoFolder.denominator = 4;
    // A non-ASCII folder name checks that the output path is built and opened without mangling its
    // characters.
    intoFolder.outputFolder = (folder.Path() / "縮小画像フォルダ").string();
    fs::create_directories(intoFolder.outputFolder);
    EXPECT_EQ(Outputs(Shrink({photo}, intoFolder)),
              (std::vector<std::string>{(folder.Path() / "縮小画像フォルダ/IMG_0001s.jpg").string()}));
    // Denominator 4 takes the 64-pixel width down to 16.
    EXPECT_EQ(DecodeJpeg(ReadWholeFile(folder.Path() / "縮小画像フォルダ/IMG_0001s.jpg")).width, 16);
}

TEST(ShrinkPhotos, CopiesOfTurnedPhotosComeOutUprightWithoutAnOrientation) {
    // Every photo shows 64 × 32 with a bright top-left corner, whichever way it is stored.
    TemporaryFolder folder;
    std::vector<std::string> photos;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        // The main picture and the smaller second picture are both stored turned for the
        // orientation, so a viewer that honours the tag shows them the same way up.
        const std::string photo = EncodeCameraJpeg(StoredForOrientation(CornerPicture(64, 32, 16), orientation),
                                                   StoredForOrientation(CornerPicture(32, 16, 8), orientation),
                                                   orientation);
        photos.push_back(folder.WriteFile("o" + std::to_string(orientation) + ".jpg", photo).string());
    }
    ShrinkRequest request;
    request.denominator = 2;
    const std::vector<PhotoJobResult> results = Shrink(photos, request);
    ASSERT_EQ(results.size(), photos.size());
    for (const PhotoJobResult& result : results) {
        SCOPED_TRACE(result.input);
        ASSERT_EQ(result.status, PhotoJobStatus::Written);
        const std::string copy = ReadWholeFile(result.output);
        // No EXIF block: the copy shows as its pixels stand.
        EXPECT_EQ(copy.find("Exif"), std::string::npos);
        const RgbPicture shrunk = DecodeJpeg(copy);
        EXPECT_EQ(shrunk.width, 32);
        EXPECT_EQ(shrunk.height, 16);
        EXPECT_EQ(BrightCorner(shrunk, 4), Corner::TopLeft);
    }
}

TEST(TransformPhotos, ATurnedPhotoIsTurnedAsItIsShown) {
    // Stored on its side (orientation 6), mirrored left to right as shown: in place and as a copy.
    TemporaryFolder folder;
    // The same bytes are written again on each pass, because the pass without keeping rewrites
    // side.jpg in place.
    const std::string photo = SidewaysCornerPhoto();
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        const std::string path = folder.WriteFile("side.jpg", photo).string();
        const std::vector<PhotoJobResult> results = Transform({path}, TransformFlipHorizontal, keep);
        ASSERT_EQ(results.size(), 1u);
        ASSERT_EQ(results[0].status, PhotoJobStatus::Written);
        const RgbPicture written = DecodeJpeg(ReadWholeFile(results[0].output));
        EXPECT_EQ(written.width, 64);
        EXPECT_EQ(written.height, 32);
        // After the flip the picture as shown keeps its 64 × 32 shape, and its bright corner moves
        // from top left to top right.
        EXPECT_EQ(BrightCorner(written, 8), Corner::TopRight);
    }
}

TEST(ShrinkPhotos, SkipsFoldersAndFilesThatAreNotJpegWithoutTouchingThem) {
    TemporaryFolder folder;
    const std::string photo = folder.WriteFile("in/IMG_0001.JPG", Photo()).string();
    const std::string text = folder.WriteFile("in/notes.jpg", "not a photo").string();
    const std::string empty = folder.WriteFile("in/empty.jpg", "").string();
    fs::create_directories(folder.Path() / "in/DCIM.jpg");
    const std::string directory = (folder.Path() / "in/DCIM.jpg").string();

    // A default request writes the copy beside the photo, and the files that were skipped get no
    // result at all.
    const std::vector<PhotoJobResult> outcomes = Shrink({text, directory, photo, empty}, {});
    EXPECT_EQ(Outputs(outcomes), (std::vector<std::string>{(folder.Path() / "in/IMG_0001s.jpg").string()}));
    EXPECT_EQ(NamesIn(folder.Path() / "in"),
              (std::vector<std::string>{"DCIM.jpg", "IMG_0001.JPG", "IMG_0001s.jpg", "empty.jpg", "notes.jpg"}));
    // The folder named like a JPEG gets nothing written into it.
    EXPECT_TRUE(fs::is_empty(directory));
    EXPECT_EQ(ReadWholeFile(text), "not a photo");
}

TEST(ShrinkPhotos, AppliesTheColourAdjustmentOnlyWhenAsked) {
    TemporaryFolder folder;
    const std::string photo = folder.WriteFile("grey.jpg", EncodeJpeg(FlatPicture(32, 32, 128, 128, 128))).string();
    ShrinkRequest request;
    // Denominator 1 keeps the 32 × 32 size, so the centre pixel at (16, 16) compares like for
    // like.
    request.denominator = 1;
    request.quality = 90;
    Shrink({photo}, request);
    const RgbPicture plain = DecodeJpeg(ReadWholeFile(folder.Path() / "greys.jpg"));
    request.colour = ColorAdjustment{0, 0, 50};
    // This second run writes to the same name, greys.jpg, and the second read sees the newer copy.
    Shrink({photo}, request);
    const RgbPicture lighter = DecodeJpeg(ReadWholeFile(folder.Path() / "greys.jpg"));
    // A JPEG round trip of flat grey 128 may drift by a few levels, hence the tolerance of 3; the
    // adjusted copy must be lighter by more than 40.
    EXPECT_NEAR(plain.At(16, 16)[0], 128, 3);
    EXPECT_GT(lighter.At(16, 16)[0], plain.At(16, 16)[0] + 40);
}

// Photos of one name from several folders all go into the one output folder: a drop run on both
// processors writes exactly the files a run of one photo after the other writes.
TEST(ShrinkPhotos, ManyPhotosOnAllProcessorsWriteWhatOneAfterTheOtherWrites) {
    // Indices 0, 3, 6 and 9 share the name IMG_0001.JPG in different card folders. Every width
    // differs (48 + 8 × index), so each output's bytes tell which photo it came from.
    const auto run = [](unsigned workers, std::vector<std::pair<std::string, std::string>>& written) {
        TemporaryFolder folder;
        std::vector<std::string> drop;
        for (int index = 0; index < 12; ++index) {
            const std::string name = index % 3 == 0 ? "IMG_0001.JPG" : "IMG_00" + std::to_string(10 + index) + ".JPG";
            drop.push_back(folder.WriteFile("card" + std::to_string(index) + "/" + name,
                                            Photo(48 + index * 8, 40, static_cast<unsigned>(index)))
                               .string());
        }
        ShrinkRequest request;
        request.outputFolder = (folder.Path() / "out").string();
        fs::create_directories(request.outputFolder);
        BatchOptions options;
        options.workers = workers;
        const std::vector<PhotoJobResult> outcomes = Shrink(drop, request, options);
        // Every photo in the drop yields a result, including those whose names clash in the shared
        // output folder.
        EXPECT_EQ(outcomes.size(), drop.size());
        for (const std::string& name : NamesIn(folder.Path() / "out"))
            written.emplace_back(name, ReadWholeFile(folder.Path() / "out" / name));
    };
    std::vector<std::pair<std::string, std::string>> oneByOne;
    std::vector<std::pair<std::string, std::string>> parallel;
    run(1, oneByOne);
    run(2, parallel);
    // Twelve files means no clashing photo overwrote another. Equal name and byte pairs for one
    // and two workers show that suffixes follow the drop's order, not which worker finishes first.
    ASSERT_EQ(oneByOne.size(), 12u);
    EXPECT_EQ(parallel, oneByOne);
    EXPECT_EQ(oneByOne[0].first, "IMG_0001s.jpg");
    // The sorted listing puts "IMG_0001s.jpg" before "IMG_0001s_1.jpg" because '.' sorts before
    // '_'; a clash adds "_1", "_2" and so on.
    EXPECT_EQ(oneByOne[1].first, "IMG_0001s_1.jpg");
}

TEST(ShrinkPhotos, AFileAtTheOutputNameGoesToTheTrashAndALinkThereIsNotWrittenThrough) {
    TemporaryFolder folder;
    // Points the trash into the temporary folder so the displaced file can be read back from
    // trashedPath.
    ScopedTrashHome trash(folder.Path() / "data");
    const std::string photo = folder.WriteFile("in/IMG_0001.JPG", Photo()).string();
    folder.WriteFile("in/IMG_0001s.jpg", "an older copy");
    const std::vector<PhotoJobResult> outcomes = Shrink({photo}, {});
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].error);
    EXPECT_EQ(ReadWholeFile(outcomes[0].trashedPath), "an older copy");
    // A default request halves the width: 64 becomes 32.
    EXPECT_EQ(DecodeJpeg(ReadWholeFile(outcomes[0].output)).width, 32);

    const std::string target = folder.WriteFile("elsewhere/kept.jpg", "someone else's file").string();
    const std::string second = folder.WriteFile("in/IMG_0002.JPG", Photo()).string();
    // A symbolic link now sits at the output name and points at an unrelated file.
    fs::create_symlink(target, folder.Path() / "in/IMG_0002s.jpg");
    ASSERT_EQ(Shrink({second}, {}).size(), 1u);
    EXPECT_EQ(ReadWholeFile(target), "someone else's file");
    // The link itself was replaced by the copy rather than followed, so the target keeps its text.
    EXPECT_FALSE(fs::is_symlink(folder.Path() / "in/IMG_0002s.jpg"));
}

TEST(TransformPhotos, EveryChoiceWithAndWithoutKeepingThePhoto) {
    const int codes[] = {TransformRotate90,       TransformRotate270, TransformRotate180, TransformFlipVertical,
                         TransformFlipHorizontal, TransformTranspose, TransformTransverse};
    for (const int code : codes) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE("code " + std::to_string(code) + (keep ? " keep" : " replace"));
            TemporaryFolder folder;
            const std::string original = EncodeExifFirstJpeg(PhotoLikePicture(64, 48), 90);
            const std::string photo = folder.WriteFile("a.jpg", original).string();
            std::string expected;
            // TransformJpegData gives the expected result directly; a false return means it
            // succeeded.
            ASSERT_FALSE(TransformJpegData(code, original, expected));

            const std::vector<PhotoJobResult> outcomes = Transform({photo}, code, keep);
            ASSERT_EQ(outcomes.size(), 1u);
            EXPECT_FALSE(outcomes[0].error);
            if (keep) {
                EXPECT_EQ(outcomes[0].output, (folder.Path() / "ar.jpg").string());
                EXPECT_EQ(ReadWholeFile(photo), original);
                // Comparison is by ReadCoefficients rather than whole bytes, so only the
                // transformed image data has to match the direct transform.
                EXPECT_EQ(ReadCoefficients(ReadWholeFile(folder.Path() / "ar.jpg")), ReadCoefficients(expected));
            } else {
                EXPECT_EQ(outcomes[0].output, photo);
                EXPECT_EQ(ReadCoefficients(ReadWholeFile(photo)), ReadCoefficients(expected));
                // Only a.jpg remains after an in-place replace, so no spare or side file is left
                // in the folder.
                EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"a.jpg"}));
            }
        }
    }
}

TEST(TransformPhotos, HandlesEveryPhotoOfTheDropInOrderAndSkipsTheRest) {
    TemporaryFolder folder;
    std::vector<std::string> drop;
    for (const char* name : {"c.jpg", "a.jpg", "b.jpg"})
        drop.push_back(folder.WriteFile(name, Photo()).string());
    // The drop becomes c, readme.txt, a, b and then the sub folder, so the outputs must keep that
    // order, not the alphabetical order of the names.
    drop.insert(drop.begin() + 1, folder.WriteFile("readme.txt", "text").string());
    fs::create_directories(folder.Path() / "sub");
    drop.push_back((folder.Path() / "sub").string());
    const std::vector<PhotoJobResult> outcomes = Transform(drop, TransformRotate180, true);
    EXPECT_EQ(Outputs(outcomes),
              (std::vector<std::string>{(folder.Path() / "cr.jpg").string(), (folder.Path() / "ar.jpg").string(),
                                        (folder.Path() / "br.jpg").string()}));
    EXPECT_EQ(ReadWholeFile(folder.Path() / "readme.txt"), "text");
}

// Each way a photo can end, as the command-line tool tells it: the photos are taken as given.
TEST(PhotoJobs, TellHowEachPhotoEnded) {
    TemporaryFolder folder;
    const std::string good = EncodeJpeg(PhotoLikePicture(64, 256));
    const std::string photo = folder.WriteFile("in/good.jpg", good).string();
    // Half the data closed with the end-of-image marker FF D9 gives a file that decodes only in
    // part.
    const std::string cut = folder.WriteFile("in/cut.jpg", good.substr(0, good.size() / 2) + "\xFF\xD9").string();
    const std::string text = folder.WriteFile("in/notes.jpg", "not a photo").string();
    const std::string noExtension = folder.WriteFile("in/photo", good).string();
    const std::string missing = (folder.Path() / "in/gone.jpg").string();
    // The out folder is never created, so writing there must fail.
    const std::string inFolder = (folder.Path() / "out/goods.jpg").string();

    // Each case gives the job, the input, the shrink output folder, the expected status, the
    // output path and whether that output should exist afterwards. Inputs that cannot be read
    // still report the name they would have been written to.
    const struct {
        const char* job;
        std::string photo;
        std::string outputFolder;  // for the shrinking: one that is not there cannot be written
        PhotoJobStatus status;
        std::string output;
        bool outputWritten;
    } cases[] = {
        {"shrink", photo, "", PhotoJobStatus::Written, (folder.Path() / "in/goods.jpg").string(), true},
        {"shrink", cut, "", PhotoJobStatus::WrittenInPart, (folder.Path() / "in/cuts.jpg").string(), true},
        {"shrink", text, "", PhotoJobStatus::NotRead, (folder.Path() / "in/notess.jpg").string(), false},
        {"shrink", missing, "", PhotoJobStatus::NotRead, (folder.Path() / "in/gones.jpg").string(), false},
        {"shrink", noExtension, "", PhotoJobStatus::NoOutputName, "", false},
        {"shrink", photo, (folder.Path() / "out").string(), PhotoJobStatus::NotWritten, inFolder, false},
        {"turn", photo, "", PhotoJobStatus::Written, (folder.Path() / "in/goodr.jpg").string(), true},
        {"turn", text, "", PhotoJobStatus::NotRead, (folder.Path() / "in/notesr.jpg").string(), false},
        {"turn", noExtension, "", PhotoJobStatus::NoOutputName, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.job) + " " + c.photo);
        std::vector<PhotoJobResult> results;
        if (std::string(c.job) == "shrink") {
            ShrinkRequest request;
            request.denominator = 1;
            request.outputFolder = c.outputFolder;
            // ShrinkPhotos is called here without JpegFilesOf, so text and missing files reach the
            // job and get a NotRead result of their own.
            ShrinkPhotos({c.photo}, request, CollectInto(results));
        } else {
            // Keeping the original means the turned copy gets the "r.jpg" name beside the photo.
            TransformPhotos({c.photo}, TransformRotate90, true, CollectInto(results));
        }
        ASSERT_EQ(results.size(), 1u);
        const PhotoJobResult& result = results[0];
        EXPECT_EQ(result.input, c.photo);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.output, c.output);
        // Only Written and NoOutputName carry no error; a photo without an output name is reported
        // but not treated as a failure.
        const bool failed = c.status != PhotoJobStatus::Written && c.status != PhotoJobStatus::NoOutputName;
        EXPECT_EQ(static_cast<bool>(result.error), failed) << result.error.message();
        if (c.status == PhotoJobStatus::WrittenInPart) {
            // A cut photo is still written, and its error says the source was damaged rather than
            // unreadable.
            EXPECT_EQ(result.error, ImageError::Damaged);
        }
        // An empty expected output stands for no name at all, so the file check is skipped and the
        // result must be false.
        EXPECT_EQ(!c.output.empty() && fs::exists(c.output), c.outputWritten);
        if (c.outputWritten)
            fs::remove(c.output);
    }
}

}  // namespace
}  // namespace snapkeep::testing
