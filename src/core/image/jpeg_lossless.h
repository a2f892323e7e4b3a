#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace snapkeep {

// What a lossless transform does with the blocks at the right and bottom edges of a frame whose
// size is not a whole number of blocks: leave them where they are (as jpegtran does by default,
// so that turning back restores the picture), or cut them off (so that every pixel lands where
// the transform puts it, at the cost of a few edge pixels).
enum class EdgeBlocks { Keep, Trim };

// The library's lossless transform of JPEG data (a JpegTransformCode, TransformNone copying the
// coefficients as they are), with the segments as the library writes them. Fails as
// TransformJpegData says.
[[nodiscard]] std::error_code RunLosslessTransform(int code, std::string_view source, EdgeBlocks edges,
                                                   std::string& result);

}  // namespace snapkeep
