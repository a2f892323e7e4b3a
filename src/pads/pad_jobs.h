#pragma once

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/batch/batch_runner.h"
#include "core/image/color_adjustment.h"

// The work the pads do on dropped photos, without any window: the shrink pad's scaled copies and
// the rotate pad's lossless turns. Many photos run on the batch runner, one worker per processor;
// output names are chosen in the drop's order (files::OutputNames), so the files written are the
// same whatever the number of workers.
namespace snapkeep::pads {

// A regular file (or a link to one) whose data starts as a JPEG's does. Folders, pipes, devices
// and other files are never handed to a transform: reading two bytes is all that is done to them.
bool IsJpegFile(const std::string& path);

// What became of one dropped photo.
struct PadOutcome {
    std::string input;
    std::string output;  // the file written (the photo itself when turned in place); empty when
                         // its name has no extension to replace, and nothing was done
    std::error_code error;
    std::string trashedPath;  // where a file that had the output's name went
};

struct ShrinkRequest {
    int denominator = 2;  // taken by the decoder's rule (SupportedScaleDenominator)
    int quality = 60;
    std::optional<ColorAdjustment> colour;
    std::string outputFolder;  // empty: each copy beside its photo
};

// Writes every JPEG of `paths` decoded at 1/denominator as NAMEs.jpg beside it or in the output
// folder, in order; the other paths are left out of the result. A damaged photo is written as far
// as it could be read.
std::vector<PadOutcome> ShrinkPhotos(const std::vector<std::string>& paths, const ShrinkRequest& request,
                                     const BatchOptions& options = {});

// Transforms every JPEG of `paths` (a JpegTransformCode): keeping the photo, into NAMEr.jpg;
// otherwise in place. The other paths are left out of the result.
std::vector<PadOutcome> TransformPhotos(const std::vector<std::string>& paths, int code, bool keepOriginal,
                                        const BatchOptions& options = {});

}  // namespace snapkeep::pads
