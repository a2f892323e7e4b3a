/*
 * Tests ContentHasher and HashOf. Feeding bytes to ContentHasher::Add in any split must give the
 * same Result as HashOf on the whole text. Many close inputs must all give different hashes.
 * HashAsOnDisk must hash the file's current bytes and report its size, returning an empty error
 * code on success and an errc on failure.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/files/content_hash.h"
#include "core/files/disk_read_back.h"
#include "support/temporary_folder.h"

namespace snapkeep::files {
namespace {

// The index >> 8 term changes the bytes after each 256, so the pattern does not repeat every 256
// bytes, and neighbouring 8-byte words differ.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t index = 0; index < size; ++index)
        bytes[index] = static_cast<char>((index * 31 + 7) ^ (index >> 8));
    return bytes;
}

TEST(ContentHasher, TheSameBytesGiveTheSameHashHoweverTheyAreSplit) {
    const std::string bytes = Pattern(1000);
    const ContentHash whole = HashOf(bytes);
    // Piece sizes just below, at and above 32 and 64 place the Add boundaries both on and off
    // those multiples. 999 leaves a 1-byte last piece.
    for (const std::size_t piece : {1u, 3u, 8u, 31u, 32u, 33u, 64u, 999u}) {
        ContentHasher hasher;
        // substr clips the last piece. For example, piece 31 over 1000 bytes gives 32 pieces of 31
        // and a last one of 8.
        for (std::size_t offset = 0; offset < bytes.size(); offset += piece)
            hasher.Add(std::string_view(bytes).substr(offset, piece));
        EXPECT_EQ(hasher.Result(), whole) << "pieces of " << piece;
        // Size counts every byte passed to Add, whatever the split.
        EXPECT_EQ(hasher.Size(), bytes.size());
    }
}

TEST(ContentHasher, EveryChangedBitAndEveryLengthGivesAnotherHash) {
    // Equal hashes collapse into one set element, so a collision shows up as a set smaller than
    // the count.
    std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
    std::size_t hashed = 0;
    const auto add = [&](const std::string& bytes) {
        const ContentHash hash = HashOf(bytes);
        seen.emplace(hash.high, hash.low);
        ++hashed;
    };
    // Lengths 0..100 of zero bytes: trailing zeros must not vanish.
    for (std::size_t size = 0; size <= 100; ++size)
        add(std::string(size, '\0'));
    // Each single bit of a 200-byte text flipped in turn (in whole stripes and in the partial tail).
    const std::string original = Pattern(200);
    add(original);
    for (std::size_t bit = 0; bit < original.size() * 8; ++bit) {
        std::string changed = original;
        // Bit 10, for example, flips byte 1 with the mask 1 << 2 = 4.
        changed[bit / 8] = static_cast<char>(changed[bit / 8] ^ (1 << (bit % 8)));
        add(changed);
    }
    // Two words of one stripe swapped.
    std::string swapped = original;
    // Swaps bytes 0 to 7 with bytes 8 to 15. Pattern makes these differ, so the text changes while
    // its multiset of bytes stays the same.
    std::swap_ranges(swapped.begin(), swapped.begin() + 8, swapped.begin() + 8);
    add(swapped);
    // 101 zero strings, the original, 1600 single-bit flips and the swap make 1703 inputs, which
    // must give 1703 distinct hashes.
    EXPECT_EQ(seen.size(), hashed);
}

TEST(HashAsOnDisk, HashesWhatTheFileHoldsNow) {
    testing::TemporaryFolder folder;
    // 3,145,828 bytes.
    const std::string bytes = Pattern(3 * 1024 * 1024 + 100);  // several reads, and a partial block at the end
    const std::string path = folder.WriteFile("photo.jpg", bytes).string();

    ContentHash hash;
    std::uint64_t size = 0;
    // ASSERT_FALSE holds because success is an empty error code.
    ASSERT_FALSE(HashAsOnDisk(path, hash, size));
    EXPECT_EQ(hash, HashOf(bytes));
    EXPECT_EQ(size, bytes.size());

    // A byte changed in the middle of the file is seen.
    const int descriptor = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(descriptor, 0);
    // The byte is overwritten in place, so the size stays the same and only the content differs.
    // The fsync pushes it to disk before the hash reads it back.
    ASSERT_EQ(::pwrite(descriptor, "!", 1, 2'000'000), 1);
    ASSERT_EQ(::fsync(descriptor), 0);
    ::close(descriptor);
    std::string changed = bytes;
    changed[2'000'000] = '!';
    ASSERT_FALSE(HashAsOnDisk(path, hash, size));
    EXPECT_EQ(hash, HashOf(changed));

    const std::string empty = folder.WriteFile("empty.jpg", "").string();
    ASSERT_FALSE(HashAsOnDisk(empty, hash, size));
    EXPECT_EQ(hash, HashOf(""));
    EXPECT_EQ(size, 0u);

    // A directory and a missing path are reported through the returned errc.
    EXPECT_EQ(HashAsOnDisk(folder.Path().string(), hash, size), std::errc::is_a_directory);
    EXPECT_EQ(HashAsOnDisk((folder.Path() / "missing.jpg").string(), hash, size), std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace snapkeep::files
