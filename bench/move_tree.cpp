// Moves a folder tree the way the browser does, through the core's MoveTree, for
// scripts/fault-campaign, which has no other way to reach it from a shell.
//   move-tree SOURCE FOLDER
// Moves SOURCE into FOLDER under its own name; a taken name is refused, never replaced. Exits 0
// when the move was carried out and 1, with the reason on standard error, when it was not.
#include <cstdio>

#include "core/files/tree_transfer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: move-tree SOURCE FOLDER\n");
        return 2;
    }
    namespace files = snapkeep::files;
    const files::TransferResult result = files::MoveTree(argv[1], argv[2], files::NameTaken::Refuse);
    if (!result.error)
        return 0;
    std::fprintf(stderr, "move-tree: %s: %s%s\n", result.path.c_str(), result.error.message().c_str(),
                 result.sourcePartlyRemoved ? " (part of the source remains)" : "");
    return 1;
}
