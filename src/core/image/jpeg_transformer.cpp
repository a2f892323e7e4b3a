#include "core/image/jpeg_transformer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "core/exif/exif_layout.h"
#include "core/files/file_descriptor.h"
#include "core/files/file_error.h"
#include "core/files/file_lock.h"
#include "core/files/output_file.h"
#include "core/files/read_write.h"
#include "core/files/staged_file.h"
#include "core/image/exif_turn.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_lossless.h"
#include "core/image/jpeg_segments.h"

namespace snapkeep {
namespace {

constexpr unsigned char kApp1 = 0xE1;

// The library rewrites the pixel dimensions inside an EXIF block that is the source's first APPn
// segment, wherever that block lands in the result (after the library's own Adobe segment in a
// CMYK photo, say). The block is the photo's record of how it was taken and is put back as it
// was; only what the turn itself changes is written into it afterwards. The library adds no APP1 of its own, so the result's first APP1 is that block.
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

// Reads the photo open as `descriptor` (`size` bytes long), but only when it starts as a JPEG
// does: a large file of something else is refused after two bytes instead of read whole.
std::error_code ReadJpegFile(int descriptor, std::size_t size, std::string& bytes) {
    char start[2] = {};
    std::size_t count = 0;
    if (const std::error_code error = files::ReadAt(descriptor, start, sizeof start, 0, count))
        return error;
    if (count < sizeof start || static_cast<unsigned char>(start[0]) != 0xFF ||
        static_cast<unsigned char>(start[1]) != 0xD8)
        return ImageError::NotJpeg;
    return files::ReadPrefix(descriptor, size, bytes);
}

std::error_code ReadJpegFile(const std::string& path, std::string& bytes) {
    std::error_code error;
    struct stat status {};
    const files::FileDescriptor file = files::OpenRegularFile(path, error, &status);
    if (error)
        return error;
    return ReadJpegFile(file.Get(), static_cast<std::size_t>(status.st_size), bytes);
}

// The photo's EXIF block: which of its APP1 segments it is, its bytes and where its values lie.
struct ExifOfPhoto {
    std::size_t app1Index = 0;
    std::string_view segment;
    exif::ExifLayout layout;
};

// The EXIF block the viewer reads: the first APP1 segment that is one.
std::optional<ExifOfPhoto> FindExifOf(std::string_view jpeg) {
    std::size_t app1Index = 0;
    for (const JpegSegment& segment : ListHeaderSegments(jpeg)) {
        if (segment.marker != kApp1)
            continue;
        const std::string_view bytes = jpeg.substr(segment.offset, segment.size);
        if (exif::IsExifSegment(bytes)) {
            const std::optional<exif::ExifLayout> layout = exif::ReadExifLayout(bytes);
            return layout ? std::optional<ExifOfPhoto>({app1Index, bytes, *layout}) : std::nullopt;
        }
        ++app1Index;
    }
    return std::nullopt;
}

// Puts the turned EXIF block in the place of the result's copy of the source's. The library adds
// no APP1 of its own and keeps the source's in order, so the copy is the result's APP1 of the
// same rank; by now it holds the source's bytes.
void PutTurnedExif(const ExifOfPhoto& exif, int storedCode, std::string& result) {
    const std::string turned = TurnedExifSegment(exif.segment, exif.layout, storedCode);
    if (turned == exif.segment)
        return;
    std::size_t app1Index = 0;
    for (const JpegSegment& copied : ListHeaderSegments(result)) {
        if (copied.marker != kApp1 || app1Index++ != exif.app1Index)
            continue;
        if (copied.size == exif.segment.size())
            result.replace(copied.offset, copied.size, turned);
        return;
    }
}

}  // namespace

std::error_code TransformJpegData(int code, std::string_view source, std::string& result) {
    if (code < TransformFlipHorizontal || code > TransformRotate270)
        return ImageError::UnknownTransform;
    const std::optional<ExifOfPhoto> exif = FindExifOf(source);
    const int storedCode = StoredTransformFor(exif ? exif->layout.orientation : 1, code);
    if (const std::error_code error = RunLosslessTransform(storedCode, source, EdgeBlocks::Keep, result))
        return error;
    RestoreExifBytes(source, result);
    if (StartsWithApp1(source))
        RemoveAddedJfif(source, result);
    if (exif)
        PutTurnedExif(*exif, storedCode, result);
    return {};
}

TransformResult CJpegTransformer::TransformJpeg(int code, const std::string& source, const std::string& destination) {
    TransformResult result;
    std::string output;
    {
        std::string input;
        if ((result.error = ReadJpegFile(source, input)))
            return result;
        if ((result.error = TransformJpegData(code, input, output)))
            return result;
    }
    result.inDestination = true;
    files::StagedFile staged;
    if ((result.error = staged.Create(destination)) || (result.error = staged.Write(output)))
        return result;
    output = std::string();
    result.error = files::PlaceOutput(staged, destination, result.trashedPath);
    return result;
}

TransformResult CJpegTransformer::TransformInPlace(int code, const std::string& path) {
    // A link leads to the photo it names, which is turned where it lies; the link stays.
    const std::string photo = files::FollowLinkAtName(path);
    TransformResult result;
    files::FileDescriptor file;
    files::FileLock lock;
    struct stat status {};
    // Rewrites of one photo take turns by its lock. One that finished while this one waited has
    // put a new file under the name: that file is the photo now, and is opened and locked afresh.
    for (;;) {
        file = files::OpenRegularFile(photo, result.error, &status);
        if (result.error || (result.error = lock.Lock(file.Get())))
            return result;
        if (files::IsStillAt(file.Get(), photo))
            break;
    }
    if (::fstat(file.Get(), &status) != 0) {
        result.error = files::LastError();
        return result;
    }
    result.inDestination = true;
    // The turned picture is a new file under the photo's name: other names of the old file would
    // keep the old picture, so such a photo is left as it is.
    if (status.st_nlink > 1) {
        result.error = files::FileError::HasOtherNames;
        return result;
    }
    // Renaming needs only the folder's permission; the photo's own says whether it may change.
    if (::faccessat(AT_FDCWD, photo.c_str(), W_OK, AT_EACCESS) != 0) {
        result.error = files::LastError();
        return result;
    }
    files::RemoveStaleTemporaries(photo);

    std::string output;
    {
        std::string input;
        result.inDestination = false;
        if ((result.error = ReadJpegFile(file.Get(), static_cast<std::size_t>(status.st_size), input)) ||
            (result.error = TransformJpegData(code, input, output)))
            return result;
    }
    result.inDestination = true;
    files::StagedFile staged;
    if ((result.error = staged.Create(photo)) || (result.error = staged.Write(output)))
        return result;
    output = std::string();
    result.error = staged.Place(photo, files::Placement::Replace);
    return result;
}

TransformResult CJpegTransformer::TransformFile(int code, const std::string& path, const std::string& otherPath) {
    // Replacing the photo goes through a hidden temporary beside it, so the other path is needed
    // only for keeping the original.
    return m_keepOriginal ? TransformJpeg(code, path, otherPath) : TransformInPlace(code, path);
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
