/*
 * Tests the FileDescriptor owner and OpenFile. The owner closes its descriptor when destroyed,
 * passes ownership on a move, reports a second Close as bad_file_descriptor, and gives ownership
 * up through Release. OpenFile opens close-on-exec and reports failure through its error_code
 * argument.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "core/files/file_descriptor.h"
#include "support/temporary_folder.h"

namespace snapkeep::files {
namespace {

using testing::TemporaryFolder;

// F_GETFD fails with -1 once the number is no longer open in this process.
bool IsOpenInProcess(int descriptor) { return ::fcntl(descriptor, F_GETFD) != -1; }

TEST(FileDescriptor, ClosesWhatItOwnsOnceAndMovesOwnership) {
    TemporaryFolder folder;
    const std::string path = folder.WriteFile("a", "x").string();
    std::error_code error;
    int raw = -1;
    {
        FileDescriptor first = OpenFile(path, O_RDONLY, error);
        ASSERT_FALSE(error);
        raw = first.Get();
        // After the move only second owns raw. So the end of the scope closes it once, through
        // second, and first closes nothing.
        FileDescriptor second = std::move(first);
        EXPECT_FALSE(first.IsOpen());
        EXPECT_EQ(second.Get(), raw);
        EXPECT_TRUE(IsOpenInProcess(raw));
        // Opened close-on-exec: no child program inherits a photo's descriptor.
        EXPECT_TRUE(::fcntl(raw, F_GETFD) & FD_CLOEXEC);
    }
    EXPECT_FALSE(IsOpenInProcess(raw));
}

TEST(FileDescriptor, CloseReportsAndReleaseGivesUpOwnership) {
    TemporaryFolder folder;
    const std::string path = folder.WriteFile("a", "x").string();
    std::error_code error;
    FileDescriptor file = OpenFile(path, O_RDONLY, error);
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    // After a successful Close the object holds nothing, so a second Close reports
    // bad_file_descriptor instead of closing a number that may have been reused.
    EXPECT_EQ(file.Close(), std::errc::bad_file_descriptor);

    FileDescriptor kept = OpenFile(path, O_RDONLY, error);
    const int raw = kept.Release();
    // Assigning an empty object would close what kept owned. After Release it owns nothing, so raw
    // stays open and the test closes it itself.
    kept = FileDescriptor();
    EXPECT_TRUE(IsOpenInProcess(raw));
    ::close(raw);
}

TEST(OpenFile, GivesTheReason) {
    TemporaryFolder folder;
    std::error_code error;
    const FileDescriptor missing = OpenFile((folder.Path() / "missing").string(), O_RDONLY, error);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    const std::string file = folder.WriteFile("plain", "x").string();
    // A path that goes through a regular file as if it were a folder fails with not_a_directory.
    const FileDescriptor below = OpenFile(file + "/a", O_RDONLY, error);
    EXPECT_EQ(error, std::errc::not_a_directory);
}

}  // namespace
}  // namespace snapkeep::files
