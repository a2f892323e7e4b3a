/*
 * Tests OpenRegularFileStream, which opens a path as a stdio stream, reports the file's size
 * through an out-parameter and reports failure through an error_code. One test reads a real file
 * back through the stream. The other checks that a missing path, a folder, a FIFO and a character
 * device are each turned away with a null stream and a zeroed size.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "core/files/file_error.h"
#include "core/files/file_stream.h"
#include "support/temporary_folder.h"

namespace snapkeep::files {
namespace {

using testing::TemporaryFolder;

TEST(OpenRegularFileStream, ReadsARegularFileAndGivesItsSize) {
    TemporaryFolder folder;
    const std::string path = folder.WriteFile("photo.jpg", "twelve bytes").string();
    // Seeded with 99 so the test can tell that the call writes the size rather than leaving it
    // untouched.
    std::uint64_t size = 99;
    std::error_code error;
    const FileStream stream = OpenRegularFileStream(path, size, error);
    ASSERT_FALSE(error) << error.message();
    ASSERT_TRUE(stream);
    EXPECT_EQ(size, 12u);
    char bytes[32] = {};
    // Asking for up to 32 bytes and getting exactly 12 shows that the stream starts at offset 0
    // and ends where the file ends.
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, stream.get()), 12u);
    EXPECT_EQ(std::string(bytes), "twelve bytes");
}

TEST(OpenRegularFileStream, RefusesWhatIsNotARegularFileWithoutWaiting) {
    TemporaryFolder folder;
    const std::string pipe = (folder.Path() / "pipe.jpg").string();
    // A FIFO with no writer: a plain read-only open of it blocks until a writer appears, so this
    // case would hang if the type were checked only after opening.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::string, std::error_code> cases[] = {
        {(folder.Path() / "missing.jpg").string(), std::make_error_code(std::errc::no_such_file_or_directory)},
        {folder.Path().string(), std::make_error_code(std::errc::is_a_directory)},
        {pipe, FileError::NotRegularFile},
        {"/dev/zero", FileError::NotRegularFile},
    };
    for (const auto& [path, reason] : cases) {
        std::uint64_t size = 99;
        std::error_code error;
        const FileStream stream = OpenRegularFileStream(path, size, error);
        EXPECT_EQ(error, reason) << path;
        EXPECT_FALSE(stream) << path;
        // Every refusal also resets the size to 0, whatever it held before.
        EXPECT_EQ(size, 0u) << path;
    }
}

}  // namespace
}  // namespace snapkeep::files
