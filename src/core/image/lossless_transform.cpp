#include "core/image/lossless_transform.h"

#include <array>

namespace snapkeep {
namespace {

// Each transform as a mirror left to right (or not) followed by some clockwise quarter turns.
struct MirrorThenTurn {
    bool mirrored = false;
    int quarterTurns = 0;
};

constexpr std::array<MirrorThenTurn, 8> kByCode = {{
    {false, 0},  // none
    {true, 0},   // flip horizontal
    {true, 2},   // flip vertical: a mirror left to right turned upside down
    {true, 3},   // transpose
    {true, 1},   // transverse
    {false, 1},  // rotate 90
    {false, 2},  // rotate 180
    {false, 3},  // rotate 270
}};

MirrorThenTurn Parts(int code) {
    return code >= 0 && code < static_cast<int>(kByCode.size()) ? kByCode[static_cast<std::size_t>(code)] : kByCode[0];
}

int CodeOf(MirrorThenTurn parts) {
    for (std::size_t code = 0; code < kByCode.size(); ++code) {
        if (kByCode[code].mirrored == parts.mirrored && kByCode[code].quarterTurns == parts.quarterTurns)
            return static_cast<int>(code);
    }
    return TransformNone;
}

}  // namespace

int ComposeTransforms(int first, int second) {
    const MirrorThenTurn a = Parts(first);
    const MirrorThenTurn b = Parts(second);
    // A mirror reverses the sense of the turns made before it.
    const int turns = b.quarterTurns + (b.mirrored ? -a.quarterTurns : a.quarterTurns);
    return CodeOf({a.mirrored != b.mirrored, ((turns % 4) + 4) % 4});
}

int UprightTransformOf(int orientation) {
    switch (orientation) {
        case 2: return TransformFlipHorizontal;
        case 3: return TransformRotate180;
        case 4: return TransformFlipVertical;
        case 5: return TransformTranspose;
        case 6: return TransformRotate90;
        case 7: return TransformTransverse;
        case 8: return TransformRotate270;
        default: return TransformNone;
    }
}

int StoredTransformFor(int orientation, int code) { return ComposeTransforms(UprightTransformOf(orientation), code); }

}  // namespace snapkeep
