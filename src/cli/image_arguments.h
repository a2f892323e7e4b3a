#pragma once

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "core/jobs/photo_job_result.h"
#include "core/photos/photo_kinds.h"
#include "core/settings/setting_ranges.h"

namespace snapkeep::cli {

// The options of one call: "--name value" pairs, bare "--flag"s and the remaining arguments.
struct ParsedArguments {
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    std::vector<std::string> positional;
};

// Splits the arguments by the options the command knows. False, with a message in `error`, for an
// unknown option or one that lacks its value. "--" ends the options.
bool ParseArguments(const std::vector<std::string>& arguments, const std::set<std::string>& valueOptions,
                    const std::set<std::string>& flagOptions, ParsedArguments& parsed, std::string& error);

// The photo kinds a listing command takes: the classic tests with the flag --classic, the modern
// kinds otherwise.
PhotoKinds PhotoKindsOption(const ParsedArguments& parsed);

// The option's value as a whole number within [lowest, highest], or `fallback` when it is not
// given. False, with a message, when it is given but not such a number.
bool IntegerOption(const ParsedArguments& parsed, const std::string& name, int lowest, int highest, int fallback,
                   int& value, std::string& error);

// The option's value within the range of a setting, or the setting's own value when it is not given.
bool SettingOption(const ParsedArguments& parsed, const std::string& name, const SettingRange& range,
                   const VivudivovaSettings& settings, int& value, std::string& error);

// For a batch of photos: keeps memory the process frees for the next photo instead of giving it
// back. A batch allocates and frees buffers of the same large sizes photo after photo (the
// picture, the codec's coefficient arrays, the encoded file), and by default each is mapped fresh
// and given back, so every photo pays for the kernel zeroing tens of megabytes of new pages, which
// costs as much as the codec's own work. For one photo there is nothing to reuse, and the kept
// memory would only raise its peak a little.
void KeepFreedMemoryForReuse();

// Tells on `err` that a file that had an output's name was moved to the trash, and where.
void ReportMovedToTrash(std::ostream& err, const std::string& commandPrefix, const std::string& output,
                        const std::string& trashedPath);

// Tells one photo's result of a job over many photos: its output on `out`, and on `err` why it
// failed, a file that had the output's name moved to the trash, or a damaged photo written as far
// as it could be read. False when the photo failed or was written only in part.
bool TellPhotoResult(std::ostream& out, std::ostream& err, const std::string& commandPrefix,
                     const PhotoJobResult& result);

// A failure's reason in the words of the tool's messages ("no such file", "not a JPEG file, or
// damaged", "no space left on the disk").
std::string DescribeError(const std::error_code& error);

}  // namespace snapkeep::cli
