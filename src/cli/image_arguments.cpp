#include "cli/image_arguments.h"

#include <malloc.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <ostream>

#include "core/image/image_error.h"

namespace snapkeep::cli {

bool ParseArguments(const std::vector<std::string>& arguments, const std::set<std::string>& valueOptions,
                    const std::set<std::string>& flagOptions, ParsedArguments& parsed, std::string& error) {
    bool optionsEnded = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (optionsEnded || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            parsed.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (flagOptions.count(argument) != 0) {
            parsed.flags.insert(argument);
        } else if (valueOptions.count(argument) != 0) {
            if (index + 1 >= arguments.size()) {
                error = "option " + argument + " needs a value";
                return false;
            }
            parsed.values[argument] = arguments[++index];
        } else {
            error = "unknown option " + argument;
            return false;
        }
    }
    return true;
}

PhotoKinds PhotoKindsOption(const ParsedArguments& parsed) {
    return parsed.flags.count("--classic") != 0 ? PhotoKinds::Classic : PhotoKinds::Modern;
}

bool IntegerOption(const ParsedArguments& parsed, const std::string& name, int lowest, int highest, int fallback,
                   int& value, std::string& error) {
    const auto found = parsed.values.find(name);
    if (found == parsed.values.end()) {
        value = fallback;
        return true;
    }
    const std::string& text = found->second;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) {
        error = name + " takes a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest) +
                ", not '" + text + "'";
        return false;
    }
    return true;
}

bool SettingOption(const ParsedArguments& parsed, const std::string& name, const SettingRange& range,
                   const VivudivovaSettings& settings, int& value, std::string& error) {
    return IntegerOption(parsed, name, range.lowest, range.highest, settings.*range.field, value, error);
}

void KeepFreedMemoryForReuse() {
    constexpr int kLargestHeapAllocation = 32 << 20;  // the most glibc takes for this setting
    constexpr int kKeptFreeMemory = 512 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapAllocation);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
}

void ReportMovedToTrash(std::ostream& err, const std::string& commandPrefix, const std::string& output,
                        const std::string& trashedPath) {
    if (!trashedPath.empty())
        err << commandPrefix << output << " was there already; moved it to the trash as " << trashedPath << "\n";
}

bool TellPhotoResult(std::ostream& out, std::ostream& err, const std::string& commandPrefix,
                     const PhotoJobResult& result) {
    switch (result.status) {
    case PhotoJobStatus::NoOutputName:
        err << commandPrefix << result.input << ": the file name has no extension to replace\n";
        return false;
    case PhotoJobStatus::NotRead:
        err << commandPrefix << result.input << ": " << DescribeError(result.error) << "\n";
        return false;
    case PhotoJobStatus::NotWritten:
        err << commandPrefix << result.input << ": cannot write " << result.output << ": "
            << DescribeError(result.error) << "\n";
        return false;
    case PhotoJobStatus::Written:
    case PhotoJobStatus::WrittenInPart:
        break;
    }
    ReportMovedToTrash(err, commandPrefix, result.output, result.trashedPath);
    const bool whole = result.status == PhotoJobStatus::Written;
    if (!whole)
        err << commandPrefix << result.input << ": " << DescribeError(result.error)
            << "; written as far as it could be read\n";
    out << result.output << "\n";
    return whole;
}

std::string DescribeError(const std::error_code& error) {
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
        switch (error.value()) {
        case ENOENT: return "no such file";
        case EISDIR: return "is a folder, not a file";
        case EACCES:
        case EPERM: return "permission denied";
        case ENOSPC:
        case EDQUOT: return "no space left on the disk";
        case EROFS: return "the disk is read-only";
        case ENOTDIR: return "a part of the path is not a folder";
        case ENAMETOOLONG: return "the name is too long";
        case ELOOP: return "a loop of symbolic links";
        case ENOMEM: return "not enough memory";
        default: break;
        }
    }
    std::string text = error.message();
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace snapkeep::cli
