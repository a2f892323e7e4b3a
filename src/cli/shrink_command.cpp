#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>

#include "cli/cli_command.h"
#include "cli/image_arguments.h"
#include "cli/user_settings.h"
#include "core/batch/batch_runner.h"
#include "core/files/output_names.h"
#include "core/image/jpeg_decoder.h"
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

struct ShrinkOutcome {
    std::string output;        // empty when the name has no extension to replace
    std::error_code read;      // ImageError::Damaged with the output still written
    std::error_code write;
    std::string trashedPath;
};

// One worker's shrinking: its own picture, whose memory the next photo of the same size reuses.
class ShrinkJob {
public:
    ShrinkJob(int scale, int quality, std::optional<ColorAdjustment> colour)
        : m_scale(scale), m_quality(quality), m_colour(colour) {}
    ShrinkJob(const ShrinkJob& other) : ShrinkJob(other.m_scale, other.m_quality, other.m_colour) {}

    ShrinkOutcome operator()(const std::string& path, std::string output) {
        ShrinkOutcome outcome{std::move(output), {}, {}, {}};
        if (outcome.output.empty())
            return outcome;
        if (!m_picture)
            m_picture = std::make_unique<CPhotoImage>();
        outcome.read = m_picture->LoadJpeg(path, m_scale);
        // A damaged photo is written as far as it could be read, as the pad does, and told.
        if (!outcome.read || outcome.read == ImageError::Damaged)
            outcome.write = m_picture->SaveJpeg(outcome.output, m_quality, m_picture->Source(),
                                                m_colour ? &*m_colour : nullptr, &outcome.trashedPath);
        return outcome;
    }

private:
    int m_scale;
    int m_quality;
    std::optional<ColorAdjustment> m_colour;
    std::unique_ptr<CPhotoImage> m_picture;
};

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
        !IntegerOption(parsed, "--quality", 0, 100, settings.CompressRate, quality, error))
        return Usage(context, error);
    if (scale != 1 && scale != 2 && scale != 4 && scale != 8)
        return Usage(context, "--scale takes 1, 2, 4 or 8");
    const bool useColor = colorForced || (!colorOff && settings.Color != 0);
    std::optional<ColorAdjustment> colour;
    if (useColor)
        colour = ColorAdjustment{settings.Hue, settings.Saturation, settings.Value};

    std::string outputFolder;
    if (const auto out = parsed.values.find("--out"); out != parsed.values.end()) {
        outputFolder = out->second;
        std::error_code ignored;
        std::filesystem::create_directories(outputFolder, ignored);
    }

    files::OutputNames names(parsed.positional);
    const auto plan = [&](const std::string& path) {
        std::string output = files::OutputNameFor(path, "s.jpg");
        if (output.empty())
            return output;
        if (!outputFolder.empty())
            output = (std::filesystem::path(outputFolder) / std::filesystem::path(output).filename()).string();
        return names.Take(output);
    };
    int status = 0;
    const auto report = [&](std::size_t index, std::optional<ShrinkOutcome> outcome) {
        const std::string& path = parsed.positional[index];
        if (outcome->output.empty()) {
            context.err << kName << path << ": the file name has no extension to replace\n";
            status = 1;
            return;
        }
        if (outcome->read && outcome->read != ImageError::Damaged) {
            context.err << kName << path << ": " << DescribeError(outcome->read) << "\n";
            status = 1;
            return;
        }
        if (outcome->write) {
            context.err << kName << path << ": cannot write " << outcome->output << ": "
                        << DescribeError(outcome->write) << "\n";
            status = 1;
            return;
        }
        ReportMovedToTrash(context.err, kName, outcome->output, outcome->trashedPath);
        if (outcome->read) {
            context.err << kName << path << ": " << DescribeError(outcome->read)
                        << "; written as far as it could be read\n";
            status = 1;
        }
        context.out << outcome->output << "\n";
    };
    if (parsed.positional.size() > 1)
        KeepFreedMemoryForReuse();
    RunBatch(parsed.positional, plan, ShrinkJob(scale, quality, colour), report);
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
