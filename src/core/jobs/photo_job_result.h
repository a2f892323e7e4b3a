#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace snapkeep {

// How one photo of a job over many photos ended.
enum class PhotoJobStatus {
    Written,        // the output holds the whole result
    WrittenInPart,  // the photo is damaged: the output holds it as far as it could be read
    NoOutputName,   // the photo's name has no extension to replace, so nothing was done
    NotRead,        // the photo could not be read; nothing was written
    NotWritten,     // the output could not be written
};

struct PhotoJobResult {
    std::string input;
    std::string output;  // the file written (the photo itself when changed in place); empty with NoOutputName
    PhotoJobStatus status = PhotoJobStatus::Written;
    std::error_code error;    // why, with WrittenInPart, NotRead and NotWritten
    std::string trashedPath;  // where a file that had the output's name went
};

// Takes each photo's result on the calling thread, in the order of the photos, as soon as every
// earlier photo's has been taken. A photo a cancelled job never started has none.
using PhotoJobReport = std::function<void(PhotoJobResult&& result)>;

// Adapts a report to the batch runner's, which also hands over the items never started.
struct PhotoJobReportStep {
    const PhotoJobReport& report;
    void operator()(std::size_t, std::optional<PhotoJobResult> result) const {
        if (result)
            report(std::move(*result));
    }
};

// A report that keeps the results.
inline PhotoJobReport CollectInto(std::vector<PhotoJobResult>& results) {
    return [&results](PhotoJobResult&& result) { results.push_back(std::move(result)); };
}

}  // namespace snapkeep
