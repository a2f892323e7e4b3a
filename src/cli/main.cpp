#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_command.h"
#include "core/files/open_file_limit.h"

namespace snapkeep::cli {
namespace {

std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}

// The commands in the order of their names, as the help and the manual page list them.
std::vector<const Command*> SortedCommands() {
    std::vector<const Command*> sorted;
    for (const Command& command : RegisteredCommands())
        sorted.push_back(&command);
    std::sort(sorted.begin(), sorted.end(),
              [](const Command* left, const Command* right) { return left->name < right->name; });
    return sorted;
}

void PrintHelp(std::ostream& out) {
    out << "Usage: snapkeep-cli COMMAND [ARGUMENTS]\n"
           "The core jobs of Snapkeep, the photo manager, from a shell.\n"
           "Settings are read from the same profile as the program.\n\nCommands:\n";
    for (const Command* command : SortedCommands())
        out << "  snapkeep-cli " << command->usage << "\n      " << command->summary << "\n";
    out << "\n  snapkeep-cli --help            show this text"
           "\n  snapkeep-cli COMMAND --help    show one command's text"
           "\n  snapkeep-cli --manual-page     print the manual page (troff)\n";
}

// One command's own help: its usage line and what it does.
void PrintCommandHelp(const Command& command, std::ostream& out) {
    out << "Usage: snapkeep-cli " << command.usage << "\n\n" << command.summary << "\n";
}

// Whether a command was asked for its help: --help or -h among its options, before a "--" that
// ends them (after it, such a word is a file's name).
bool AsksForHelp(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--")
            return false;
        if (argument == "--help" || argument == "-h")
            return true;
    }
    return false;
}

// Text for a manual page: the characters troff takes for its own escaped, lines that would start
// with its control characters kept as text.
std::string Troff(std::string_view text) {
    std::string escaped;
    for (const char character : text) {
        if (character == '\\')
            escaped += "\\e";
        else if (character == '-')
            escaped += "\\-";
        else
            escaped += character;
    }
    if (!escaped.empty() && (escaped.front() == '.' || escaped.front() == '\''))
        escaped.insert(0, "\\&");
    return escaped;
}

// The manual page, made from the same commands and texts as --help, so the two never differ.
void PrintManualPage(std::ostream& out) {
    out << ".TH SNAPKEEP\\-CLI 1 \"\" \"Snapkeep\" \"User Commands\"\n"
           ".SH NAME\nsnapkeep\\-cli \\- the core jobs of the Snapkeep photo manager from a shell\n"
           ".SH SYNOPSIS\n.B snapkeep\\-cli\n.I COMMAND\n.RI [ ARGUMENTS ]\n"
           ".br\n.B snapkeep\\-cli\n.I COMMAND\n.B \\-\\-help\n"
           ".SH DESCRIPTION\n"
           "Imports photos from a camera's card or a camera into the dated tree of the save folder "
           "(YEAR/MONTH/DAY folders), re\\-files folders by shooting date, finds photos filed twice, "
           "shows EXIF details, shrinks, turns and retouches JPEG photos. Settings are read from the "
           "same profile as the desktop program.\n"
           ".SH COMMANDS\n";
    for (const Command* command : SortedCommands())
        out << ".TP\n.B " << Troff(command->usage) << "\n" << Troff(command->summary) << "\n";
    out << ".SH EXIT STATUS\n0 when every photo asked for was done; 1 when one or more failed or stayed; "
           "2 for a command line that could not be understood.\n"
           ".SH FILES\n.TP\n.I ~/.config/Vivudivova/snapkeep.ini\nthe settings shared with the desktop program\n"
           ".SH SEE ALSO\n.BR snapkeep (1)\n";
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
    if (name == "--manual-page") {
        PrintManualPage(std::cout);
        return 0;
    }
    for (const Command& command : RegisteredCommands()) {
        if (command.name != name)
            continue;
        CommandContext context{{argv + 2, argv + argc}, std::cout, std::cerr};
        if (AsksForHelp(context.arguments)) {
            PrintCommandHelp(command, std::cout);
            return 0;
        }
        return command.run(context);
    }
    std::cerr << "snapkeep-cli: unknown command '" << name << "' (see snapkeep-cli --help)\n";
    return 2;
}
