#include "core/jobs/shrink_photos.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "core/files/output_names.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_decoder.h"
#include "core/image/photo_image.h"

namespace snapkeep {
namespace {

// One worker's shrinking: its own picture, whose memory the next photo of the same size reuses.
class ShrinkJob {
public:
    explicit ShrinkJob(const ShrinkRequest& request) : m_request(request) {}
    ShrinkJob(const ShrinkJob& other) : m_request(other.m_request) {}

    PhotoJobResult operator()(const std::string& photo, std::string output) {
        PhotoJobResult result{photo, std::move(output), PhotoJobStatus::Written, {}, {}};
        if (result.output.empty()) {
            result.status = PhotoJobStatus::NoOutputName;
            return result;
        }
        if (!m_picture)
            m_picture = std::make_unique<CPhotoImage>();
        const std::error_code read = m_picture->LoadJpeg(photo, SupportedScaleDenominator(m_request.denominator));
        if (read && read != ImageError::Damaged) {
            result.status = PhotoJobStatus::NotRead;
            result.error = read;
            return result;
        }
        const ColorAdjustment* colour = m_request.colour ? &*m_request.colour : nullptr;
        if (const std::error_code written = m_picture->SaveJpeg(result.output, m_request.quality, m_picture->Source(),
                                                                colour, &result.trashedPath)) {
            result.status = PhotoJobStatus::NotWritten;
            result.error = written;
        } else if (read) {
            result.status = PhotoJobStatus::WrittenInPart;
            result.error = read;
        }
        return result;
    }

private:
    const ShrinkRequest& m_request;
    std::unique_ptr<CPhotoImage> m_picture;
};

}  // namespace

void ShrinkPhotos(const std::vector<std::string>& photos, const ShrinkRequest& request, const PhotoJobReport& report,
                  const BatchOptions& options) {
    files::OutputNames names(photos);
    const auto plan = [&](const std::string& photo) {
        std::string output = files::OutputNameFor(photo, "s.jpg");
        if (output.empty())
            return output;
        if (!request.outputFolder.empty())
            output = (std::filesystem::path(request.outputFolder) / std::filesystem::path(output).filename()).string();
        return names.Take(output);
    };
    RunBatch(photos, plan, ShrinkJob(request), PhotoJobReportStep{report}, options);
}

}  // namespace snapkeep
