#include <filesystem>
#include <iostream>
#include <ostream>
#include <system_error>

#include "cli/cli_command.h"
#include "cli/image_arguments.h"
#include "cli/progress_line.h"
#include "cli/user_settings.h"
#include "core/image/jpeg_decoder.h"
#include "core/jobs/shrink_photos.h"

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
// beside it or in the output folder. The photos are shrunk on every processor; names are chosen
// and results told in the order given.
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
    // The option must name a scale the pad offers; the setting is taken by the decoder's own rule.
    if (!IntegerOption(parsed, "--scale", 1, 8, SupportedScaleDenominator(settings.CompressDenom), scale, error) ||
        !SettingOption(parsed, "--quality", SettingRangeOf(&VivudivovaSettings::CompressRate), settings, quality,
                       error))
        return Usage(context, error);
    if (scale != 1 && scale != 2 && scale != 4 && scale != 8)
        return Usage(context, "--scale takes 1, 2, 4 or 8");
    ShrinkRequest request;
    request.denominator = scale;
    request.quality = quality;
    if (colorForced || (!colorOff && settings.Color != 0))
        request.colour = ColorAdjustment{settings.Hue, settings.Saturation, settings.Value};
    if (const auto out = parsed.values.find("--out"); out != parsed.values.end()) {
        request.outputFolder = out->second;
        std::error_code ignored;
        std::filesystem::create_directories(request.outputFolder, ignored);
    }

    int status = 0;
    ProgressLine progress(context.err, parsed.positional.size(), &context.err == &std::cerr && StandardErrorIsTerminal());
    std::size_t done = 0;
    const auto tell = [&](PhotoJobResult&& result) {
        progress.Clear();
        const bool told = TellPhotoResult(context.out, context.err, kName, result);
        context.out << std::flush;
        progress.Show(++done);
        if (!told)
            status = 1;
    };
    if (parsed.positional.size() > 1)
        KeepFreedMemoryForReuse();
    ShrinkPhotos(parsed.positional, request, tell);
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
