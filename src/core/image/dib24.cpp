#include "core/image/dib24.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace snapkeep {

void Dib24::Release() {
    m_bits.reset();
    m_width = 0;
    m_height = 0;
}

bool CreateDibSection24(Dib24& bitmap, int width, int height) {
    if (width <= 0 || height <= 0) {
        bitmap.Release();
        return false;
    }
    const std::size_t stride = Dib24::StrideFor(width);
    if (static_cast<std::size_t>(height) > std::numeric_limits<std::size_t>::max() / stride) {
        bitmap.Release();
        return false;
    }
    // A picture of the same size is blanked in place: renders and decodes of one size in a row
    // then reuse memory the process already has instead of faulting in fresh pages every time.
    if (!bitmap.Empty() && bitmap.Stride() == stride && bitmap.Height() == height) {
        std::memset(bitmap.Bits(), 0, bitmap.SizeInBytes());
        bitmap.m_width = width;
        return true;
    }
    bitmap.Release();
    // Zeroed: a new picture starts black, with zero padding. A large block comes straight from
    // the system, already zero, so nothing is written until the picture is drawn.
    Dib24::Pixels bits(static_cast<std::uint8_t*>(std::calloc(stride * static_cast<std::size_t>(height), 1)));
    if (!bits)
        return false;
    bitmap.m_bits = std::move(bits);
    bitmap.m_width = width;
    bitmap.m_height = height;
    return true;
}

}  // namespace snapkeep
