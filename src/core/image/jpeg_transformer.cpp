#include "core/image/jpeg_transformer.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>

#include "core/files/read_write.h"
#include "core/files/staged_file.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_segments.h"

namespace snapkeep {
namespace {

constexpr unsigned char kApp1 = 0xE1;

// The library rewrites the pixel dimensions inside an EXIF block that is the source's first APPn
// segment, wherever that block lands in the result (after the library's own Adobe segment in a
// CMYK photo, say). The block is the photo's record of how it was taken and is put back exactly
// as it was. The library adds no APP1 of its own, so the result's first APP1 is that block.
void RestoreExifBytes(std::string_view source, std::string& result) {
    const std::vector<JpegSegment> sourceSegments = ListHeaderSegments(source);
    const auto original = std::find_if(sourceSegments.begin(), sourceSegments.end(),
                                       [](const JpegSegment& segment) { return IsAppOrComment(segment.marker); });
    if (original == sourceSegments.end() || original->marker != kApp1)
        return;
    for (const JpegSegment& copied : ListHeaderSegments(result)) {
        if (copied.marker != kApp1)
            continue;
        if (copied.size == original->size)
            result.replace(copied.offset, copied.size, source.substr(original->offset, original->size));
        return;
    }
}

// Any source whose first segment is an APP1 is to get no JFIF header, but the library looks at
// the APP1's content: before an APP1 that is not EXIF (an XMP packet, say) it writes a JFIF
// header of its own and drops the source's JFIF header. The header written is taken out and the
// source's segments are put back as they were.
void RemoveAddedJfif(std::string_view source, std::string& result) {
    const std::vector<JpegSegment> resultSegments = ListHeaderSegments(result);
    if (resultSegments.empty() || !IsJfifSegment(result, resultSegments.front()))
        return;
    std::string sourceRun;
    std::string copiedRun;
    for (const JpegSegment& segment : ListHeaderSegments(source)) {
        if (!IsAppOrComment(segment.marker))
            continue;
        sourceRun.append(source.substr(segment.offset, segment.size));
        if (!IsJfifSegment(source, segment))
            copiedRun.append(source.substr(segment.offset, segment.size));
    }
    // Only when the segments after the added header are exactly the source's (less its JFIF
    // header) is the run replaced; a header that does not match is left as the library wrote it.
    const JpegSegment& added = resultSegments.front();
    std::size_t runEnd = added.offset + added.size;
    for (std::size_t index = 1; index < resultSegments.size() && IsAppOrComment(resultSegments[index].marker); ++index)
        runEnd = resultSegments[index].offset + resultSegments[index].size;
    const std::size_t runStart = added.offset + added.size;
    if (result.compare(runStart, runEnd - runStart, copiedRun) == 0)
        result.replace(added.offset, runEnd - added.offset, sourceRun);
}

struct TransformHandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
struct TransformBufferFree {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

}  // namespace

std::error_code TransformJpegData(int code, std::string_view source, std::string& result) {
    if (code < TransformFlipHorizontal || code > TransformRotate270)
        return ImageError::UnknownTransform;
    if (source.empty())
        return ImageError::NotJpeg;
    const std::unique_ptr<void, TransformHandleCloser> handle(tjInitTransform());
    if (!handle)
        return ImageError::NoMemory;
    tjtransform transform{};
    transform.op = code;
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    // Any error, warnings included (a truncated file is only a warning to the library), fails:
    // a damaged photo must not replace the original.
    const int status = tjTransform(handle.get(), reinterpret_cast<const unsigned char*>(source.data()), source.size(),
                                   1, &output, &outputSize, &transform, 0);
    const std::unique_ptr<unsigned char, TransformBufferFree> owned(output);
    if (status != 0 || output == nullptr)
        return ImageError::NotJpeg;
    result.assign(reinterpret_cast<const char*>(output), outputSize);
    RestoreExifBytes(source, result);
    if (StartsWithApp1(source))
        RemoveAddedJfif(source, result);
    return {};
}

TransformResult CJpegTransformer::TransformJpeg(int code, const std::string& source, const std::string& destination) {
    std::string input;
    std::string output;
    if (const std::error_code error = files::ReadFile(source, input))
        return {error, false};
    if (const std::error_code error = TransformJpegData(code, input, output))
        return {error, false};
    // A link at the destination stays a link: the file it names is the one replaced.
    const std::string target = files::FollowLinkAtName(destination);
    return {files::WriteFileStaged(target, output, files::Placement::Replace), true};
}

TransformResult CJpegTransformer::TransformFile(int code, const std::string& path, const std::string& otherPath) {
    // Replacing the photo goes through a hidden temporary beside it, so the other path is needed
    // only for keeping the original.
    return TransformJpeg(code, path, m_keepOriginal ? otherPath : path);
}

TransformResult CJpegTransformer::FlipHorizontal(const std::string& path, const std::string& otherPath) {
    return TransformFile(TransformFlipHorizontal, path, otherPath);
}
TransformResult CJpegTransformer::FlipVertical(const std::string& path, const std::string& otherPath) {
    return TransformFile(TransformFlipVertical, path, otherPath);
}
TransformResult CJpegTransformer::Transpose(const std::string& path, const std::string& otherPath) {
    return TransformFile(TransformTranspose, path, otherPath);
}
TransformResult CJpegTransformer::Transverse(const std::string& path, const std::string& otherPath) {
    return TransformFile(TransformTransverse, path, otherPath);
}
TransformResult CJpegTransformer::Rotate90(const std::string& path, const std::string& otherPath) {
    return TransformFile(TransformRotate90, path, otherPath);
}
TransformResult CJpegTransformer::Rotate180(const std::string& path, const std::string& otherPath) {
    return TransformFile(TransformRotate180, path, otherPath);
}
TransformResult CJpegTransformer::Rotate270(const std::string& path, const std::string& otherPath) {
    return TransformFile(TransformRotate270, path, otherPath);
}

}  // namespace snapkeep
