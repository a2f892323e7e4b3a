#include <iostream>
#include <map>
#include <ostream>
#include <vector>

#include "cli/cli_command.h"
#include "cli/image_arguments.h"
#include "cli/progress_line.h"
#include "core/image/jpeg_transformer.h"
#include "core/jobs/transform_photos.h"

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
// (keeping the photo) or in place. The photos are turned on every processor; names are chosen
// and results told in the order given.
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
    const std::vector<std::string> paths(parsed.positional.begin() + 1, parsed.positional.end());
    const bool keep = parsed.flags.count("--keep") != 0;
    const int code = operation->second;

    int status = 0;
    ProgressLine progress(context.err, paths.size(), &context.err == &std::cerr && StandardErrorIsTerminal());
    std::size_t done = 0;
    const auto tell = [&](PhotoJobResult&& result) {
        progress.Clear();
        const bool told = TellPhotoResult(context.out, context.err, kName, result);
        context.out << std::flush;
        progress.Show(++done);
        if (!told)
            status = 1;
    };
    if (paths.size() > 1)
        KeepFreedMemoryForReuse();
    TransformPhotos(paths, code, keep, tell);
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
