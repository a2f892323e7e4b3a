#include "core/image/jpeg_error.h"

#include <jerror.h>

namespace snapkeep {
namespace {

extern "C" void JumpBackOnError(j_common_ptr codec) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(codec->err);
    std::longjmp(manager->returnPoint, 1);
}

// The warnings after which part of the picture is made up rather than decoded. Stray bytes before
// a marker (JWRN_EXTRANEOUS_DATA, common in camera files) lose nothing and are not among them.
bool MeansDamage(int code) {
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        return true;
    default:
        return false;
    }
}

extern "C" void RecordWarning(j_common_ptr codec, int level) {
    if (level >= 0)
        return;
    auto* manager = reinterpret_cast<JpegErrorManager*>(codec->err);
    // Like the library's own handler, count warnings and show nothing.
    codec->err->num_warnings++;
    if (MeansDamage(codec->err->msg_code))
        manager->damaged = true;
}

}  // namespace

jpeg_error_mgr* InstallJpegErrorManager(JpegErrorManager& manager) {
    jpeg_error_mgr* library = jpeg_std_error(&manager.library);
    library->error_exit = JumpBackOnError;
    library->emit_message = RecordWarning;
    manager.damaged = false;
    return library;
}

}  // namespace snapkeep
