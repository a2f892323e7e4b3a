#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_command.h"
#include "cli/output_field.h"
#include "cli/unread_folders.h"
#include "core/exif/exif_reader.h"
#include "core/photos/folder_scanner.h"
#include "core/photos/photo_kinds.h"
#include "core/photos/shooting_date.h"

namespace snapkeep::cli {
namespace {

constexpr const char* kPrefix = "snapkeep-cli date: ";

// Prints one photo's line; false when its date could not be found at all.
bool PrintDate(const ShootingDate& date, const std::string& path, CommandContext& context) {
    // One write per line: a big folder prints thousands of them.
    std::string line = date.date;
    line += '\t';
    line += DateSourceWord(date.source);
    line += '\t';
    line += OutputField(path);
    line += '\n';
    context.out.write(line.data(), static_cast<std::streamsize>(line.size()));
    if (date.source != DateSource::Error)
        return true;
    context.err << kPrefix << path << ": cannot read the file's status\n";
    return false;
}

// Lists the folder's photos the way the organize wizard does: every non-hidden file of the tree,
// then only the photos the kinds take. Folders of the tree that could not be read (no permission,
// a path beyond the system's limit) are named with the reason; what could be read is listed.
bool PrintFolderDates(const std::string& folder, PhotoKinds kinds, CommandContext& context) {
    CFolderScanner scanner;
    scanner.Scan(folder);
    TellUnreadFolders(context.err, kPrefix, scanner.GetUnreadFolders());
    const std::vector<std::string> photos = TreePhotosOf(scanner.GetFiles(), kinds);
    const std::vector<ShootingDate> dates = GetShootingDates(photos);
    bool allDated = scanner.GetUnreadFolders().empty();
    for (std::size_t index = 0; index < photos.size(); ++index)
        allDated = PrintDate(dates[index], photos[index], context) && allDated;
    return allDated;
}

bool PrintDates(CExifReader& reader, const std::string& path, PhotoKinds kinds, CommandContext& context) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        // A link whose target is gone is there all the same: it gets its Error line, as in a folder.
        std::error_code linkError;
        if (!std::filesystem::is_symlink(path, linkError)) {
            context.err << kPrefix << path << ": no such file or folder\n";
            return false;
        }
    } else if (error) {
        context.err << kPrefix << path << ": cannot read: " << error.message() << '\n';
        return false;
    }
    if (std::filesystem::is_directory(status))
        return PrintFolderDates(path, kinds, context);
    if (!IsTakenFile(path, kinds, PhotoListing::FolderTree)) {
        context.err << kPrefix << path
                    << (kinds == PhotoKinds::Classic
                            ? ": not a photo (the extension is not .jpg, .tif, .raw, .gif or .mpg)\n"
                            : ": not a photo (not a picture, raw photo, movie or sidecar by its extension)\n");
        return false;
    }
    return PrintDate(GetShootingDate(reader, path), path, context);
}

int RunDate(CommandContext& context) {
    // Every other argument names a photo or a folder.
    const auto classic = std::remove(context.arguments.begin(), context.arguments.end(), "--classic");
    const PhotoKinds kinds = classic != context.arguments.end() ? PhotoKinds::Classic : PhotoKinds::Modern;
    context.arguments.erase(classic, context.arguments.end());
    if (context.arguments.empty()) {
        context.err << kPrefix << "name at least one photo or folder (see snapkeep-cli --help)\n";
        return 2;
    }
    CExifReader reader;
    bool allDated = true;
    for (const std::string& path : context.arguments)
        allDated = PrintDates(reader, path, kinds, context) && allDated;
    return allDated ? 0 : 1;
}

const CommandRegistration registration({
    "date",
    "date PATH... [--classic]",
    "each photo's shooting date as DATE<TAB>SOURCE<TAB>PATH (SOURCE: Exif, File or Error); a folder "
    "is searched for photos as the organize wizard does; --classic takes only .jpg, .tif, .raw, .gif and .mpg",
    RunDate,
});

}  // namespace
}  // namespace snapkeep::cli
