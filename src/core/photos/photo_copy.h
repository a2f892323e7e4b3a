#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/files/byte_sink.h"
#include "core/files/content_hash.h"
#include "core/files/staged_file.h"
#include "core/photos/filing_result.h"
#include "core/photos/photo_in_place.h"

namespace snapkeep {

// The copy engine that files photos into folders of the dated tree, for every flow that does:
// the import from a card or a camera, and the organize copy.
//
// A photo is never written under a real name until it is complete: its bytes go to a hidden
// temporary in its folder and are hashed as they pass. A group of photos is then flushed to the
// disk with one sync of the file system (not one fsync per photo, which makes a run of many small
// photos many times slower), each temporary is read back from the disk past the page cache and
// must hash the same as the bytes read from the source, and only then is it given its name. An
// existing file is never replaced: when its bytes differ, the photo goes under the first free
// name of NAME_1.EXT, NAME_2.EXT, ..., and a name on that road that already holds the same bytes
// counts as filed. A photo's partner files (see PhotoToFile::partners) are named in one step, all
// under one NAME_n stem. A photo whose own name already holds its bytes is recognised as they are read,
// and nothing is written for it; when the photo's source is to be deleted, that file is read back
// from the disk like a copy.

// One photo to file.
struct PhotoToFile {
    std::string folder;  // an existing folder of the dated tree
    std::string name;    // the plain file name it is filed under
    struct timespec accessTime {};
    struct timespec modifyTime {};  // the photo's own time, kept on the copy
    files::ByteReader read;         // hands the photo's bytes over, once
    // The photo's size as the source reports it, when it does: a file of that size already at
    // the name is compared with the bytes as they are read, and when it holds them all the photo
    // is filed without a copy (see PhotoInPlace).
    std::optional<std::uint64_t> size;
    // True when the file at a path is the very file the bytes come from; may be empty.
    std::function<bool(const std::string& path)> isSource;
    // The save folder when `folder` is a folder of its dated tree: each level of `folder` below
    // it must be a folder itself, never a symbolic link, when the photo is written and when it is
    // named (see MakeTreeFolder). Empty: `folder` is taken as it is.
    std::string tree;
    // Photos of one batch with the same number (not 0) are one photo's partner files in one
    // folder (see photo_partners.h). They are named together, under the first of NAME, NAME_1,
    // NAME_2, ... for which the name of every one of them is free or already holds its bytes, so
    // a clash of one renames them all.
    std::size_t partners = 0;
    // The start of `name` that NAME_n numbers (IMG_0001 of IMG_0001.JPG.xmp); empty: the name up
    // to its last dot.
    std::string stem;
};

// How many photos a group takes before it is flushed: enough that one more flush costs little
// beside the writing, few enough to bound the open temporaries and the bytes waiting in memory.
struct CopyGroupLimits {
    std::size_t photos = 256;
    std::uint64_t bytes = std::uint64_t{256} << 20;
};

// The limits as large as the open files allowed leave room for: each photo of a group holds up to
// two descriptors while it waits for its flush, and two groups are in the air at once (one named
// while the next is written); some descriptors stay for the rest of the program. At least one
// photo a group. FitToOpenFiles() reads the process's own limit.
CopyGroupLimits FitToOpenFiles(CopyGroupLimits wanted, std::size_t openFilesAllowed);
CopyGroupLimits FitToOpenFiles(CopyGroupLimits wanted);

// How a group's copies are checked before they take their names.
enum class CopyCheck {
    ReadBack,   // flushed, then read back from the disk: what a source deleted afterwards needs
    FlushOnly,  // flushed only, as a copy followed by sync is: for runs that delete nothing
};

// Files photos in groups. Add reads each photo into its temporary at once; Finish flushes,
// verifies and names the whole group. Photos of one group may go to different folders, and two
// of one group may have the same name (the second then finds the first). With
// CopyCheck::FlushOnly no copy is read back and none is reported verified.
class PhotoCopyBatch {
public:
    explicit PhotoCopyBatch(CopyCheck check = CopyCheck::ReadBack) : m_check(check) {}
    PhotoCopyBatch(PhotoCopyBatch&&) = default;
    PhotoCopyBatch& operator=(PhotoCopyBatch&&) = default;

    void Add(PhotoToFile photo);
    // A photo that failed before it could be read, kept in the results' order.
    void AddFailure(std::error_code error);
    // A photo whose result is known without copying it (skipped, or failed before it was read),
    // kept in the results' order.
    void AddResult(FilingResult known);
    // Photos and bytes added since the last Finish: for callers that bound a group.
    std::size_t Count() const { return m_photos.size(); }
    std::uint64_t Bytes() const { return m_bytes; }
    bool Full(const CopyGroupLimits& limits = {}) const { return Count() >= limits.photos || Bytes() >= limits.bytes; }
    // The results of the photos added since the last Finish, in the order they were added.
    std::vector<FilingResult> Finish();

private:
    struct Staged {
        files::StagedFile file;
        std::string folder;
        std::string name;
        files::ContentHash hash;
        std::uint64_t size = 0;
        dev_t device = 0;
        std::function<bool(const std::string&)> isSource;
        std::string tree;
        std::size_t partners = 0;
        std::string stem;
        // Open when the file at the photo's name already held its bytes: nothing was staged.
        PhotoInPlace inPlace;
        FilingResult result;  // Failed with its reason when staging already failed
    };

    // Reads the photo's file back from the disk: its staged copy, or the file found in place.
    static std::error_code Verify(const Staged& photo);
    // Whether the photo's name still holds the file found in place.
    static bool StillInPlace(const Staged& photo);
    // A file found in place whose name was taken away before the group was named: the photo is
    // copied anew from it, flushed and checked, to be named as any copy is.
    std::error_code StageFromInPlace(Staged& photo) const;
    // Makes the photo's folder again after it was removed.
    static std::error_code MakeFolder(const Staged& photo);
    // The photo's name numbered: its own name for 0, else NAME_n.EXT for its stem.
    static std::string NameNumbered(const Staged& photo, int number);
    // Whether the photo may be named `path`: it is free, or a file of its own already holds the
    // photo's bytes (or is its source).
    bool NameFits(const Staged& photo, const std::string& path) const;
    // The first number whose name fits every one of the partners.
    int FirstNumberForAll(const std::vector<Staged*>& partners) const;
    // Gives the photo its name, trying the numbered names from `firstNumber` on: true when a copy
    // was named (its folder's names then go to the disk).
    bool Name(Staged& photo, int firstNumber) const;
    void Place(Staged& photo, int firstNumber) const;

    std::vector<Staged> m_photos;
    std::uint64_t m_bytes = 0;
    CopyCheck m_check = CopyCheck::ReadBack;
};

// Adds the photo at `source` to a batch, to be filed in `folder` under its own file name (the
// part of the source path after its last "/"), keeping the source's times. A source that is a
// folder fails with std::errc::is_a_directory, one that is not a regular file (a pipe) or whose
// path ends in "/" with invalid_argument, a symbolic link with FileError::SymbolicLink (it is not
// followed), one whose size changed while it was copied with io_error.
void AddPhotoFile(PhotoCopyBatch& batch, const std::string& source, const std::string& folder);

// One photo filed, flushed and verified on its own.
FilingResult CopyPhotoFile(const std::string& source, const std::string& folder);

// CopyPhotoFile with its result spread over the arguments: filedAs (unchanged on failure) and the
// reason of a failure (cleared otherwise).
FilingOutcome CopyPhotoInto(const std::string& source, const std::string& folder, std::string* filedAs = nullptr,
                         std::error_code* failure = nullptr);

}  // namespace snapkeep
