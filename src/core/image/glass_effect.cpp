/*
 * Supplies the effects' random numbers and the glass-block effect, which brightens each square
 * block by its own random amount drawn from a shared table.
 */
#include <cstdlib>
#include <ctime>

#include "core/image/dib24.h"
#include "core/image/effects.h"

namespace snapkeep {

// The remainder keeps values in 0..32767 whatever the platform's RAND_MAX.
int NextRandom15() { return std::rand() % 32768; }

void RefillRandomTable(RandomTable& table) {
    // Seeded from the clock in whole seconds, so refills within the same second give the same
    // table.
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    for (int& entry : table)
        entry = NextRandom15();
}

void GlassBlocks(const std::uint8_t* source, std::uint8_t* work, int width, int height, int glassKind,
                 int glassDepth, RandomTable& table) {
    // The table is refilled on every call, even before an unknown kind returns.
    RefillRandomTable(table);
    static constexpr int kBlocksAcross[] = {16, 12, 8};
    if (glassKind < 0 || glassKind > 2)
        return;
    const int block = width / kBlocksAcross[glassKind];
    if (block <= 0) {
        CopyPicture(source, work, width, height);
        return;
    }
    // A glassDepth of 50 gives strength 128; a block drawing 16383 then gets brightness 63.
    const long long strength = (static_cast<long long>(glassDepth) * 256) / 100;
    const std::size_t stride = Dib24::StrideFor(width);
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* in = source + stride * static_cast<std::size_t>(i);
        std::uint8_t* out = work + stride * static_cast<std::size_t>(i);
        // Each band of block rows starts width / block entries further on: a 640-wide picture of
        // kind 0 has 40-pixel blocks and 16 entries per band.
        const long long base = (static_cast<long long>(i / block) * width) / block;
        for (int x = 0; x < width; ++x) {
            // Pictures much taller than wide run past the table's end; wrap round it.
            const long long random = table[static_cast<std::size_t>((x / block + base) % kRandomTableSize)];
            const int brightness = static_cast<int>((random * strength) / 32767);
            for (int channel = 0; channel < 3; ++channel)
                out[3 * x + channel] = ClampToByte(in[3 * x + channel] + brightness);
        }
    }
}

}  // namespace snapkeep
