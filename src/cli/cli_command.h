#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace snapkeep::cli {

// What a command gets: its arguments (after the command's name) and the streams to write to.
struct CommandContext {
    std::vector<std::string> arguments;
    std::ostream& out;
    std::ostream& err;
};

// A subcommand of snapkeep-cli. Each command's source file registers itself with a
// static CommandRegistration, so adding a command touches no other file.
struct Command {
    std::string name;
    std::string usage;    // one line, shown by --help: "exif FILE..."
    std::string summary;  // what it does, shown under the usage line
    std::function<int(CommandContext&)> run;  // returns the exit status
};

const std::vector<Command>& RegisteredCommands();

struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

}  // namespace snapkeep::cli
