#include "core/image/jpeg_error.h"

#include <jerror.h>

namespace snapkeep {
namespace {

extern "C" void JumpBackOnError(j_common_ptr codec) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(codec->err);
    std::longjmp(manager->returnPoint, 1);
}

extern "C" void JumpBackOnTruncation(j_common_ptr codec, int level) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(codec->err);
    if (level < 0 && codec->err->msg_code == JWRN_JPEG_EOF)
        std::longjmp(manager->returnPoint, 1);
    // Other warnings (stray bytes before a marker, common in camera files) are not failures;
    // like the library's own handler, count them and show nothing.
    if (level < 0)
        codec->err->num_warnings++;
}

}  // namespace

jpeg_error_mgr* InstallJpegErrorManager(JpegErrorManager& manager) {
    jpeg_error_mgr* library = jpeg_std_error(&manager.library);
    library->error_exit = JumpBackOnError;
    library->emit_message = JumpBackOnTruncation;
    return library;
}

}  // namespace snapkeep
