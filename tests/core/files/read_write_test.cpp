/*
 * Tests the low-level read and write helpers that work on raw descriptors. OpenFile supplies the
 * descriptors and the helpers report failures as error codes. ReadFile replaces its output string,
 * while ReadAll appends to its. ReadAt reads at an offset without moving the file position,
 * WriteAll writes every byte, and CopyAll copies a whole source.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/files/file_descriptor.h"
#include "core/files/read_write.h"
#include "support/temporary_folder.h"

namespace snapkeep::files {
namespace {

using testing::ReadWholeFile;
using testing::TemporaryFolder;

// Bytes of every value, longer than one read chunk, so that chunk edges are crossed.
std::string LongBytes() {
    std::string bytes;
    // Since 7 and 256 share no factor, index * 7 % 256 runs through all 256 byte values in every
    // block of 256, including zero bytes and values above 127.
    for (int index = 0; index < 200000; ++index)
        bytes += static_cast<char>(index * 7 % 256);
    return bytes;
}

TEST(ReadFile, ReadsTheWholeFileAndSaysWhyNot) {
    TemporaryFolder folder;
    const std::string bytes = LongBytes();
    // Starts non-empty, so the check shows that ReadFile replaces what the string held; an empty
    // file leaves it empty.
    std::string read = "stale";
    ASSERT_FALSE(ReadFile(folder.WriteFile("long", bytes).string(), read));
    EXPECT_EQ(read, bytes);
    ASSERT_FALSE(ReadFile(folder.WriteFile("empty", "").string(), read));
    EXPECT_EQ(read, "");
    EXPECT_EQ(ReadFile((folder.Path() / "missing").string(), read), std::errc::no_such_file_or_directory);
    EXPECT_EQ(ReadFile(folder.Path().string(), read), std::errc::is_a_directory);
}

TEST(ReadAll, ReadsFromThePositionToTheEnd) {
    TemporaryFolder folder;
    const std::string path = folder.WriteFile("a", "0123456789").string();
    std::error_code error;
    const FileDescriptor file = OpenFile(path, O_RDONLY, error);
    // Moves the position to offset 4, so ReadAll must start there rather than at the file's start.
    ASSERT_EQ(::lseek(file.Get(), 4, SEEK_SET), 4);
    std::string bytes = ">";
    ASSERT_FALSE(ReadAll(file.Get(), bytes));
    // The existing ">" is kept: ReadAll appends the bytes from offset 4 to the end, "456789".
    EXPECT_EQ(bytes, ">456789");
}

TEST(ReadAt, ReadsShortOnlyAtTheEndAndKeepsThePosition) {
    TemporaryFolder folder;
    const std::string path = folder.WriteFile("a", "0123456789").string();
    std::error_code error;
    const FileDescriptor file = OpenFile(path, O_RDONLY, error);
    char buffer[8];
    std::size_t count = 0;
    // Four bytes from offset 3 of "0123456789" give "3456".
    ASSERT_FALSE(ReadAt(file.Get(), buffer, 4, 3, count));
    EXPECT_EQ(std::string(buffer, count), "3456");
    // Eight bytes asked from offset 7, but only three remain, so count is 3 and there is no error.
    ASSERT_FALSE(ReadAt(file.Get(), buffer, 8, 7, count));
    EXPECT_EQ(std::string(buffer, count), "789");
    // An offset past the end is not an error; it reads nothing.
    ASSERT_FALSE(ReadAt(file.Get(), buffer, 8, 20, count));
    EXPECT_EQ(count, 0u);
    // After three offset reads the position is still 0, so ReadAt leaves the descriptor's position
    // alone.
    EXPECT_EQ(::lseek(file.Get(), 0, SEEK_CUR), 0);
}

TEST(WriteAll, WritesEveryByteOrTellsWhy) {
    TemporaryFolder folder;
    const std::string path = (folder.Path() / "out").string();
    std::error_code error;
    FileDescriptor file = OpenFile(path, O_WRONLY | O_CREAT, error);
    const std::string bytes = LongBytes();
    ASSERT_FALSE(WriteAll(file.Get(), bytes));
    // Close is checked, so an error that only shows up at close would fail the test too.
    ASSERT_FALSE(file.Close());
    EXPECT_EQ(ReadWholeFile(path), bytes);

    struct stat full {};
    // /dev/full takes no bytes, and every write to it fails with no space left on the device.
    if (::stat("/dev/full", &full) != 0 || !S_ISCHR(full.st_mode))
        GTEST_SKIP() << "/dev/full is not available";
    const FileDescriptor device = OpenFile("/dev/full", O_WRONLY, error);
    ASSERT_FALSE(error);
    EXPECT_EQ(WriteAll(device.Get(), bytes), std::errc::no_space_on_device);
}

TEST(CopyAll, CopiesFromTheSourcesStart) {
    TemporaryFolder folder;
    const std::string bytes = LongBytes();
    std::error_code error;
    const FileDescriptor source = OpenFile(folder.WriteFile("in", bytes).string(), O_RDONLY, error);
    // The source position is moved to 100, yet copied equals the full size, so CopyAll copies from
    // offset 0.
    ASSERT_EQ(::lseek(source.Get(), 100, SEEK_SET), 100);  // the position does not matter
    FileDescriptor target = OpenFile((folder.Path() / "out").string(), O_WRONLY | O_CREAT, error);
    off_t copied = 0;
    ASSERT_FALSE(CopyAll(source.Get(), target.Get(), copied));
    EXPECT_EQ(copied, static_cast<off_t>(bytes.size()));
    ASSERT_FALSE(target.Close());
    EXPECT_EQ(ReadWholeFile(folder.Path() / "out"), bytes);
}

}  // namespace
}  // namespace snapkeep::files
