#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/batch/batch_runner.h"
#include "core/image/color_adjustment.h"
#include "core/jobs/photo_job_result.h"

namespace snapkeep {

struct ShrinkRequest {
    int denominator = 2;  // taken by the decoder's rule (SupportedScaleDenominator)
    int quality = 60;
    std::optional<ColorAdjustment> colour;
    std::string outputFolder;  // empty: each copy beside its photo
};

// Writes every photo decoded at 1/denominator, turned upright as its EXIF orientation says, and
// encoded at the quality (through the colour adjustment when there is one) as NAMEs.jpg beside it
// or in the output folder; the copy has no EXIF block, so it shows as it was written. The photos
// are shrunk on the batch runner; output names are chosen in the photos' order
// (files::OutputNames), so the files written are the same whatever the number of workers. A
// damaged photo is written as far as it could be read.
void ShrinkPhotos(const std::vector<std::string>& photos, const ShrinkRequest& request, const PhotoJobReport& report,
                  const BatchOptions& options = {});

}  // namespace snapkeep
