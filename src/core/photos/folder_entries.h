#pragma once

#include <functional>
#include <string>
#include <system_error>

namespace snapkeep {

// What the folder walks need to know about one folder entry.
enum class FolderEntryKind {
    Folder,        // a real folder, walked into
    LinkedFolder,  // a symbolic link to a folder: never followed, so a link back up cannot loop a walk
    File,          // anything else, including links to files and links whose target is gone
};

struct FolderEntry {
    std::string name;  // the file name alone
    std::string path;  // the folder, one "/", the name
    FolderEntryKind kind;
    bool IsHidden() const { return !name.empty() && name.front() == '.'; }
};

// folder + "/" + name, without doubling a separator the folder already ends in; an empty folder
// leaves the name relative, never turning it into a name at the file-system root.
std::string JoinPath(const std::string& folder, const std::string& name);

// Calls visit for every entry of one folder in the order the file system returns them ("." and
// ".." are never reported); visit returns false to stop early. Returns why the folder could not
// be listed, at all or to its end (an error part-way through ends the listing); empty otherwise.
std::error_code ForEachFolderEntry(const std::string& folder, const std::function<bool(const FolderEntry&)>& visit);

}  // namespace snapkeep
