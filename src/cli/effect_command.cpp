#include <map>
#include <ostream>

#include "cli/cli_command.h"
#include "cli/image_arguments.h"
#include "cli/user_settings.h"
#include "core/image/photo_image.h"

namespace snapkeep::cli {
namespace {

constexpr const char* kName = "snapkeep-cli effect: ";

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
bool SetParameters(CPhotoImage& picture, int kind, const ParsedArguments& parsed, const VivudivovaSettings& settings,
                   std::string& error) {
    int a = 0, b = 0, c = 0;
    switch (kind) {
    case EffectSharpen:
        // a strengthens the centre, b the pull of the four neighbours.
        if (!IntegerOption(parsed, "--a", 0, 100, settings.Sharp, a, error) ||
            !IntegerOption(parsed, "--b", 0, 100, 0, b, error))
            return false;
        picture.SetEffectParams(a, b, 0);
        return true;
    case EffectPencil:
        if (!IntegerOption(parsed, "--a", 0, 100, settings.Edge, a, error) ||
            !IntegerOption(parsed, "--b", 0, 100, settings.Depth, b, error))
            return false;
        picture.SetEffectParams(a, b, 0);
        return true;
    case EffectHsv:
        // Like the retouch window, which keeps these numbers in the settings the effect reads,
        // the whole slider ranges are taken, negative hues included.
        if (!IntegerOption(parsed, "--a", -180, 180, settings.Hue, a, error) ||
            !IntegerOption(parsed, "--b", -100, 100, settings.Saturation, b, error) ||
            !IntegerOption(parsed, "--c", -100, 100, settings.Value, c, error))
            return false;
        picture.SetHsvAdjustment({a, b, c});
        return true;
    case EffectFrame:
        if (!IntegerOption(parsed, "--frame", 0, 7, settings.FrameMode, a, error))
            return false;
        picture.SetFrameKind(a);
        return true;
    case EffectGlass:
        if (!IntegerOption(parsed, "--glass", 0, 2, settings.MosaicMode, a, error) ||
            !IntegerOption(parsed, "--depth", 0, 100, settings.MosaicRate, b, error))
            return false;
        picture.SetGlassKind(a);
        picture.SetGlassDepth(b);
        return true;
    default:
        return true;
    }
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
    if (!SetParameters(picture, kind->second, parsed, settings, error) ||
        !IntegerOption(parsed, "--scale", 1, 8, settings.CompressDenom, scale, error))
        return Usage(context, error);
    if (scale != 1 && scale != 2 && scale != 4 && scale != 8)
        return Usage(context, "--scale takes 1, 2, 4 or 8");

    if (!picture.LoadJpeg(input, scale)) {
        context.err << kName << input << ": " << WhyNotAPhoto(input) << "\n";
        return 1;
    }
    picture.ApplyEffect();
    if (picture.SaveJpeg(output, settings.CompressRate, picture.Work()) != SaveJpegDone) {
        context.err << kName << "cannot write " << output << "\n";
        return 1;
    }
    context.out << output << "\n";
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
