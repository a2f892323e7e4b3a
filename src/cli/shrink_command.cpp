#include <filesystem>
#include <ostream>
#include <system_error>

#include "cli/cli_command.h"
#include "cli/image_arguments.h"
#include "cli/user_settings.h"
#include "core/image/photo_image.h"

namespace snapkeep::cli {
namespace {

constexpr const char* kName = "snapkeep-cli shrink: ";

int Usage(CommandContext& context, const std::string& problem) {
    context.err << kName << problem
                << " (usage: snapkeep-cli shrink [--scale 1|2|4|8] [--quality Q] [--color|--no-color] [--out DIR] "
                   "FILE...)\n";
    return 2;
}

// What the shrink pad does to each dropped photo: decode at 1/scale, encode at the quality
// (through the colour adjustment when the Color setting or --color asks for it) as <name>s.jpg
// beside it or in the output folder.
int RunShrink(CommandContext& context) {
    ParsedArguments parsed;
    std::string error;
    if (!ParseArguments(context.arguments, {"--scale", "--quality", "--out"}, {"--color", "--no-color"}, parsed, error))
        return Usage(context, error);
    if (parsed.positional.empty())
        return Usage(context, "no file given");
    const bool colorForced = parsed.flags.count("--color") != 0;
    const bool colorOff = parsed.flags.count("--no-color") != 0;
    if (colorForced && colorOff)
        return Usage(context, "--color and --no-color exclude each other");
    VivudivovaSettings settings;
    if (!LoadUserSettings(settings, error)) {
        context.err << kName << error << "\n";
        return 1;
    }
    int scale = 0;
    int quality = 0;
    if (!IntegerOption(parsed, "--scale", 1, 8, settings.CompressDenom, scale, error) ||
        !IntegerOption(parsed, "--quality", 0, 100, settings.CompressRate, quality, error))
        return Usage(context, error);
    if (scale != 1 && scale != 2 && scale != 4 && scale != 8)
        return Usage(context, "--scale takes 1, 2, 4 or 8");
    const ColorAdjustment adjustment{settings.Hue, settings.Saturation, settings.Value};
    const bool useColor = colorForced || (!colorOff && settings.Color != 0);
    const ColorAdjustment* colour = useColor ? &adjustment : nullptr;

    std::string outputFolder;
    if (const auto out = parsed.values.find("--out"); out != parsed.values.end()) {
        outputFolder = out->second;
        std::error_code ignored;
        std::filesystem::create_directories(outputFolder, ignored);
    }

    CPhotoImage picture;
    int status = 0;
    for (const std::string& path : parsed.positional) {
        std::string output = OutputNameFor(path, "s.jpg");
        if (output.empty()) {
            context.err << kName << path << ": the file name has no extension to replace\n";
            status = 1;
            continue;
        }
        if (!outputFolder.empty())
            output = (std::filesystem::path(outputFolder) / std::filesystem::path(output).filename()).string();
        if (const std::error_code loaded = picture.LoadJpeg(path, scale)) {
            context.err << kName << path << ": " << DescribeError(loaded) << "\n";
            status = 1;
            continue;
        }
        if (const std::error_code saved = picture.SaveJpeg(output, quality, picture.Source(), colour)) {
            context.err << kName << path << ": cannot write " << output << ": " << DescribeError(saved) << "\n";
            status = 1;
            continue;
        }
        context.out << output << "\n";
    }
    return status;
}

const CommandRegistration registration({
    "shrink",
    "shrink [--scale 1|2|4|8] [--quality Q] [--color|--no-color] [--out DIR] FILE...",
    "writes each JPEG decoded at 1/scale and encoded at quality Q as <name>s.jpg beside it or in DIR; "
    "the Hue/Saturation/Value change is applied when the Color setting is on, or with --color, and not "
    "with --no-color (defaults: CompressDenom, CompressRate)",
    RunShrink,
});

}  // namespace
}  // namespace snapkeep::cli
