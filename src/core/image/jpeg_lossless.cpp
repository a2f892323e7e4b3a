#include "core/image/jpeg_lossless.h"

#include <turbojpeg.h>

#include <cstring>
#include <memory>

#include "core/image/image_error.h"
#include "core/image/jpeg_frame.h"
#include "core/image/lossless_transform.h"

namespace snapkeep {
namespace {

// Why the library refused a transform. Its fatal errors come as text only; the memory ones are
// told apart by the library's own message words so that they are not taken for damage.
std::error_code TransformFailure(void* handle) {
    if (tjGetErrorCode(handle) == TJERR_WARNING)
        return ImageError::Damaged;
    const char* message = tjGetErrorStr2(handle);
    if (message != nullptr &&
        (std::strstr(message, "Insufficient memory") != nullptr || std::strstr(message, "Backing store") != nullptr))
        return ImageError::NoMemory;
    return ImageError::NotJpeg;
}

struct TransformHandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
struct TransformBufferFree {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

}  // namespace

std::error_code RunLosslessTransform(int code, std::string_view source, EdgeBlocks edges, std::string& result) {
    if (code < TransformNone || code > TransformRotate270)
        return ImageError::UnknownTransform;
    if (source.empty())
        return ImageError::NotJpeg;
    // The library sizes its buffers by the header; the header is checked first.
    if (const std::error_code refused = CheckJpegData(source))
        return refused;
    const std::unique_ptr<void, TransformHandleCloser> handle(tjInitTransform());
    if (!handle)
        return ImageError::NoMemory;
    tjtransform transform{};
    transform.op = code;
    transform.options = edges == EdgeBlocks::Trim ? TJXOPT_TRIM : 0;
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    // Any error, warnings included (a truncated file is only a warning to the library), fails:
    // a damaged photo must not replace the original.
    const int status = tjTransform(handle.get(), reinterpret_cast<const unsigned char*>(source.data()), source.size(),
                                   1, &output, &outputSize, &transform, 0);
    const std::unique_ptr<unsigned char, TransformBufferFree> owned(output);
    if (status != 0 || output == nullptr)
        return TransformFailure(handle.get());
    result.assign(reinterpret_cast<const char*>(output), outputSize);
    return {};
}

}  // namespace snapkeep
