#include "core/jobs/transform_photos.h"

#include <utility>

#include "core/files/output_names.h"
#include "core/image/jpeg_transformer.h"

namespace snapkeep {

void TransformPhotos(const std::vector<std::string>& photos, int code, bool keepOriginal,
                     const PhotoJobReport& report, const BatchOptions& options) {
    files::OutputNames names(photos);
    const auto plan = [&](const std::string& photo) {
        // Turned in place, the photo needs no free name: the copy's name is only the temporary's.
        const std::string otherPath = files::OutputNameFor(photo, "r.jpg");
        return keepOriginal && !otherPath.empty() ? names.Take(otherPath) : otherPath;
    };
    const auto job = [code, keepOriginal](const std::string& photo, std::string otherPath) {
        PhotoJobResult result{photo, keepOriginal ? otherPath : photo, PhotoJobStatus::Written, {}, {}};
        if (otherPath.empty()) {
            result.output.clear();
            result.status = PhotoJobStatus::NoOutputName;
            return result;
        }
        CJpegTransformer transformer;
        transformer.SetKeepOriginal(keepOriginal);
        TransformResult transformed = transformer.TransformFile(code, photo, otherPath);
        if (transformed.error) {
            result.status = transformed.inDestination ? PhotoJobStatus::NotWritten : PhotoJobStatus::NotRead;
            result.error = transformed.error;
        }
        result.trashedPath = std::move(transformed.trashedPath);
        return result;
    };
    RunBatch(photos, plan, job, PhotoJobReportStep{report}, options);
}

}  // namespace snapkeep
