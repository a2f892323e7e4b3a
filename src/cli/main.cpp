#include <malloc.h>

#include <algorithm>
#include <iostream>
#include <string_view>

#include "cli/cli_command.h"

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

// A batch allocates and frees buffers of the same large sizes photo after photo (the picture, the
// codec's coefficient arrays, the encoded file). By default each is mapped fresh from the kernel
// and given back when freed, so every photo pays for the kernel zeroing tens of megabytes of new
// pages, which costs as much as the codec's own work. Served from the heap and kept there, the
// freed memory is reused by the next photo. The peak stays what one photo per worker needs.
void KeepFreedMemoryForReuse() {
    constexpr int kLargestHeapAllocation = 32 << 20;  // the most glibc allows for this setting
    constexpr int kKeptFreeMemory = 512 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapAllocation);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
}

}  // namespace

const std::vector<Command>& RegisteredCommands() { return Registry(); }

CommandRegistration::CommandRegistration(Command command) { Registry().push_back(std::move(command)); }

}  // namespace snapkeep::cli

int main(int argc, char* argv[]) {
    using namespace snapkeep::cli;
    KeepFreedMemoryForReuse();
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
