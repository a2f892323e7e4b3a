/*
 * Picks the JPEG files out of a drop by their first bytes and runs the shrink or turn job on each
 * of them through RunBatch. Each batch gets three parts: a plan that chooses one output name per
 * photo and reserves it in the OutputNames made from the photos, a job that works on one photo
 * under that name, and an OutcomeList that appends each result. ShrinkJob keeps one decoded
 * picture per copy, so later photos handled by the same copy reuse it.
 */
#include "pads/pad_jobs.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/files/file_descriptor.h"
#include "core/files/output_names.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_decoder.h"
#include "core/image/jpeg_transformer.h"
#include "core/image/photo_image.h"

namespace snapkeep::pads {
namespace {

// Keeps the paths in their order. A path that is no regular file, or that does not start like a
// JPEG, is dropped here and so never gets an outcome.
std::vector<std::string> JpegFilesOf(const std::vector<std::string>& paths) {
    std::vector<std::string> photos;
    for (const std::string& path : paths)
        if (IsJpegFile(path))
            photos.push_back(path);
    return photos;
}

// One worker's shrinking: its own picture, whose memory the next photo of the same size reuses.
class ShrinkJob {
public:
    explicit ShrinkJob(const ShrinkRequest& request) : m_request(request) {}
    // Copies share the request but never the picture. Each copy makes its own picture on its first
    // photo, so no two copies decode into one picture.
    ShrinkJob(const ShrinkJob& other) : m_request(other.m_request) {}

    PadOutcome operator()(const std::string& path, std::string output) {
        PadOutcome outcome{path, std::move(output), {}, {}};
        // An empty name means the photo's name had no extension to replace. The outcome goes back
        // with no error, and nothing is read or written.
        if (outcome.output.empty())
            return outcome;
        if (!m_picture)
            m_picture = std::make_unique<CPhotoImage>();
        const std::error_code read = m_picture->LoadJpeg(path, SupportedScaleDenominator(m_request.denominator));
        // A damaged photo is still saved as far as it was decoded. Any other read error ends the
        // job here, with no file written.
        if (read && read != ImageError::Damaged) {
            outcome.error = read;
            return outcome;
        }
        const ColorAdjustment* colour = m_request.colour ? &*m_request.colour : nullptr;
        outcome.error = m_picture->SaveJpeg(outcome.output, m_request.quality, m_picture->Source(), colour,
                                            &outcome.trashedPath);
        // When the save succeeds, a damaged read is reported as Damaged so the caller can tell the
        // copy is partial. A save error takes precedence over it.
        if (!outcome.error)
            outcome.error = read;
        return outcome;
    }

private:
    // This is a reference, so the request must outlive every copy of the job.
    const ShrinkRequest& m_request;
    std::unique_ptr<CPhotoImage> m_picture;
};

// Keeps the outcomes in list order; an item a cancelled batch never started has none.
struct OutcomeList {
    std::vector<PadOutcome>& outcomes;
    // The index is ignored and results are appended in the order of the calls. An empty optional,
    // for an item that was never started, adds nothing.
    void operator()(std::size_t, std::optional<PadOutcome> outcome) const {
        if (outcome)
            outcomes.push_back(std::move(*outcome));
    }
};

}  // namespace

bool IsJpegFile(const std::string& path) {
    std::error_code error;
    const files::FileDescriptor file = files::OpenRegularFile(path, error);
    if (error)
        return false;
    unsigned char start[3] = {};
    // FF D8 is the JPEG start-of-image marker, and the next marker must start with FF. A file
    // shorter than three bytes, or a failed read, counts as not a JPEG.
    return ::pread(file.Get(), start, sizeof start, 0) == static_cast<ssize_t>(sizeof start) && start[0] == 0xFF &&
           start[1] == 0xD8 && start[2] == 0xFF;
}

std::vector<PadOutcome> ShrinkPhotos(const std::vector<std::string>& paths, const ShrinkRequest& request,
                                     const BatchOptions& options) {
    const std::vector<std::string> photos = JpegFilesOf(paths);
    files::OutputNames names(photos);
    const auto plan = [&](const std::string& photo) {
        std::string output = files::OutputNameFor(photo, "s.jpg");
        // An empty name (no extension) is passed on unreserved, and the job then skips the photo.
        if (output.empty())
            return output;
        // Only the file name moves into the folder: with the output folder /out, /p/IMGs.jpg
        // becomes /out/IMGs.jpg, and only then is it reserved.
        if (!request.outputFolder.empty())
            output = (std::filesystem::path(request.outputFolder) / std::filesystem::path(output).filename()).string();
        return names.Take(output);
    };
    std::vector<PadOutcome> outcomes;
    RunBatch(photos, plan, ShrinkJob(request), OutcomeList{outcomes}, options);
    return outcomes;
}

std::vector<PadOutcome> TransformPhotos(const std::vector<std::string>& paths, int code, bool keepOriginal,
                                        const BatchOptions& options) {
    const std::vector<std::string> photos = JpegFilesOf(paths);
    files::OutputNames names(photos);
    const auto plan = [&](const std::string& photo) {
        // Turned in place, the photo needs no free name: the copy's name is only the temporary's.
        const std::string otherPath = files::OutputNameFor(photo, "r.jpg");
        // Keeping the original reserves the NAMEr.jpg name, so no two photos of the drop write one
        // file. An empty name is passed on unreserved.
        return keepOriginal && !otherPath.empty() ? names.Take(otherPath) : otherPath;
    };
    const auto job = [code, keepOriginal](const std::string& photo, std::string otherPath) {
        // The output reports where the result ends up: the new file when the original is kept,
        // otherwise the photo itself.
        PadOutcome outcome{photo, keepOriginal ? otherPath : photo, {}, {}};
        if (otherPath.empty()) {
            outcome.output.clear();
            return outcome;
        }
        // A fresh transformer for each photo, so the job calls share no transformer state.
        CJpegTransformer transformer;
        transformer.SetKeepOriginal(keepOriginal);
        TransformResult result = transformer.TransformFile(code, photo, otherPath);
        outcome.error = result.error;
        outcome.trashedPath = std::move(result.trashedPath);
        return outcome;
    };
    std::vector<PadOutcome> outcomes;
    RunBatch(photos, plan, job, OutcomeList{outcomes}, options);
    return outcomes;
}

}  // namespace snapkeep::pads
