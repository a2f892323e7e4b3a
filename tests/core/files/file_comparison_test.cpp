/*
 * Tests HoldSameBytes, which compares the contents of two open descriptors. It writes the answer
 * into a bool and returns an error code, empty when both files could be read. The cases vary the
 * size and where the one differing byte lies. The file position of the second descriptor is moved
 * beforehand to show that the comparison reads from the start and leaves that position unchanged.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "core/files/file_comparison.h"
#include "core/files/file_descriptor.h"
#include "support/temporary_folder.h"

namespace snapkeep::files {
namespace {

using testing::TemporaryFolder;

// Longer than two pieces of the comparison, so that a difference can lie in any of them.
std::string TwoAndAHalfMegabytes() {
    std::string bytes;
    // 5 << 19 is 2,621,440 bytes, two and a half MiB. Since 251 is prime, the pattern never lines
    // up with power-of-two pieces.
    for (std::size_t index = 0; index < (std::size_t{5} << 19); ++index)
        bytes += static_cast<char>(index * 7 % 251);
    return bytes;
}

std::string WithByteChanged(std::string bytes, std::size_t at) {
    // Flipping the lowest bit always changes the byte, whatever its value.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
}

TEST(HoldSameBytes, ComparesEveryByteOfFilesOfAnySize) {
    const std::string text = TwoAndAHalfMegabytes();
    const struct {
        const char* name;
        std::string first;
        std::string second;
        bool same;
    } cases[] = {
        {"both empty", "", "", true},
        {"the same short bytes", "picture", "picture", true},
        {"the same long bytes", text, text, true},
        {"one byte more", text, text + "x", false},
        {"the same size, the first byte differs", text, WithByteChanged(text, 0), false},
        {"the same size, a byte of the second piece differs", text, WithByteChanged(text, (std::size_t{1} << 20) + 3),
         false},
        {"the same size, the last byte differs", text, WithByteChanged(text, text.size() - 1), false},
    };
    for (const auto& c : cases) {
        TemporaryFolder folder;
        std::error_code error;
        const FileDescriptor first = OpenFile(folder.WriteFile("first", c.first).string(), O_RDONLY, error);
        ASSERT_FALSE(error) << c.name;
        const FileDescriptor second = OpenFile(folder.WriteFile("second", c.second).string(), O_RDONLY, error);
        ASSERT_FALSE(error) << c.name;
        // The positions are not where the comparison starts, and are left as they were.
        ASSERT_EQ(::lseek(second.Get(), static_cast<off_t>(c.second.size() / 2), SEEK_SET),
                  static_cast<off_t>(c.second.size() / 2));
        // Set to the opposite of the expected answer, so the check below proves that HoldSameBytes
        // wrote the bool.
        bool same = !c.same;
        EXPECT_FALSE(HoldSameBytes(first.Get(), second.Get(), same)) << c.name;
        EXPECT_EQ(same, c.same) << c.name;
        EXPECT_EQ(::lseek(second.Get(), 0, SEEK_CUR), static_cast<off_t>(c.second.size() / 2)) << c.name;
    }
}

TEST(HoldSameBytes, AFileThatCannotBeReadSaysWhyAndIsNotTheSame) {
    TemporaryFolder folder;
    std::error_code error;
    const FileDescriptor file = OpenFile(folder.WriteFile("file", "picture").string(), O_RDONLY, error);
    ASSERT_FALSE(error);
    const FileDescriptor writeOnly = OpenFile(folder.WriteFile("other", "picture").string(), O_WRONLY, error);
    ASSERT_FALSE(error);
    bool same = true;
    // A write-only descriptor cannot be read, so the error is bad_file_descriptor, and same is set
    // to false rather than left as it was.
    EXPECT_EQ(HoldSameBytes(file.Get(), writeOnly.Get(), same), std::errc::bad_file_descriptor);
    EXPECT_FALSE(same);
}

}  // namespace
}  // namespace snapkeep::files
