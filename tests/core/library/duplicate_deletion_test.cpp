#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/exif/exif_types.h"
#include "core/library/duplicate_deletion.h"
#include "support/exif_builder.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using testing::PhotoTaken;
using testing::TemporaryFolder;
namespace fs = std::filesystem;

class DeleteDuplicatesTest : public ::testing::Test {
protected:
    std::string Write(const std::string& relative, const std::string& bytes) const {
        return m_folder.WriteFile(relative, bytes).string();
    }
    std::string PathOf(const std::string& relative) const { return (m_folder.Path() / relative).string(); }

    TemporaryFolder m_folder;
};

TEST_F(DeleteDuplicatesTest, DeletesTheRepeatsAndKeepsTheOriginals) {
    const std::string photo = PhotoTaken("2004:07:12 21:00:00");
    const std::string first = Write("2004年/07月/12日/DSC00001.JPG", photo);
    const std::string second = Write("2004年/08月/01日/DSC00001.JPG", photo);
    const std::string third = Write("2004年/08月/02日/DSC00001.JPG", photo);

    for (const DuplicateRule rule : {DuplicateRule::NameOnly, DuplicateRule::NameAndExif}) {
        const std::vector<DeletionResult> results = DeleteDuplicates(FindDuplicates({first, second, third}, rule), rule);
        if (rule == DuplicateRule::NameOnly) {
            ASSERT_EQ(results.size(), 2u);
            EXPECT_EQ(results[0].path, second);
            EXPECT_EQ(results[0].outcome, DeletionOutcome::Deleted);
            EXPECT_EQ(results[1].path, third);
            EXPECT_EQ(results[1].outcome, DeletionOutcome::Deleted);
        } else {
            EXPECT_TRUE(results.empty()) << "nothing is left to delete";
        }
        EXPECT_TRUE(fs::exists(first));
        EXPECT_FALSE(fs::exists(second));
        EXPECT_FALSE(fs::exists(third));
    }
}

// The rules list by name, or by name and EXIF entries, and can take a different picture for the
// kept one: only a repeat holding the kept file's very bytes is deleted.
TEST_F(DeleteDuplicatesTest, ADifferentPictureListedByTheRuleIsKept) {
    const std::string photo = PhotoTaken("2004:07:12 21:00:00");
    const std::string withArtist = testing::ExifBuilder()
                                       .AddAscii(testing::Ifd::Ifd0, exif::kTagDateTime, "2004:07:12 21:00:00")
                                       .AddAscii(testing::Ifd::Ifd0, 0x013B, "Artist")
                                       .BuildJpeg();
    const std::string emptyExif = testing::ExifBuilder().BuildJpeg();
    const struct {
        const char* name;
        std::string kept;
        std::string repeat;
        DuplicateRule rule;
    } cases[] = {
        {"its EXIF entries are the first of the kept one's", withArtist, photo, DuplicateRule::NameAndExif},
        {"its EXIF block is empty", photo, emptyExif, DuplicateRule::NameAndExif},
        {"the same EXIF, other picture data", photo, photo + "other picture", DuplicateRule::NameAndExif},
        {"only the name is the same", "one picture", "another picture", DuplicateRule::NameOnly},
        {"the same size, the last byte differs", "picture 1", "picture 2", DuplicateRule::NameOnly},
    };
    for (const auto& c : cases) {
        TemporaryFolder folder;
        const std::string kept = folder.WriteFile("a/DSC00001.JPG", c.kept).string();
        const std::string repeat = folder.WriteFile("b/DSC00001.JPG", c.repeat).string();
        const std::vector<Duplicate> found = FindDuplicates({kept, repeat}, c.rule);
        ASSERT_EQ(found.size(), 1u) << c.name << ": the rule lists it";

        const std::vector<DeletionResult> results = DeleteDuplicates(found, c.rule);
        ASSERT_EQ(results.size(), 1u) << c.name;
        EXPECT_EQ(results[0].path, repeat) << c.name;
        EXPECT_EQ(results[0].outcome, DeletionOutcome::DifferentPicture) << c.name;
        EXPECT_EQ(testing::ReadWholeFile(repeat), c.repeat) << c.name;
        EXPECT_EQ(testing::ReadWholeFile(kept), c.kept) << c.name;
    }
}

TEST_F(DeleteDuplicatesTest, ARepeatWhoseOriginalIsGoneOrChangedIsKept) {
    const std::string photo = PhotoTaken("2004:07:12 21:00:00");
    const std::string goneOriginal = Write("a/GONE.JPG", photo);
    const std::string goneRepeat = Write("b/GONE.JPG", photo);
    const std::string changedOriginal = Write("a/CHANGED.JPG", photo);
    const std::string changedRepeat = Write("b/CHANGED.JPG", photo);
    const std::string replacedOriginal = Write("a/FOLDER.JPG", photo);
    const std::string replacedRepeat = Write("b/FOLDER.JPG", photo);
    const std::vector<Duplicate> found = FindDuplicates(
        {goneOriginal, changedOriginal, replacedOriginal, goneRepeat, changedRepeat, replacedRepeat},
        DuplicateRule::NameAndExif);
    ASSERT_EQ(found.size(), 3u);

    fs::remove(goneOriginal);
    Write("a/CHANGED.JPG", PhotoTaken("2004:07:12 21:00:01"));
    fs::remove(replacedOriginal);
    fs::create_directories(replacedOriginal);

    const std::vector<DeletionResult> results = DeleteDuplicates(found, DuplicateRule::NameAndExif);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].path, goneRepeat);
    EXPECT_EQ(results[0].outcome, DeletionOutcome::OriginalMissing);
    EXPECT_EQ(results[1].path, changedRepeat);
    EXPECT_EQ(results[1].outcome, DeletionOutcome::NoLongerSame);
    EXPECT_EQ(results[2].path, replacedRepeat);
    EXPECT_EQ(results[2].outcome, DeletionOutcome::OriginalMissing);
    for (const std::string& repeat : {goneRepeat, changedRepeat, replacedRepeat})
        EXPECT_TRUE(fs::exists(repeat)) << repeat;
}

TEST_F(DeleteDuplicatesTest, NeverDeletesAFileAsARepeatOfItself) {
    const std::string original = Write("a/DSC00001.JPG", "picture");
    fs::create_directories(PathOf("b"));
    fs::create_symlink(original, PathOf("b/DSC00001.JPG"));

    // A list made before the link replaced a real copy.
    const std::vector<DeletionResult> results =
        DeleteDuplicates({{PathOf("b/DSC00001.JPG"), original}, {original, PathOf("b/DSC00001.JPG")}},
                         DuplicateRule::NameOnly);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].outcome, DeletionOutcome::NoLongerSame);
    EXPECT_EQ(results[1].outcome, DeletionOutcome::NoLongerSame);
    EXPECT_EQ(testing::ReadWholeFile(original), "picture");
}

TEST_F(DeleteDuplicatesTest, AFailedDeletionSaysWhy) {
    const std::string original = Write("a/X.JPG", "picture");
    const std::vector<DeletionResult> results =
        DeleteDuplicates({{PathOf("b/X.JPG"), original}}, DuplicateRule::NameOnly);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, DeletionOutcome::Failed);
    EXPECT_EQ(results[0].error, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(fs::exists(original));
}

}  // namespace
}  // namespace snapkeep
