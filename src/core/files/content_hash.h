#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace snapkeep::files {

// A 128-bit fingerprint of a file's bytes, for telling whether two readings of a file gave the
// same bytes (a copy read back from the disk against the bytes read from its source). Not for
// defending against someone who crafts files to collide.
struct ContentHash {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend bool operator==(const ContentHash&, const ContentHash&) = default;
};

// Hashes bytes handed in pieces of any size; the same bytes give the same hash however they are
// split. Fast enough that hashing costs far less than reading the bytes from a disk.
class ContentHasher {
public:
    ContentHasher();
    void Add(std::string_view bytes);
    // The hash of everything added so far (the hasher may go on taking bytes).
    ContentHash Result() const;
    std::uint64_t Size() const { return m_size; }

private:
    static constexpr std::size_t kLanes = 4;
    static constexpr std::size_t kStripe = kLanes * sizeof(std::uint64_t);

    void AddStripes(const unsigned char* bytes, std::size_t stripes);

    std::uint64_t m_lanes[kLanes];
    unsigned char m_pending[kStripe];
    std::size_t m_pendingSize = 0;
    std::uint64_t m_size = 0;
};

ContentHash HashOf(std::string_view bytes);

}  // namespace snapkeep::files
