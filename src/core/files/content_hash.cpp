#include "core/files/content_hash.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace snapkeep::files {
namespace {

// Odd 64-bit constants with well-spread bits (from the fractional parts of irrational numbers).
constexpr std::uint64_t kMultiplierA = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t kMultiplierB = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kMultiplierC = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kSeeds[4] = {0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL, 0xA4093822299F31D0ULL,
                                     0x082EFA98EC4E6C89ULL};

std::uint64_t Load(const unsigned char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// One word into one lane. For a fixed word the step is a bijection of the lane's state, so two
// inputs that differ in a single word always leave that lane in different states.
inline std::uint64_t Mix(std::uint64_t lane, std::uint64_t word) {
    return std::rotl(lane + word * kMultiplierB, 31) * kMultiplierA;
}

// Spreads every input bit over the whole word.
std::uint64_t Avalanche(std::uint64_t value) {
    value ^= value >> 33;
    value *= kMultiplierB;
    value ^= value >> 29;
    value *= kMultiplierC;
    value ^= value >> 32;
    return value;
}

}  // namespace

ContentHasher::ContentHasher() { std::memcpy(m_lanes, kSeeds, sizeof m_lanes); }

void ContentHasher::AddStripes(const unsigned char* bytes, std::size_t stripes) {
    std::uint64_t lane0 = m_lanes[0], lane1 = m_lanes[1], lane2 = m_lanes[2], lane3 = m_lanes[3];
    for (std::size_t stripe = 0; stripe < stripes; ++stripe, bytes += kStripe) {
        lane0 = Mix(lane0, Load(bytes));
        lane1 = Mix(lane1, Load(bytes + 8));
        lane2 = Mix(lane2, Load(bytes + 16));
        lane3 = Mix(lane3, Load(bytes + 24));
    }
    m_lanes[0] = lane0;
    m_lanes[1] = lane1;
    m_lanes[2] = lane2;
    m_lanes[3] = lane3;
}

void ContentHasher::Add(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t size = text.size();
    m_size += size;
    if (m_pendingSize > 0) {
        const std::size_t taken = std::min(size, kStripe - m_pendingSize);
        std::memcpy(m_pending + m_pendingSize, bytes, taken);
        m_pendingSize += taken;
        bytes += taken;
        size -= taken;
        if (m_pendingSize < kStripe)
            return;
        AddStripes(m_pending, 1);
        m_pendingSize = 0;
    }
    AddStripes(bytes, size / kStripe);
    const std::size_t rest = size % kStripe;
    std::memcpy(m_pending, bytes + size - rest, rest);
    m_pendingSize = rest;
}

ContentHash ContentHasher::Result() const {
    std::uint64_t lanes[kLanes];
    std::memcpy(lanes, m_lanes, sizeof lanes);
    // The last partial stripe, padded with zeros; the length, mixed in below, tells "ab" from "ab\0".
    if (m_pendingSize > 0) {
        unsigned char last[kStripe] = {};
        std::memcpy(last, m_pending, m_pendingSize);
        for (std::size_t lane = 0; lane < kLanes; ++lane)
            lanes[lane] = Mix(lanes[lane], Load(last + lane * 8));
    }
    std::uint64_t high = m_size * kMultiplierC;
    std::uint64_t low = ~m_size * kMultiplierA;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        high = Avalanche(high ^ std::rotl(lanes[lane], static_cast<int>(7 + 11 * lane)));
        low = Avalanche(low + std::rotl(lanes[kLanes - 1 - lane], static_cast<int>(13 + 15 * lane)) * kMultiplierB);
    }
    return {high, low};
}

ContentHash HashOf(std::string_view bytes) {
    ContentHasher hasher;
    hasher.Add(bytes);
    return hasher.Result();
}

}  // namespace snapkeep::files
