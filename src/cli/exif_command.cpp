#include <filesystem>
#include <ostream>
#include <system_error>

#include "cli/cli_command.h"
#include "core/exif/exif_reader.h"

namespace snapkeep::cli {
namespace {

std::string WhyNotRead(const std::string& path, ExifReadResult result) {
    switch (result) {
        case ExifReadResult::NotJpeg:
            return "not a JPEG file";
        case ExifReadResult::NoExif:
            return "no EXIF block before the image data";
        default:
            break;
    }
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return "no such file";
    if (std::filesystem::is_directory(path, error))
        return "is a folder, not a file";
    return "cannot be read";
}

// Each file's lines as the reader builds them, one per line, a blank line between files.
int RunExif(CommandContext& context) {
    if (context.arguments.empty()) {
        context.err << "snapkeep-cli exif: no file given (usage: snapkeep-cli exif FILE...)\n";
        return 2;
    }
    CExifReader reader;
    int status = 0;
    bool printedAny = false;
    for (const std::string& path : context.arguments) {
        if (!reader.ProcessFile(path)) {
            context.err << "snapkeep-cli exif: " << path << ": " << WhyNotRead(path, reader.GetResult()) << "\n";
            status = 1;
            continue;
        }
        if (printedAny)
            context.out << '\n';
        printedAny = true;
        for (const std::string& line : reader.GetLines())
            context.out << line << '\n';
    }
    return status;
}

const CommandRegistration registration({
    "exif",
    "exif FILE...",
    "prints the EXIF lines of each JPEG file (exit status 1 when a file has no EXIF block)",
    RunExif,
});

}  // namespace
}  // namespace snapkeep::cli
