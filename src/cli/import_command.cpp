#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_command.h"
#include "cli/image_arguments.h"
#include "cli/user_settings.h"
#include "core/import/folder_photo_source.h"
#include "core/import/photo_import.h"

namespace snapkeep::cli {
namespace {

using import::ImportOutcome;

constexpr const char* kName = "snapkeep-cli import: ";

int Usage(CommandContext& context, const std::string& problem) {
    context.err << kName << problem
                << " (usage: snapkeep-cli import [--from DIR] [--to BASE] [--by-shooting-date] [--delete])\n";
    return 2;
}

std::string Absolute(const std::string& path) {
    std::error_code ignored;
    std::string absolute = std::filesystem::absolute(path, ignored).lexically_normal().string();
    while (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    return absolute;
}

// Where the photos come from: the folder of --from, else the camera folder setting. Empty, with
// the wizard's message in `problem`, when there is none.
std::unique_ptr<import::PhotoSource> SelectSource(const ParsedArguments& parsed, const VivudivovaSettings& settings,
                                                  std::string& problem) {
    const auto from = parsed.values.find("--from");
    const std::string folder = from != parsed.values.end() ? from->second : settings.CameraPath;
    if (folder.empty()) {
        problem = "カメラの写真パスが設定されていません。設定してください。";
        return nullptr;
    }
    return std::make_unique<import::FolderPhotoSource>(Absolute(folder));
}

std::string OutcomeWord(const import::ImportItemResult& result) {
    switch (result.outcome) {
        case ImportOutcome::Copied:
            return "copied";
        case ImportOutcome::AlreadyFiled:
            return "already filed";
        case ImportOutcome::KeptBeside:
            return "kept beside";
        case ImportOutcome::Failed:
            break;
    }
    return "failed: " + DescribeError(result.error);
}

int RunImport(CommandContext& context) {
    ParsedArguments parsed;
    std::string problem;
    if (!ParseArguments(context.arguments, {"--from", "--to"}, {"--by-shooting-date", "--delete"}, parsed, problem))
        return Usage(context, problem);
    if (!parsed.positional.empty())
        return Usage(context, "unexpected argument '" + parsed.positional.front() + "'");
    VivudivovaSettings settings;
    if ((parsed.values.count("--from") == 0 || parsed.values.count("--to") == 0) &&
        !LoadUserSettings(settings, problem)) {
        context.err << kName << problem << "\n";
        return 1;
    }
    const std::unique_ptr<import::PhotoSource> source = SelectSource(parsed, settings, problem);
    if (!source) {
        context.err << kName << problem << "\n";
        return 1;
    }
    const auto to = parsed.values.find("--to");
    const std::string base = to != parsed.values.end() ? to->second : settings.BasePath;
    if (base.empty()) {
        context.err << kName << "保存パスが設定されていません。設定してください。\n";
        return 1;
    }
    const import::DayFolderRule rule = parsed.flags.count("--by-shooting-date") != 0
                                           ? import::DayFolderRule::ShootingDate
                                           : import::DayFolderRule::Today;

    const import::ImportReport report = import::ImportPhotos(*source, Absolute(base), rule);
    if (report.listError) {
        context.err << kName << "写真ファイルが無いか、デジタルカメラが接続されていません。 ("
                    << DescribeError(report.listError) << ")\n";
        return 1;
    }
    if (report.items.empty()) {
        context.out << "コピーする写真がありません。\n";
        return 0;
    }
    for (std::size_t index = 0; index < report.results.size(); ++index) {
        const import::ImportItemResult& result = report.results[index];
        context.out << report.items[index].locator << '\t' << result.filedAs << '\t' << OutcomeWord(result) << '\n';
    }
    const std::size_t failed = report.CountOf(ImportOutcome::Failed);
    context.out << report.items.size() << " photos: " << report.CountOf(ImportOutcome::Copied) << " copied, "
                << report.CountOf(ImportOutcome::AlreadyFiled) << " already filed, "
                << report.CountOf(ImportOutcome::KeptBeside) << " kept beside, " << failed << " failed";
    bool deleteFailed = false;
    if (parsed.flags.count("--delete") != 0) {
        const auto notDeleted = import::DeleteVerifiedItems(*source, report);
        std::size_t verified = 0;
        for (const import::ImportItemResult& result : report.results)
            verified += result.verified ? 1 : 0;
        context.out << ", " << verified - notDeleted.size() << " deleted from the source";
        for (std::size_t index = 0; index < report.results.size(); ++index) {
            const import::ImportItemResult& result = report.results[index];
            if (result.outcome != ImportOutcome::Failed && !result.verified)
                context.err << kName << report.items[index].locator
                            << ": not deleted: it is the very file in the dated tree\n";
        }
        for (const auto& [item, error] : notDeleted)
            context.err << kName << item.locator << ": not deleted: " << DescribeError(error) << '\n';
        deleteFailed = !notDeleted.empty();
    }
    context.out << '\n';
    return failed == 0 && !deleteFailed ? 0 : 1;
}

const CommandRegistration registration({
    "import",
    "import [--from DIR] [--to BASE] [--by-shooting-date] [--delete]",
    "copies the photos of the camera folder DIR (default: the camera path setting) into today's folder "
    "BASE/YYYY年/MM月/DD日 (BASE: the save folder setting), or by shooting date, verifying each copy; "
    "--delete then deletes the verified photos from DIR; one line per photo: SOURCE, DESTINATION, what happened",
    RunImport,
});

}  // namespace
}  // namespace snapkeep::cli
