#include "cli/unread_folders.h"

#include <ostream>

#include "cli/image_arguments.h"

namespace snapkeep::cli {

void TellUnreadFolders(std::ostream& err, const std::string& commandPrefix, const std::vector<UnreadFolder>& folders) {
    for (const UnreadFolder& unread : folders)
        err << commandPrefix << unread.path << ": cannot read the folder: " << DescribeError(unread.error) << '\n';
}

}  // namespace snapkeep::cli
