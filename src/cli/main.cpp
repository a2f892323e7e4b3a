#include <algorithm>
#include <iostream>
#include <string_view>

#include "cli/cli_command.h"
#include "core/files/open_file_limit.h"

namespace snapkeep::cli {
namespace {

std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}

void PrintHelp(std::ostream& out) {
    out << "Usage: snapkeep-cli COMMAND [ARGUMENTS]\n"
           "The core jobs of Snapkeep, the photo manager, from a shell.\n"
           "Settings are read from the same profile as the program.\n\nCommands:\n";
    std::vector<const Command*> sorted;
    for (const Command& command : RegisteredCommands())
        sorted.push_back(&command);
    std::sort(sorted.begin(), sorted.end(),
              [](const Command* left, const Command* right) { return left->name < right->name; });
    for (const Command* command : sorted)
        out << "  snapkeep-cli " << command->usage << "\n      " << command->summary << "\n";
    out << "\n  snapkeep-cli --help    show this text\n";
}

}  // namespace

const std::vector<Command>& RegisteredCommands() { return Registry(); }

CommandRegistration::CommandRegistration(Command command) { Registry().push_back(std::move(command)); }

}  // namespace snapkeep::cli

int main(int argc, char* argv[]) {
    using namespace snapkeep::cli;
    // A large import holds many photos open while they wait for their flush.
    snapkeep::files::RaiseOpenFileLimit();
    if (argc < 2) {
        PrintHelp(std::cerr);
        return 2;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintHelp(std::cout);
        return 0;
    }
    for (const Command& command : RegisteredCommands()) {
        if (command.name != name)
            continue;
        CommandContext context{{argv + 2, argv + argc}, std::cout, std::cerr};
        return command.run(context);
    }
    std::cerr << "snapkeep-cli: unknown command '" << name << "' (see snapkeep-cli --help)\n";
    return 2;
}
