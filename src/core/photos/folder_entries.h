#pragma once

#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace snapkeep {

// What the folder listings and walks need to know about one folder entry.
enum class FolderEntryKind {
    Folder,        // a real folder, walked into
    LinkedFolder,  // a symbolic link to a folder: listed as a folder, never followed by a walk, so a
                   // link back up cannot loop it
    File,          // anything else, including links to files and links whose target is gone
};

struct FolderEntry {
    std::string name;  // the file name alone
    std::string path;  // the folder, one "/", the name
    FolderEntryKind kind;
    bool IsFolder() const { return kind != FolderEntryKind::File; }
    bool IsHidden() const { return !name.empty() && name.front() == '.'; }
};

// folder + "/" + name, without doubling a separator the folder already ends in; an empty folder
// leaves the name relative, never turning it into a name at the file-system root.
std::string JoinPath(const std::string& folder, const std::string& name);

// The one order of a folder's entries, the order every listing shows and every walk takes:
// folders (links to folders and hidden ones included) before files, each group in FolderNameLess
// order.
bool FolderEntryLess(const FolderEntry& left, const FolderEntry& right);

// Whether a listing keeps files whose names start with a period. Hidden folders are always kept.
enum class HiddenFiles { Kept, LeftOut };

struct FolderListing {
    std::vector<FolderEntry> entries;  // in FolderEntryLess order
    std::error_code error;             // why the folder could not be listed, at all or to its end
};

// The entries of one folder ("." and ".." never among them), sorted into the one order. What an
// entry is comes from the directory itself where it says so; only links and entries of file
// systems that do not say are looked up. A listing that fails part-way keeps what it had read.
FolderListing ListFolder(const std::string& folder, HiddenFiles hiddenFiles);

// Calls visit for every entry of one folder in the order the file system returns them, for the
// questions whose answer does not depend on the order (is there any entry at all?); visit returns
// false to stop early. Returns why the folder could not be listed, at all or to its end (an error
// part-way through ends the listing); empty otherwise.
std::error_code ForEachFolderEntry(const std::string& folder, const std::function<bool(const FolderEntry&)>& visit);

}  // namespace snapkeep
