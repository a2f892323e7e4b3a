#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/cli_command.h"
#include "cli/image_arguments.h"
#include "core/batch/batch_runner.h"
#include "core/files/output_names.h"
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

struct RotateOutcome {
    std::string output;  // the file written: the photo itself, or its turned copy; empty without an extension
    TransformResult result;
};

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

    files::OutputNames names(paths);
    const auto plan = [&](const std::string& path) {
        // The pad names the copy even when the photo itself is turned (it needs no copy then).
        const std::string otherPath = files::OutputNameFor(path, "r.jpg");
        return keep && !otherPath.empty() ? names.Take(otherPath) : otherPath;
    };
    const auto job = [keep, code](const std::string& path, std::string otherPath) {
        RotateOutcome outcome{keep ? otherPath : path, {}};
        if (otherPath.empty()) {
            outcome.output.clear();
            return outcome;
        }
        CJpegTransformer transformer;
        transformer.SetKeepOriginal(keep);
        outcome.result = transformer.TransformFile(code, path, otherPath);
        return outcome;
    };
    int status = 0;
    const auto report = [&](std::size_t index, std::optional<RotateOutcome> outcome) {
        const std::string& path = paths[index];
        if (outcome->output.empty()) {
            context.err << kName << path << ": the file name has no extension to replace\n";
            status = 1;
            return;
        }
        const TransformResult& result = outcome->result;
        if (result.error) {
            context.err << kName << path << ": ";
            if (result.inDestination)
                context.err << "cannot write " << outcome->output << ": ";
            context.err << DescribeError(result.error) << "\n";
            status = 1;
            return;
        }
        ReportMovedToTrash(context.err, kName, outcome->output, result.trashedPath);
        context.out << outcome->output << "\n";
    };
    if (paths.size() > 1)
        KeepFreedMemoryForReuse();
    RunBatch(paths, plan, job, report);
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
