#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "core/image/lossless_transform.h"

namespace snapkeep {

// Transforms JPEG data in memory by rearranging its DCT coefficients: no quality is lost and
// every APPn and COM segment is carried over in order. The transform (1..7) is of the picture as
// it is shown: a photo whose EXIF orientation is 2 to 8 has its stored pixels given the transform
// that, with the orientation set to 1, shows the turned picture. The EXIF block keeps every other
// byte, and its IFD1 thumbnail turns with the picture (or is unlinked when it cannot; see
// TurnedExifSegment). A source that starts with an EXIF APP1 keeps it as the first segment; a
// JFIF source ends up with one JFIF header. Partial edge blocks are left as the library leaves
// them (no trimming). Fails with ImageError::UnknownTransform for a code outside 1..7,
// ImageError::NotJpeg for data the library cannot read, ImageError::Damaged for data it reads
// only with a warning (cut short or corrupt: a turned copy would be partly grey),
// ImageError::TooLarge for a frame beyond kLargestFramePixels (checked before the library
// allocates anything of its size), ImageError::NoMemory.
[[nodiscard]] std::error_code TransformJpegData(int code, std::string_view source, std::string& result);

// How a transform of a file ended: empty `error` on success; otherwise why, and whether the
// failure came while writing the result (the destination) or from the source.
struct TransformResult {
    std::error_code error;
    bool inDestination = false;
    std::string trashedPath;  // where a file that had the destination's name went, if anywhere
};

// Rotates and mirrors JPEG files, either into a second file or in place.
class CJpegTransformer {
public:
    // True: the result goes to the other path and the photo stays. False: the photo is replaced.
    void SetKeepOriginal(bool keep) { m_keepOriginal = keep; }
    bool KeepOriginal() const { return m_keepOriginal; }

    // Writes the transformed source to the destination through a staged write: the destination
    // only ever holds a complete file, and on failure keeps what it held before. The result takes
    // the name itself (files::PlaceOutput): a link there is not written through, and a file there
    // goes to the trash (`trashedPath`). Only a regular file is read as the source.
    [[nodiscard]] TransformResult TransformJpeg(int code, const std::string& source, const std::string& destination);

    // Keeping the original: TransformJpeg(code, path, otherPath). Replacing it (TransformInPlace):
    // the transformed photo is written under a hidden temporary name beside it, flushed, and
    // renamed over the photo; on failure the photo is unchanged. No temporary file remains
    // either way, and a file at otherPath is never touched.
    [[nodiscard]] TransformResult TransformFile(int code, const std::string& path, const std::string& otherPath);

    [[nodiscard]] TransformResult FlipHorizontal(const std::string& path, const std::string& otherPath);
    [[nodiscard]] TransformResult FlipVertical(const std::string& path, const std::string& otherPath);
    [[nodiscard]] TransformResult Transpose(const std::string& path, const std::string& otherPath);
    [[nodiscard]] TransformResult Transverse(const std::string& path, const std::string& otherPath);
    [[nodiscard]] TransformResult Rotate90(const std::string& path, const std::string& otherPath);
    [[nodiscard]] TransformResult Rotate180(const std::string& path, const std::string& otherPath);
    [[nodiscard]] TransformResult Rotate270(const std::string& path, const std::string& otherPath);

private:
    // The photo's owner, group and permission bits are kept. Refused, with the photo unchanged:
    // a photo the user may not write (std::errc::permission_denied), one with other hard links
    // (files::FileError::HasOtherNames), one whose owner could not be kept. A link leads to the
    // photo it names. Rewrites of one photo, by any process, wait for each other on its advisory
    // lock, so each turn is applied to the result of the one before; temporaries that a killed
    // rewrite of the photo left are removed.
    TransformResult TransformInPlace(int code, const std::string& path);

    bool m_keepOriginal = true;
};

}  // namespace snapkeep
