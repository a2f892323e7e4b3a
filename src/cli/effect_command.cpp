#include <map>
#include <ostream>
#include <system_error>

#include "cli/cli_command.h"
#include "cli/image_arguments.h"
#include "cli/user_settings.h"
#include "core/image/jpeg_decoder.h"
#include "core/image/photo_image.h"

namespace snapkeep::cli {
namespace {

constexpr const char* kName = "snapkeep-cli effect: ";

using S = VivudivovaSettings;

const std::map<std::string, int>& Kinds() {
    static const std::map<std::string, int> kinds = {
        {"sharpen", EffectSharpen}, {"pencil", EffectPencil},       {"soft", EffectSoft},   {"hsv", EffectHsv},
        {"autolevel", EffectAutoLevel}, {"frame", EffectFrame}, {"glass", EffectGlass},
    };
    return kinds;
}

int Usage(CommandContext& context, const std::string& problem) {
    context.err << kName << problem
                << " (usage: snapkeep-cli effect sharpen|pencil|soft|hsv|autolevel|frame|glass [--a N --b N --c N] "
                   "[--frame K] [--glass K --depth N] [--scale S] IN OUT)\n";
    return 2;
}

// The effect's parameters, from the options or else from the settings the retouch window uses.
// False with a usage message for a bad option; `refused` tells why the image did not take values
// that came from the settings.
bool SetParameters(CPhotoImage& picture, int kind, const ParsedArguments& parsed, const VivudivovaSettings& settings,
                   std::string& error, std::error_code& refused) {
    int a = 0, b = 0, c = 0;
    switch (kind) {
    case EffectSharpen:
        // a strengthens the centre, b the pull of the four neighbours.
        if (!SettingOption(parsed, "--a", SettingRangeOf(&S::Sharp), settings, a, error) ||
            !IntegerOption(parsed, "--b", 0, 100, 0, b, error))
            return false;
        break;
    case EffectPencil:
        if (!SettingOption(parsed, "--a", SettingRangeOf(&S::Edge), settings, a, error) ||
            !SettingOption(parsed, "--b", SettingRangeOf(&S::Depth), settings, b, error))
            return false;
        break;
    case EffectHsv:
        // The whole slider ranges of the retouch window, negative hues included.
        if (!SettingOption(parsed, "--a", SettingRangeOf(&S::Hue), settings, a, error) ||
            !SettingOption(parsed, "--b", SettingRangeOf(&S::Saturation), settings, b, error) ||
            !SettingOption(parsed, "--c", SettingRangeOf(&S::Value), settings, c, error))
            return false;
        break;
    case EffectFrame:
        if (!SettingOption(parsed, "--frame", SettingRangeOf(&S::FrameMode), settings, a, error))
            return false;
        picture.SetFrameKind(a);
        return true;
    case EffectGlass:
        if (!SettingOption(parsed, "--glass", SettingRangeOf(&S::MosaicMode), settings, a, error) ||
            !SettingOption(parsed, "--depth", SettingRangeOf(&S::MosaicRate), settings, b, error))
            return false;
        picture.SetGlassKind(a);
        picture.SetGlassDepth(b);
        return true;
    default:
        return true;
    }
    refused = picture.SetEffectParams(a, b, c);
    return true;
}

// What the retouch window does with one photo: decode at 1/scale, apply one effect, save the
// result at the CompressRate quality without colour adjustment.
int RunEffect(CommandContext& context) {
    ParsedArguments parsed;
    std::string error;
    if (!ParseArguments(context.arguments, {"--a", "--b", "--c", "--frame", "--glass", "--depth", "--scale"}, {},
                        parsed, error))
        return Usage(context, error);
    if (parsed.positional.empty())
        return Usage(context, "no effect given");
    const auto kind = Kinds().find(parsed.positional.front());
    if (kind == Kinds().end())
        return Usage(context, "unknown effect '" + parsed.positional.front() + "'");
    if (parsed.positional.size() != 3)
        return Usage(context, "give one input and one output file");
    const std::string& input = parsed.positional[1];
    const std::string& output = parsed.positional[2];

    VivudivovaSettings settings;
    if (!LoadUserSettings(settings, error)) {
        context.err << kName << error << "\n";
        return 1;
    }
    CPhotoImage picture;
    picture.SetEffectKind(kind->second);
    int scale = 0;
    std::error_code refused;
    if (!SetParameters(picture, kind->second, parsed, settings, error, refused) ||
        !IntegerOption(parsed, "--scale", 1, 8, SupportedScaleDenominator(settings.CompressDenom), scale, error))
        return Usage(context, error);
    if (scale != 1 && scale != 2 && scale != 4 && scale != 8)
        return Usage(context, "--scale takes 1, 2, 4 or 8");
    // The options are checked against the ranges already; only a value from the settings can be refused.
    if (refused) {
        context.err << kName << "the effect's value from the settings: " << DescribeError(refused) << "\n";
        return 1;
    }

    // A damaged photo is retouched as far as it could be read, as the window shows it, and told.
    const std::error_code loaded = picture.LoadJpeg(input, scale);
    if (loaded && loaded != ImageError::Damaged) {
        context.err << kName << input << ": " << DescribeError(loaded) << "\n";
        return 1;
    }
    if (const std::error_code applied = picture.ApplyEffect()) {
        context.err << kName << input << ": " << DescribeError(applied) << "\n";
        return 1;
    }
    // OUT may be IN itself: the photo then goes to the trash as the result takes its name.
    std::string trashedPath;
    if (const std::error_code saved = picture.SaveJpeg(output, settings.CompressRate, picture.Work(), nullptr,
                                                       &trashedPath)) {
        context.err << kName << "cannot write " << output << ": " << DescribeError(saved) << "\n";
        return 1;
    }
    ReportMovedToTrash(context.err, kName, output, trashedPath);
    context.out << output << "\n";
    if (loaded) {
        context.err << kName << input << ": " << DescribeError(loaded) << "; retouched as far as it could be read\n";
        return 1;
    }
    return 0;
}

const CommandRegistration registration({
    "effect",
    "effect sharpen|pencil|soft|hsv|autolevel|frame|glass [--a N --b N --c N] [--frame K] [--glass K --depth N] "
    "[--scale S] IN OUT",
    "applies one retouch effect to IN decoded at 1/S and saves OUT at the CompressRate quality; parameters not "
    "given come from the settings",
    RunEffect,
});

}  // namespace
}  // namespace snapkeep::cli
