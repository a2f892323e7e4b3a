#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/photos/photo_copy.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using snapkeep::testing::ReadWholeFile;
using snapkeep::testing::NamesIn;
using snapkeep::testing::TemporaryFolder;
namespace fs = std::filesystem;

class CopyPhotoIntoTest : public ::testing::Test {
protected:
    CopyPhotoIntoTest() { fs::create_directories(Day()); }

    std::string Day() const { return (m_folder.Path() / "save/2004年/07月/12日").string() + "/"; }
    std::string Source(const std::string& relative, const std::string& bytes) const {
        return m_folder.WriteFile("card/" + relative, bytes).string();
    }
    std::string InDay(const std::string& name) const { return Day() + name; }

    TemporaryFolder m_folder;
};

TEST_F(CopyPhotoIntoTest, CopiesUnderItsOwnNameKeepingTheLastWriteTime) {
    // More than one copy chunk, and not a multiple of it.
    std::string bytes(200'003, '\0');
    for (std::size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<char>(index * 7 + 3);
    const std::string source = Source("DSC00001.JPG", bytes);
    const struct timespec times[2] = {{1089633600, 0}, {1089633600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);

    std::string filedAs;
    std::error_code failure = std::make_error_code(std::errc::io_error);
    EXPECT_EQ(CopyPhotoInto(source, Day(), &filedAs, &failure), CopyResult::Copied);
    EXPECT_FALSE(failure);

    EXPECT_EQ(filedAs, InDay("DSC00001.JPG"));
    EXPECT_EQ(ReadWholeFile(filedAs), bytes);
    struct stat copied {};
    ASSERT_EQ(stat(filedAs.c_str(), &copied), 0);
    EXPECT_EQ(copied.st_mtim.tv_sec, 1089633600);
    // No temporary file is left behind.
    EXPECT_EQ(NamesIn(Day()), std::vector<std::string>({"DSC00001.JPG"}));
}

TEST_F(CopyPhotoIntoTest, AcceptsAFolderWithoutTheTrailingSeparator) {
    const std::string source = Source("DSC00001.JPG", "photo");
    std::string folder = Day();
    folder.pop_back();
    EXPECT_EQ(CopyPhotoInto(source, folder), CopyResult::Copied);
    EXPECT_EQ(ReadWholeFile(InDay("DSC00001.JPG")), "photo");
}

TEST_F(CopyPhotoIntoTest, AnIdenticalFileAlreadyThereCountsAsFiled) {
    const std::string source = Source("DSC00001.JPG", "the same photo");
    m_folder.WriteFile(fs::path(InDay("DSC00001.JPG")).lexically_relative(m_folder.Path()), "the same photo");

    std::string filedAs;
    EXPECT_EQ(CopyPhotoInto(source, Day(), &filedAs), CopyResult::AlreadyThere);
    EXPECT_EQ(filedAs, InDay("DSC00001.JPG"));
    EXPECT_EQ(NamesIn(Day()), std::vector<std::string>({"DSC00001.JPG"}));
}

TEST_F(CopyPhotoIntoTest, ADifferentFileOfTheSameNameIsKeptAndThePhotoWrittenBeside) {
    const std::string first = Source("a/DSC00001.JPG", "first photo");
    // Same size, different bytes: only the content tells them apart.
    const std::string second = Source("b/DSC00001.JPG", "other photo");
    const std::string third = Source("c/DSC00001.JPG", "third, longer photo");

    EXPECT_EQ(CopyPhotoInto(first, Day()), CopyResult::Copied);
    std::string filedAs;
    EXPECT_EQ(CopyPhotoInto(second, Day(), &filedAs), CopyResult::WrittenBeside);
    EXPECT_EQ(filedAs, InDay("DSC00001_1.JPG"));
    EXPECT_EQ(CopyPhotoInto(third, Day(), &filedAs), CopyResult::WrittenBeside);
    EXPECT_EQ(filedAs, InDay("DSC00001_2.JPG"));

    EXPECT_EQ(ReadWholeFile(InDay("DSC00001.JPG")), "first photo");
    EXPECT_EQ(ReadWholeFile(InDay("DSC00001_1.JPG")), "other photo");
    EXPECT_EQ(ReadWholeFile(InDay("DSC00001_2.JPG")), "third, longer photo");
}

TEST_F(CopyPhotoIntoTest, FilingTheSamePhotosAgainAddsNothing) {
    const std::string first = Source("a/DSC00001.JPG", "first photo");
    const std::string second = Source("b/DSC00001.JPG", "other photo");
    ASSERT_EQ(CopyPhotoInto(first, Day()), CopyResult::Copied);
    ASSERT_EQ(CopyPhotoInto(second, Day()), CopyResult::WrittenBeside);

    std::string filedAs;
    EXPECT_EQ(CopyPhotoInto(second, Day(), &filedAs), CopyResult::AlreadyThere);
    EXPECT_EQ(filedAs, InDay("DSC00001_1.JPG"));
    EXPECT_EQ(CopyPhotoInto(first, Day()), CopyResult::AlreadyThere);
    EXPECT_EQ(NamesIn(Day()), std::vector<std::string>({"DSC00001.JPG", "DSC00001_1.JPG"}));
}

TEST_F(CopyPhotoIntoTest, ANameWithoutExtensionGetsTheNumberAtTheEnd) {
    const std::string first = Source("a/PHOTO", "one");
    const std::string second = Source("b/PHOTO", "two");
    ASSERT_EQ(CopyPhotoInto(first, Day()), CopyResult::Copied);
    EXPECT_EQ(CopyPhotoInto(second, Day()), CopyResult::WrittenBeside);
    EXPECT_EQ(ReadWholeFile(InDay("PHOTO_1")), "two");
}

TEST_F(CopyPhotoIntoTest, TheSameFileReachedByAnotherPathIsLeftWhole) {
    const std::string source = Source("DSC00001.JPG", "the only copy of this photo");
    const fs::path linkedFolder = m_folder.Path() / "linked";
    fs::create_directory_symlink(m_folder.Path() / "card", linkedFolder);

    EXPECT_EQ(CopyPhotoInto(source, linkedFolder.string() + "/"), CopyResult::AlreadyThere);
    EXPECT_EQ(CopyPhotoInto(source, (m_folder.Path() / "card").string()), CopyResult::AlreadyThere);
    EXPECT_EQ(ReadWholeFile(source), "the only copy of this photo");
    EXPECT_EQ(NamesIn(m_folder.Path() / "card"), std::vector<std::string>({"DSC00001.JPG"}));
}

TEST_F(CopyPhotoIntoTest, ADanglingLinkHoldingTheNameIsNotReplaced) {
    const std::string source = Source("DSC00001.JPG", "photo");
    fs::create_symlink(m_folder.Path() / "nowhere", InDay("DSC00001.JPG"));

    std::string filedAs;
    EXPECT_EQ(CopyPhotoInto(source, Day(), &filedAs), CopyResult::WrittenBeside);
    EXPECT_EQ(filedAs, InDay("DSC00001_1.JPG"));
    EXPECT_TRUE(fs::is_symlink(InDay("DSC00001.JPG")));
}

TEST_F(CopyPhotoIntoTest, APipeNamedLikeAPhotoFailsInsteadOfWaiting) {
    const std::string pipe = (m_folder.Path() / "card/DSC00009.JPG").string();
    fs::create_directories(m_folder.Path() / "card");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::error_code failure;
    EXPECT_EQ(CopyPhotoInto(pipe, Day(), nullptr, &failure), CopyResult::Failed);
    EXPECT_EQ(failure, std::errc::invalid_argument);
    EXPECT_TRUE(fs::is_empty(Day()));
}

struct FailureCase {
    const char* what;
    std::string source;  // relative to the temporary folder
    std::string folder;  // relative to the temporary folder
    std::errc reason;
};

class CopyPhotoIntoFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CopyPhotoIntoFailureTest, FailsWithoutWritingAnything) {
    TemporaryFolder folder;
    folder.WriteFile("card/DSC00001.JPG", "photo");
    folder.WriteFile("save/regular-file", "not a folder");
    fs::create_directories(folder.Path() / "save/2004年/07月/12日");
    const std::string root = folder.Path().string() + "/";

    std::string filedAs = "untouched";
    std::error_code failure;
    EXPECT_EQ(CopyPhotoInto(root + GetParam().source, root + GetParam().folder, &filedAs, &failure), CopyResult::Failed)
        << GetParam().what;
    EXPECT_EQ(failure, GetParam().reason) << GetParam().what << ": " << failure.message();
    EXPECT_EQ(filedAs, "untouched");
    EXPECT_TRUE(fs::is_empty(folder.Path() / "save/2004年/07月/12日")) << GetParam().what;
    EXPECT_EQ(ReadWholeFile(folder.Path() / "card/DSC00001.JPG"), "photo");
}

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
