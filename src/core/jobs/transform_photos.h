#pragma once

#include <string>
#include <vector>

#include "core/batch/batch_runner.h"
#include "core/jobs/photo_job_result.h"

namespace snapkeep {

// Turns or mirrors every photo without loss (a JpegTransformCode), as it is shown (see
// TransformJpegData for photos with an EXIF orientation): keeping the photo, into
// NAMEr.jpg; otherwise in place. The photos are turned on the batch runner; the copies' names are
// chosen in the photos' order, so the files written are the same whatever the number of workers.
void TransformPhotos(const std::vector<std::string>& photos, int code, bool keepOriginal,
                     const PhotoJobReport& report, const BatchOptions& options = {});

}  // namespace snapkeep
