#include "core/image/jpeg_transformer.h"

#include <turbojpeg.h>

#include <cstdio>

#include "core/image/jpeg_segments.h"
#include "core/image/safe_file_write.h"

namespace snapkeep {
namespace {

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bytes.clear();
    char buffer[1 << 16];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    const bool complete = std::ferror(file) == 0;
    std::fclose(file);
    return complete;
}

// For a source that starts with EXIF the library writes no JFIF header, so the EXIF segment stays
// first, but it rewrites the pixel dimensions inside that block. The block is the photo's record
// of how it was taken and is put back exactly as it was.
void RestoreExifBytes(std::string_view source, std::string& result) {
    const std::vector<JpegSegment> sourceSegments = ListHeaderSegments(source);
    const std::vector<JpegSegment> resultSegments = ListHeaderSegments(result);
    if (sourceSegments.empty() || resultSegments.empty())
        return;
    const JpegSegment& original = sourceSegments.front();
    const JpegSegment& copied = resultSegments.front();
    if (copied.marker == original.marker && copied.size == original.size)
        result.replace(copied.offset, copied.size, source.substr(original.offset, original.size));
}

}  // namespace

bool TransformJpegData(int code, std::string_view source, std::string& result) {
    if (code < TransformFlipHorizontal || code > TransformRotate270 || source.empty())
        return false;
    tjhandle handle = tjInitTransform();
    if (handle == nullptr)
        return false;
    tjtransform transform{};
    transform.op = code;
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    // Any error, warnings included (a truncated file is only a warning to the library), fails:
    // a damaged photo must not replace the original.
    const int status = tjTransform(handle, reinterpret_cast<const unsigned char*>(source.data()), source.size(), 1,
                                   &output, &outputSize, &transform, 0);
    tjDestroy(handle);
    if (status != 0 || output == nullptr) {
        tjFree(output);
        return false;
    }
    result.assign(reinterpret_cast<const char*>(output), outputSize);
    tjFree(output);
    if (StartsWithApp1(source))
        RestoreExifBytes(source, result);
    return true;
}

bool CJpegTransformer::TransformInto(int code, const std::string& source, const std::string& destination,
                                     const std::string& preferredTemporary) {
    std::string input;
    std::string output;
    if (!ReadWholeFile(source, input) || !TransformJpegData(code, input, output))
        return false;
    return WriteFileSafely(destination, output, preferredTemporary);
}

bool CJpegTransformer::TransformJpeg(int code, const std::string& source, const std::string& destination) {
    return TransformInto(code, source, destination, {});
}

bool CJpegTransformer::TransformFile(int code, const std::string& path, const std::string& otherPath) {
    if (m_keepOriginal)
        return TransformJpeg(code, path, otherPath);
    return TransformInto(code, path, path, otherPath);
}

bool CJpegTransformer::FlipHorizontal(const std::string& path, const std::string& otherPath) {
    return TransformFile(TransformFlipHorizontal, path, otherPath);
}
bool CJpegTransformer::FlipVertical(const std::string& path, const std::string& otherPath) {
    return TransformFile(TransformFlipVertical, path, otherPath);
}
bool CJpegTransformer::Transpose(const std::string& path, const std::string& otherPath) {
    return TransformFile(TransformTranspose, path, otherPath);
}
bool CJpegTransformer::Transverse(const std::string& path, const std::string& otherPath) {
    return TransformFile(TransformTransverse, path, otherPath);
}
bool CJpegTransformer::Rotate90(const std::string& path, const std::string& otherPath) {
    return TransformFile(TransformRotate90, path, otherPath);
}
bool CJpegTransformer::Rotate180(const std::string& path, const std::string& otherPath) {
    return TransformFile(TransformRotate180, path, otherPath);
}
bool CJpegTransformer::Rotate270(const std::string& path, const std::string& otherPath) {
    return TransformFile(TransformRotate270, path, otherPath);
}

}  // namespace snapkeep
