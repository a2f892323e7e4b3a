#include <map>
#include <ostream>

#include "cli/cli_command.h"
#include "cli/image_arguments.h"
#include "core/image/jpeg_transformer.h"

namespace snapkeep::cli {
namespace {

constexpr const char* kName = "snapkeep-cli rotate: ";

const std::map<std::string, int>& Operations() {
    static const std::map<std::string, int> operations = {
        {"90", TransformRotate90},         {"270", TransformRotate270},        {"180", TransformRotate180},
        {"vflip", TransformFlipVertical},  {"hflip", TransformFlipHorizontal}, {"transpose", TransformTranspose},
        {"transverse", TransformTransverse},
    };
    return operations;
}

int Usage(CommandContext& context, const std::string& problem) {
    context.err << kName << problem
                << " (usage: snapkeep-cli rotate 90|270|180|vflip|hflip|transpose|transverse [--keep] FILE...)\n";
    return 2;
}

// What the rotate pad does to each dropped photo: a lossless transform, either into <name>r.jpg
// (keeping the photo) or in place.
int RunRotate(CommandContext& context) {
    ParsedArguments parsed;
    std::string error;
    if (!ParseArguments(context.arguments, {}, {"--keep"}, parsed, error))
        return Usage(context, error);
    if (parsed.positional.empty())
        return Usage(context, "no operation given");
    const auto operation = Operations().find(parsed.positional.front());
    if (operation == Operations().end())
        return Usage(context, "unknown operation '" + parsed.positional.front() + "'");
    if (parsed.positional.size() < 2)
        return Usage(context, "no file given");

    CJpegTransformer transformer;
    transformer.SetKeepOriginal(parsed.flags.count("--keep") != 0);
    int status = 0;
    for (std::size_t index = 1; index < parsed.positional.size(); ++index) {
        const std::string& path = parsed.positional[index];
        const std::string otherPath = OutputNameFor(path, "r.jpg");
        if (otherPath.empty()) {
            context.err << kName << path << ": the file name has no extension to replace\n";
            status = 1;
            continue;
        }
        const TransformResult result = transformer.TransformFile(operation->second, path, otherPath);
        if (result.error) {
            context.err << kName << path << ": ";
            if (result.inDestination)
                context.err << "cannot write " << (transformer.KeepOriginal() ? otherPath : path) << ": ";
            context.err << DescribeError(result.error) << "\n";
            status = 1;
            continue;
        }
        context.out << (transformer.KeepOriginal() ? otherPath : path) << "\n";
    }
    return status;
}

const CommandRegistration registration({
    "rotate",
    "rotate 90|270|180|vflip|hflip|transpose|transverse [--keep] FILE...",
    "turns or mirrors each JPEG without loss, keeping all its markers; in place, or into <name>r.jpg with --keep",
    RunRotate,
});

}  // namespace
}  // namespace snapkeep::cli
