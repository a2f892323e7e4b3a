#pragma once

#include <string>
#include <string_view>

namespace snapkeep {

// The lossless transforms, numbered as the JPEG library numbers them.
enum JpegTransformCode : int {
    TransformFlipHorizontal = 1,
    TransformFlipVertical = 2,
    TransformTranspose = 3,
    TransformTransverse = 4,
    TransformRotate90 = 5,
    TransformRotate180 = 6,
    TransformRotate270 = 7,
};

// Transforms JPEG data in memory by rearranging its DCT coefficients: no quality is lost and
// every APPn and COM segment is carried over in order. A source that starts with an EXIF APP1
// keeps it as the first segment, byte for byte; a JFIF source ends up with one JFIF header.
// Partial edge blocks are left as the library leaves them (no trimming). False on any error.
bool TransformJpegData(int code, std::string_view source, std::string& result);

// Rotates and mirrors JPEG files, either into a second file or in place.
class CJpegTransformer {
public:
    virtual ~CJpegTransformer() = default;

    // True: the result goes to the other path and the photo stays. False: the photo is replaced.
    void SetKeepOriginal(bool keep) { m_keepOriginal = keep; }
    bool KeepOriginal() const { return m_keepOriginal; }

    // Writes the transformed source to the destination. The destination only ever holds a
    // complete file: on failure it keeps what it held before.
    bool TransformJpeg(int code, const std::string& source, const std::string& destination);

    // Keeping the original: TransformJpeg(code, path, otherPath). Replacing it: the transformed
    // photo is written under a temporary name (otherPath when no file has that name) and renamed
    // over the photo; on failure the photo is unchanged. No temporary file remains either way.
    bool TransformFile(int code, const std::string& path, const std::string& otherPath);

    bool FlipHorizontal(const std::string& path, const std::string& otherPath);
    bool FlipVertical(const std::string& path, const std::string& otherPath);
    bool Transpose(const std::string& path, const std::string& otherPath);
    bool Transverse(const std::string& path, const std::string& otherPath);
    bool Rotate90(const std::string& path, const std::string& otherPath);
    bool Rotate180(const std::string& path, const std::string& otherPath);
    bool Rotate270(const std::string& path, const std::string& otherPath);

private:
    bool TransformInto(int code, const std::string& source, const std::string& destination,
                       const std::string& preferredTemporary);

    bool m_keepOriginal = true;
};

}  // namespace snapkeep
