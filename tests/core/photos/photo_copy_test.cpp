/*
 * Tests the filing of photos into a day folder through three entry points: CopyPhotoInto for a
 * file on disk, CopyPhotoFile for the same with a FilingResult, and PhotoCopyBatch for photos read
 * through a callback. Each filing ends in one of four outcomes. Copied means the photo went under
 * its own name, and AlreadyFiled means an identical file, or the source itself, holds the name.
 * KeptBeside means a different file holds it and the photo went under the next free numbered name;
 * Failed comes with an error and leaves nothing in the folder. A batch is filled with Add and
 * emptied by Finish, which returns results in the order added, and its CopyCheck decides whether
 * they are verified. FitToOpenFiles sizes copy groups to the number of open files allowed.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/files/file_error.h"
#include "core/photos/photo_copy.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using snapkeep::testing::ReadWholeFile;
using snapkeep::testing::NamesIn;
using snapkeep::testing::TemporaryFolder;
namespace fs = std::filesystem;

// Makes the day folder before each test, so the tests that expect success have a folder to file
// into.
class CopyPhotoIntoTest : public ::testing::Test {
protected:
    CopyPhotoIntoTest() { fs::create_directories(Day()); }

    // The path ends in a separator, so InDay can append a name directly. The folder names hold
    // characters outside ASCII.
    std::string Day() const { return (m_folder.Path() / "save/2004年/07月/12日").string() + "/"; }
    // Writes the bytes under card/ and returns the source's full path.
    std::string Source(const std::string& relative, const std::string& bytes) const {
        return m_folder.WriteFile("card/" + relative, bytes).string();
    }
    std::string InDay(const std::string& name) const { return Day() + name; }

    TemporaryFolder m_folder;
};

// A group holds 256 photos by default. The fitted count keeps part of the allowed descriptors for
// the rest of the program and gives four to each photo, never going below one or above the
// default. With 256 allowed, half is kept and 128 / 4 = 32. With 1024, only 256 are kept and 768 /
// 4 = 192. With 4, two are left, too few for one photo, yet one is still allowed.
TEST(FitToOpenFiles, GroupsShrinkToTheDescriptorsAllowedButKeepAPhoto) {
    const struct {
        std::size_t allowed;
        std::size_t photos;
    } cases[] = {
        {0, 256},          // the limit could not be read: as wanted
        {4, 1},            // hardly any: one photo a group still
        {256, 32},         // half kept for the rest, four a photo
        {1024, 192},       // 256 kept
        {1u << 20, 256},   // room enough: as wanted
    };
    for (const auto& c : cases) {
        const CopyGroupLimits fitted = FitToOpenFiles(CopyGroupLimits{}, c.allowed);
        EXPECT_EQ(fitted.photos, c.photos) << c.allowed;
        // The byte limit is never fitted.
        EXPECT_EQ(fitted.bytes, CopyGroupLimits{}.bytes) << c.allowed;
    }
}

TEST_F(CopyPhotoIntoTest, CopiesUnderItsOwnNameKeepingTheLastWriteTime) {
    // More than one copy chunk, and not a multiple of it.
    std::string bytes(200'003, '\0');
    for (std::size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<char>(index * 7 + 3);
    const std::string source = Source("DSC00001.JPG", bytes);
    // Access and modification times are both set, but only the modification seconds are checked on
    // the copy.
    const struct timespec times[2] = {{1089633600, 0}, {1089633600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);

    std::string filedAs;
    // Preset to an error, so the check below shows that a success clears it.
    std::error_code failure = std::make_error_code(std::errc::io_error);
    EXPECT_EQ(CopyPhotoInto(source, Day(), &filedAs, &failure), FilingOutcome::Copied);
    EXPECT_FALSE(failure);

    EXPECT_EQ(filedAs, InDay("DSC00001.JPG"));
    EXPECT_EQ(ReadWholeFile(filedAs), bytes);
    struct stat copied {};
    ASSERT_EQ(stat(filedAs.c_str(), &copied), 0);
    EXPECT_EQ(copied.st_mtim.tv_sec, 1089633600);
    // No temporary file is left behind.
    EXPECT_EQ(NamesIn(Day()), std::vector<std::string>({"DSC00001.JPG"}));
}

// Without the separator the name is still put inside the folder, not appended to the folder's own
// name.
TEST_F(CopyPhotoIntoTest, AcceptsAFolderWithoutTheTrailingSeparator) {
    const std::string source = Source("DSC00001.JPG", "photo");
    std::string folder = Day();
    folder.pop_back();
    EXPECT_EQ(CopyPhotoInto(source, folder), FilingOutcome::Copied);
    EXPECT_EQ(ReadWholeFile(InDay("DSC00001.JPG")), "photo");
}

TEST_F(CopyPhotoIntoTest, AnIdenticalFileAlreadyThereCountsAsFiled) {
    const std::string source = Source("DSC00001.JPG", "the same photo");
    // WriteFile takes a path relative to the temporary folder, hence the day path is made
    // relative.
    m_folder.WriteFile(fs::path(InDay("DSC00001.JPG")).lexically_relative(m_folder.Path()), "the same photo");

    std::string filedAs;
    EXPECT_EQ(CopyPhotoInto(source, Day(), &filedAs), FilingOutcome::AlreadyFiled);
    EXPECT_EQ(filedAs, InDay("DSC00001.JPG"));
    // No numbered copy was written beside it.
    EXPECT_EQ(NamesIn(Day()), std::vector<std::string>({"DSC00001.JPG"}));
}

// Each differing photo takes the lowest free number, _1 and then _2, and the files already there
// keep their content.
TEST_F(CopyPhotoIntoTest, ADifferentFileOfTheSameNameIsKeptAndThePhotoWrittenBeside) {
    const std::string first = Source("a/DSC00001.JPG", "first photo");
    // Same size, different bytes: only the content tells them apart.
    const std::string second = Source("b/DSC00001.JPG", "other photo");
    const std::string third = Source("c/DSC00001.JPG", "third, longer photo");

    EXPECT_EQ(CopyPhotoInto(first, Day()), FilingOutcome::Copied);
    std::string filedAs;
    EXPECT_EQ(CopyPhotoInto(second, Day(), &filedAs), FilingOutcome::KeptBeside);
    EXPECT_EQ(filedAs, InDay("DSC00001_1.JPG"));
    EXPECT_EQ(CopyPhotoInto(third, Day(), &filedAs), FilingOutcome::KeptBeside);
    EXPECT_EQ(filedAs, InDay("DSC00001_2.JPG"));

    EXPECT_EQ(ReadWholeFile(InDay("DSC00001.JPG")), "first photo");
    EXPECT_EQ(ReadWholeFile(InDay("DSC00001_1.JPG")), "other photo");
    EXPECT_EQ(ReadWholeFile(InDay("DSC00001_2.JPG")), "third, longer photo");
}

// Filing again compares at the plain name and then at the numbered ones. The second photo differs
// from DSC00001.JPG and is found at DSC00001_1.JPG, so no _2 is made.
TEST_F(CopyPhotoIntoTest, FilingTheSamePhotosAgainAddsNothing) {
    const std::string first = Source("a/DSC00001.JPG", "first photo");
    const std::string second = Source("b/DSC00001.JPG", "other photo");
    ASSERT_EQ(CopyPhotoInto(first, Day()), FilingOutcome::Copied);
    ASSERT_EQ(CopyPhotoInto(second, Day()), FilingOutcome::KeptBeside);

    std::string filedAs;
    EXPECT_EQ(CopyPhotoInto(second, Day(), &filedAs), FilingOutcome::AlreadyFiled);
    EXPECT_EQ(filedAs, InDay("DSC00001_1.JPG"));
    EXPECT_EQ(CopyPhotoInto(first, Day()), FilingOutcome::AlreadyFiled);
    EXPECT_EQ(NamesIn(Day()), std::vector<std::string>({"DSC00001.JPG", "DSC00001_1.JPG"}));
}

// With no extension to put the number before, the number goes after the whole name.
TEST_F(CopyPhotoIntoTest, ANameWithoutExtensionGetsTheNumberAtTheEnd) {
    const std::string first = Source("a/PHOTO", "one");
    const std::string second = Source("b/PHOTO", "two");
    ASSERT_EQ(CopyPhotoInto(first, Day()), FilingOutcome::Copied);
    EXPECT_EQ(CopyPhotoInto(second, Day()), FilingOutcome::KeptBeside);
    EXPECT_EQ(ReadWholeFile(InDay("PHOTO_1")), "two");
}

// Through the linked folder, the target name is the source itself; the same holds for the card
// folder given without a separator. Both count as filed, and nothing is written over the only
// copy.
TEST_F(CopyPhotoIntoTest, TheSameFileReachedByAnotherPathIsLeftWhole) {
    const std::string source = Source("DSC00001.JPG", "the only copy of this photo");
    const fs::path linkedFolder = m_folder.Path() / "linked";
    fs::create_directory_symlink(m_folder.Path() / "card", linkedFolder);

    EXPECT_EQ(CopyPhotoInto(source, linkedFolder.string() + "/"), FilingOutcome::AlreadyFiled);
    EXPECT_EQ(CopyPhotoInto(source, (m_folder.Path() / "card").string()), FilingOutcome::AlreadyFiled);
    EXPECT_EQ(ReadWholeFile(source), "the only copy of this photo");
    EXPECT_EQ(NamesIn(m_folder.Path() / "card"), std::vector<std::string>({"DSC00001.JPG"}));
}

// A link holding the name counts as taken even when it points nowhere, so the photo goes to _1 and
// the link stays.
TEST_F(CopyPhotoIntoTest, ADanglingLinkHoldingTheNameIsNotReplaced) {
    const std::string source = Source("DSC00001.JPG", "photo");
    fs::create_symlink(m_folder.Path() / "nowhere", InDay("DSC00001.JPG"));

    std::string filedAs;
    EXPECT_EQ(CopyPhotoInto(source, Day(), &filedAs), FilingOutcome::KeptBeside);
    EXPECT_EQ(filedAs, InDay("DSC00001_1.JPG"));
    EXPECT_TRUE(fs::is_symlink(InDay("DSC00001.JPG")));
}

// A named pipe is refused with invalid_argument instead of the copy waiting on it for data.
// filedAs may be null.
TEST_F(CopyPhotoIntoTest, APipeNamedLikeAPhotoFailsInsteadOfWaiting) {
    const std::string pipe = (m_folder.Path() / "card/DSC00009.JPG").string();
    fs::create_directories(m_folder.Path() / "card");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::error_code failure;
    EXPECT_EQ(CopyPhotoInto(pipe, Day(), nullptr, &failure), FilingOutcome::Failed);
    EXPECT_EQ(failure, std::errc::invalid_argument);
    EXPECT_TRUE(fs::is_empty(Day()));
}

// CopyPhotoFile reports the same case as a FilingResult. Here the source and the filed file are
// one file, so verified stays false.
TEST_F(CopyPhotoIntoTest, OneFileReachedAgainIsFiledButNeverVerified) {
    const std::string source = Source("DSC00001.JPG", "the only copy of this photo");
    const FilingResult result = CopyPhotoFile(source, (m_folder.Path() / "card").string());
    EXPECT_EQ(result.outcome, FilingOutcome::AlreadyFiled);
    EXPECT_FALSE(result.verified) << "deleting the source would delete the only copy";
}

// Builds a photo whose bytes come from memory. Its size is left at PhotoToFile's default; the
// tests that want a file in place compared set the size themselves.
PhotoToFile FromMemory(const std::string& folder, const std::string& name, const std::string& bytes) {
    PhotoToFile photo;
    photo.folder = folder;
    photo.name = name;
    // The copy should take this modification time, which the group test checks on a numbered copy.
    photo.modifyTime = {1089633600, 0};
    photo.accessTime = photo.modifyTime;
    // Handed over in pieces of five bytes, as a camera hands its data over in blocks.
    photo.read = [bytes](const files::ByteSink& sink) {
        // Any sink error ends the reading and is returned. The last piece may be shorter than five
        // bytes.
        for (std::size_t offset = 0; offset < bytes.size(); offset += 5)
            if (const std::error_code error = sink(std::string_view(bytes).substr(offset, 5)))
                return error;
        return std::error_code();
    };
    return photo;
}

// The copy of A.JPG made earlier in the batch counts as held for the later photos. The identical
// second photo is AlreadyFiled and the differing third goes to A_1, while the fourth's folder has
// its own names. A name with a folder in it fails as NotPlainName, with no filed name.
TEST_F(CopyPhotoIntoTest, AGroupIsFiledInItsOrderAndEveryCopyIsVerified) {
    const std::string otherDay = (m_folder.Path() / "save/2004年/07月/13日").string();
    std::filesystem::create_directories(otherDay);
    m_folder.WriteFile(fs::path(InDay("HELD.JPG")).lexically_relative(m_folder.Path()), "held before");

    PhotoCopyBatch batch;
    batch.Add(FromMemory(Day(), "A.JPG", "photo a, first"));
    batch.Add(FromMemory(Day(), "A.JPG", "photo a, first"));         // the same photo again
    batch.Add(FromMemory(Day(), "A.JPG", "another photo a"));        // another photo of that name
    batch.Add(FromMemory(otherDay, "A.JPG", "photo a, first"));      // the same name in another folder
    batch.Add(FromMemory(Day(), "HELD.JPG", "held before"));         // a file the folder held already
    batch.Add(FromMemory(Day(), "../A.JPG", "a name with a folder in it"));
    EXPECT_EQ(batch.Count(), 6u);
    const std::vector<FilingResult> results = batch.Finish();
    // Finish empties the batch.
    EXPECT_EQ(batch.Count(), 0u);

    ASSERT_EQ(results.size(), 6u);
    const std::vector<std::pair<FilingOutcome, std::string>> expected = {
        {FilingOutcome::Copied, InDay("A.JPG")},          {FilingOutcome::AlreadyFiled, InDay("A.JPG")},
        {FilingOutcome::KeptBeside, InDay("A_1.JPG")}, {FilingOutcome::Copied, otherDay + "/A.JPG"},
        {FilingOutcome::AlreadyFiled, InDay("HELD.JPG")}, {FilingOutcome::Failed, ""},
    };
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(results[index].outcome, expected[index].first) << index;
        EXPECT_EQ(results[index].filedAs, expected[index].second) << index;
        // Verified is set for every outcome but Failed, files found in place included.
        EXPECT_EQ(results[index].verified, expected[index].first != FilingOutcome::Failed) << index;
    }
    EXPECT_EQ(results[5].error, files::FileError::NotPlainName);
    EXPECT_EQ(ReadWholeFile(InDay("A.JPG")), "photo a, first");
    EXPECT_EQ(ReadWholeFile(InDay("A_1.JPG")), "another photo a");
    // No temporary files remain in the day folder.
    EXPECT_EQ(NamesIn(Day()), std::vector<std::string>({"A.JPG", "A_1.JPG", "HELD.JPG"}));
    struct stat copied {};
    ASSERT_EQ(stat(InDay("A_1.JPG").c_str(), &copied), 0);
    // The numbered copy also takes its modification time from the photo.
    EXPECT_EQ(copied.st_mtim.tv_sec, 1089633600);
}

// FlushOnly gives the same outcomes and names as the group above, but never marks a result
// verified, not even one found in place.
TEST_F(CopyPhotoIntoTest, AGroupThatIsOnlyFlushedIsFiledAlikeButNeverVerified) {
    m_folder.WriteFile(fs::path(InDay("HELD.JPG")).lexically_relative(m_folder.Path()), "held before");
    PhotoCopyBatch batch(CopyCheck::FlushOnly);
    batch.Add(FromMemory(Day(), "A.JPG", "photo a"));
    batch.Add(FromMemory(Day(), "A.JPG", "another photo a"));
    batch.Add(FromMemory(Day(), "HELD.JPG", "held before"));
    const std::vector<FilingResult> results = batch.Finish();

    ASSERT_EQ(results.size(), 3u);
    const FilingOutcome expected[] = {FilingOutcome::Copied, FilingOutcome::KeptBeside, FilingOutcome::AlreadyFiled};
    for (std::size_t index = 0; index < results.size(); ++index) {
        EXPECT_EQ(results[index].outcome, expected[index]) << index;
        EXPECT_FALSE(results[index].verified) << index;
    }
    EXPECT_EQ(ReadWholeFile(InDay("A.JPG")), "photo a");
    EXPECT_EQ(ReadWholeFile(InDay("A_1.JPG")), "another photo a");
    EXPECT_EQ(NamesIn(Day()), std::vector<std::string>({"A.JPG", "A_1.JPG", "HELD.JPG"}));
}

// A photo whose size the source reports is compared, as it is read, with a file of that size at
// its name: found whole it is filed without a copy; a difference anywhere begins the copy, whose
// first bytes come from the file as compared.
TEST_F(CopyPhotoIntoTest, AFileOfThePhotosSizeAtItsNameIsComparedAsThePhotoIsRead) {
    const std::string held = "the photo held in the folder before.";
    const struct {
        const char* what;
        std::string photo;
        CopyCheck check;
        FilingOutcome outcome;
        const char* filedAs;
    } cases[] = {
        {"the same bytes", held, CopyCheck::ReadBack, FilingOutcome::AlreadyFiled, "A.JPG"},
        {"the same bytes, flushed only", held, CopyCheck::FlushOnly, FilingOutcome::AlreadyFiled, "A.JPG"},
        {"the last byte differs", held.substr(0, held.size() - 1) + "!", CopyCheck::ReadBack,
         FilingOutcome::KeptBeside, "A_1.JPG"},
        {"the first byte differs", "T" + held.substr(1), CopyCheck::ReadBack, FilingOutcome::KeptBeside, "A_1.JPG"},
        {"the photo is longer", held + "more", CopyCheck::ReadBack, FilingOutcome::KeptBeside, "A_1.JPG"},
        {"the photo is shorter than reported", held.substr(0, 20), CopyCheck::ReadBack, FilingOutcome::KeptBeside,
         "A_1.JPG"},
    };
    // Each case starts from a day folder holding only the file in place.
    for (const auto& c : cases) {
        fs::remove_all(Day());
        fs::create_directories(Day());
        m_folder.WriteFile(fs::path(InDay("A.JPG")).lexically_relative(m_folder.Path()), held);
        // The inode before the filing tells a file found in place from one written anew.
        struct stat before {};
        ASSERT_EQ(stat(InDay("A.JPG").c_str(), &before), 0);
        PhotoToFile photo = FromMemory(Day(), "A.JPG", c.photo);
        // The reported size, always the held file's, is what makes the batch compare the photo
        // with A.JPG, even when the photo turns out longer or shorter.
        photo.size = held.size();

        PhotoCopyBatch batch(c.check);
        batch.Add(std::move(photo));
        const std::vector<FilingResult> results = batch.Finish();

        ASSERT_EQ(results.size(), 1u) << c.what;
        const FilingResult& result = results[0];
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.filedAs, InDay(c.filedAs)) << c.what;
        // Only ReadBack verifies, files found in place included.
        EXPECT_EQ(result.verified, c.check == CopyCheck::ReadBack) << c.what;
        EXPECT_EQ(ReadWholeFile(result.filedAs), c.photo) << c.what;
        // The size counts the bytes actually read: 20 when the photo is shorter than reported, 40
        // when it is longer.
        EXPECT_EQ(result.size, c.photo.size()) << c.what;
        EXPECT_EQ(ReadWholeFile(InDay("A.JPG")), held) << c.what;
        struct stat filed {};
        ASSERT_EQ(stat(result.filedAs.c_str(), &filed), 0) << c.what;
        EXPECT_EQ(result.copy.inode, filed.st_ino) << c.what;
        // The file keeps its inode exactly when it is found in place; every other outcome writes a
        // new file.
        EXPECT_EQ(filed.st_ino == before.st_ino, c.outcome == FilingOutcome::AlreadyFiled) << c.what;
        const std::vector<std::string> names =
            c.outcome == FilingOutcome::AlreadyFiled ? std::vector<std::string>{"A.JPG"}
                                                     : std::vector<std::string>{"A.JPG", "A_1.JPG"};
        EXPECT_EQ(NamesIn(Day()), names) << c.what;
    }
}

// A photo found in place is filed there only if its name still holds that file when the group is
// named: a file taken away meanwhile (a tree moved, a folder removed) leaves the photo to be
// filed anew, from the bytes compared, and never reported where it no longer is.
TEST_F(CopyPhotoIntoTest, APhotoFoundInPlaceWhoseFileGoesBeforeTheNamingIsFiledAnew) {
    const std::string held = "the photo held in the folder before.";
    const struct {
        const char* what;
        // Changes the day folder after the photo is added and before Finish names the group.
        std::function<void(const std::string& day)> meanwhile;
        FilingOutcome outcome;
        const char* filedAs;
    } cases[] = {
        {"the file removed", [](const std::string& day) { fs::remove(day + "A.JPG"); }, FilingOutcome::Copied, "A.JPG"},
        {"the folder removed", [](const std::string& day) { fs::remove_all(day); }, FilingOutcome::Copied, "A.JPG"},
        {"another photo took the name",
         [](const std::string& day) {
             fs::remove(day + "A.JPG");
             std::ofstream(day + "A.JPG") << "another photo, of another size";
         },
         FilingOutcome::KeptBeside, "A_1.JPG"},
    };
    for (const auto& c : cases) {
        // Both checks must refile alike; only the verified flag differs.
        for (const CopyCheck check : {CopyCheck::ReadBack, CopyCheck::FlushOnly}) {
            fs::remove_all(Day());
            fs::create_directories(Day());
            m_folder.WriteFile(fs::path(InDay("A.JPG")).lexically_relative(m_folder.Path()), held);
            PhotoToFile photo = FromMemory(Day(), "A.JPG", held);
            photo.size = held.size();
            PhotoCopyBatch batch(check);
            batch.Add(std::move(photo));
            c.meanwhile(Day());
            const std::vector<FilingResult> results = batch.Finish();

            ASSERT_EQ(results.size(), 1u) << c.what;
            EXPECT_EQ(results[0].outcome, c.outcome) << c.what;
            EXPECT_EQ(results[0].filedAs, InDay(c.filedAs)) << c.what;
            EXPECT_EQ(results[0].verified, check == CopyCheck::ReadBack) << c.what;
            // The filed bytes are the held text, although the file they were compared with is
            // gone.
            EXPECT_EQ(ReadWholeFile(InDay(c.filedAs)), held) << c.what;
            struct stat filed {};
            ASSERT_EQ(stat(InDay(c.filedAs).c_str(), &filed), 0) << c.what;
            EXPECT_EQ(results[0].copy.inode, filed.st_ino) << c.what;
        }
    }
}

// The bytes compared before a difference are written from the file in place: a file that changed
// meanwhile no longer gives the photo's bytes, and the photo fails rather than be filed with them.
TEST_F(CopyPhotoIntoTest, AFileInPlaceThatChangesWhileComparedIsNotCopiedFrom) {
    const std::string held = "the photo held in the folder before.";
    m_folder.WriteFile(fs::path(InDay("A.JPG")).lexically_relative(m_folder.Path()), held);
    // Only the folder, name and times are used from FromMemory; the reader is replaced below.
    PhotoToFile photo = FromMemory(Day(), "A.JPG", "");
    photo.size = held.size();
    const std::string path = InDay("A.JPG");
    // The first ten bytes match the file in place. Its first four bytes are then overwritten, and
    // only after that does a differing rest arrive. So the matched part would have to come from a
    // file that no longer holds it.
    photo.read = [&held, &path](const files::ByteSink& sink) {
        if (const std::error_code error = sink(std::string_view(held).substr(0, 10)))
            return error;
        {
            const int file = ::open(path.c_str(), O_WRONLY);
            EXPECT_EQ(::pwrite(file, "XXXX", 4, 0), 4);
            ::close(file);
        }
        return sink("a different rest of the photo.");
    };
    PhotoCopyBatch batch;
    batch.Add(std::move(photo));
    const std::vector<FilingResult> results = batch.Finish();

    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, FilingOutcome::Failed);
    // The change shows as an I/O error, and neither a copy nor a temporary file is left behind.
    EXPECT_EQ(results[0].error, std::errc::io_error);
    EXPECT_EQ(NamesIn(Day()), std::vector<std::string>({"A.JPG"}));
}

// A failed read leaves no partial file and does not stop the next photo in the batch.
TEST_F(CopyPhotoIntoTest, AReadingThatFailsPartWayLeavesNothingBehind) {
    PhotoCopyBatch batch;
    PhotoToFile photo = FromMemory(Day(), "DSC00001.JPG", "");
    photo.read = [](const files::ByteSink& sink) {
        if (const std::error_code error = sink("the first block"))
            return error;
        // Fails after one block has already reached the sink.
        return std::make_error_code(std::errc::io_error);
    };
    batch.Add(std::move(photo));
    batch.Add(FromMemory(Day(), "DSC00002.JPG", "a whole photo"));
    const std::vector<FilingResult> results = batch.Finish();

    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].outcome, FilingOutcome::Failed);
    EXPECT_EQ(results[0].error, std::errc::io_error);
    EXPECT_FALSE(results[0].verified);
    EXPECT_EQ(results[1].outcome, FilingOutcome::Copied);
    EXPECT_EQ(NamesIn(Day()), std::vector<std::string>({"DSC00002.JPG"}));
}

// One failure case: a source and a folder relative to the temporary folder, the folder with or
// without a trailing separator, and the error expected.
struct FailureCase {
    const char* what;
    std::string source;  // relative to the temporary folder
    std::string folder;  // relative to the temporary folder
    std::errc reason;
};

class CopyPhotoIntoFailureTest : public ::testing::TestWithParam<FailureCase> {};

// The preset filedAs shows that a failure leaves it alone. The day folder must stay empty and the
// source unchanged.
TEST_P(CopyPhotoIntoFailureTest, FailsWithoutWritingAnything) {
    TemporaryFolder folder;
    folder.WriteFile("card/DSC00001.JPG", "photo");
    // A regular file where some failure cases expect a folder.
    folder.WriteFile("save/regular-file", "not a folder");
    fs::create_directories(folder.Path() / "save/2004年/07月/12日");
    const std::string root = folder.Path().string() + "/";

    std::string filedAs = "untouched";
    std::error_code failure;
    EXPECT_EQ(CopyPhotoInto(root + GetParam().source, root + GetParam().folder, &filedAs, &failure), FilingOutcome::Failed)
        << GetParam().what;
    EXPECT_EQ(failure, GetParam().reason) << GetParam().what << ": " << failure.message();
    EXPECT_EQ(filedAs, "untouched");
    EXPECT_TRUE(fs::is_empty(folder.Path() / "save/2004年/07月/12日")) << GetParam().what;
    EXPECT_EQ(ReadWholeFile(folder.Path() / "card/DSC00001.JPG"), "photo");
}

// A source path ending in a separator names no file and gives invalid_argument, not a lookup
// failure. A folder that is a regular file, or lies under one, gives not_a_directory, with or
// without the separator.
INSTANTIATE_TEST_SUITE_P(
    Failures, CopyPhotoIntoFailureTest,
    ::testing::Values(
        FailureCase{"source vanished", "card/DSC00002.JPG", "save/2004年/07月/12日/", std::errc::no_such_file_or_directory},
        FailureCase{"source is a folder", "card", "save/2004年/07月/12日/", std::errc::is_a_directory},
        FailureCase{"source path names no file", "card/", "save/2004年/07月/12日/", std::errc::invalid_argument},
        FailureCase{"folder missing", "card/DSC00001.JPG", "save/2004年/07月/13日/", std::errc::no_such_file_or_directory},
        FailureCase{"folder under a regular file", "card/DSC00001.JPG", "save/regular-file/12日/",
                    std::errc::not_a_directory},
        FailureCase{"folder is a regular file", "card/DSC00001.JPG", "save/regular-file", std::errc::not_a_directory}));

}  // namespace
}  // namespace snapkeep
