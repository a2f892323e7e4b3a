/*
 * Checks, on real trees built in a temporary folder, how photo folders are listed and walked: a
 * single folder's listing with its order and entry kinds, a recursive scan that gathers file
 * paths, the search for the first folder that holds photos, and how a camera card's DCF folders
 * are found and listed. Each fixture test builds files, folders and symbolic links under its own
 * root before it calls the code under test, and builds the expected paths from that same root.
 * Many tests rely on one listing order: folders before files, names compared without regard to
 * case, and names equal but for case ordered by their bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/photos/camera_folder.h"
#include "core/photos/folder_entries.h"
#include "core/photos/folder_scanner.h"
#include "support/temporary_folder.h"
#include "support/trash_home.h"

namespace snapkeep {
namespace {

using snapkeep::testing::TemporaryFolder;
namespace fs = std::filesystem;

// Sorts by plain bytes so that tests which do not check the order compare only which paths were
// found; this is not the listing order.
std::vector<std::string> Sorted(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Every test gets a fresh TemporaryFolder, and the helpers take paths relative to its root, so
// tests never see each other's files.
class FolderWalkTest : public ::testing::Test {
protected:
    std::string Root() const { return m_folder.Path().string(); }
    // Joins with one "/" because the root has no trailing separator; tests compare returned paths
    // to this exact text.
    std::string PathOf(const std::string& relative) const { return Root() + "/" + relative; }
    // Nested paths such as "a/b/two.jpg" are written without making their folders first.
    void Write(const std::string& relative) const { m_folder.WriteFile(relative, "x"); }
    void MakeFolder(const std::string& relative) const { fs::create_directories(PathOf(relative)); }
    // The target is stored as given, so ".." resolves from the link's own folder, while absolute
    // targets come from PathOf; the throwing overload fails the test if the name is already taken.
    void Link(const std::string& target, const std::string& relative) const {
        fs::create_symlink(target, PathOf(relative));
    }

    TemporaryFolder m_folder;
};

// A trailing separator is not doubled, "/" joins without doubling, and an empty folder gives the
// bare name.
TEST(JoinPath, PutsOneSeparatorBetweenFolderAndName) {
    EXPECT_EQ(JoinPath("/save/2004年", "07月"), "/save/2004年/07月");
    EXPECT_EQ(JoinPath("/save/2004年/", "07月"), "/save/2004年/07月");
    EXPECT_EQ(JoinPath("/", "media"), "/media");
    EXPECT_EQ(JoinPath("", "DSC00001.JPG"), "DSC00001.JPG");
}

using ListFolderTest = FolderWalkTest;

TEST_F(ListFolderTest, ListsFoldersThenFilesEachByNameWithoutRegardToCase) {
    for (const char* name : {"b.jpg", "B.jpg", "a.txt", ".hidden.jpg", "Ｚ.jpg", "写真.jpg", "IMG.2004.07.jpg",
                             "img.jpg", "elsewhere/target.jpg"})
        Write(name);
    for (const char* name : {"Zeta", ".cache", "alpha"})
        MakeFolder(name);
    // "Linked" points at a real folder, so it sorts among the folders, while "broken" points at
    // nothing and is listed among the files.
    Link(PathOf("elsewhere"), "Linked");
    Link(PathOf("elsewhere/target.jpg"), "link.jpg");
    Link(PathOf("missing"), "broken");

    const FolderListing listing = ListFolder(Root(), HiddenFiles::Kept);
    ASSERT_FALSE(listing.error);
    std::vector<std::string> names;
    for (const FolderEntry& entry : listing.entries) {
        EXPECT_EQ(entry.path, PathOf(entry.name));
        names.push_back(entry.name);
    }
    // ".hidden.jpg" leads the files because "." sorts before letters; "IMG.2004.07.jpg" precedes
    // "img.jpg" because after "img" the "." ties and "2" is before "j".
    EXPECT_EQ(names, std::vector<std::string>({".cache", "alpha", "elsewhere", "Linked", "Zeta", ".hidden.jpg",
                                               "a.txt", "B.jpg", "b.jpg", "broken", "IMG.2004.07.jpg", "img.jpg",
                                               "link.jpg", "写真.jpg", "Ｚ.jpg"}));

    const struct {
        const char* name;
        FolderEntryKind kind;
    } kinds[] = {{".cache", FolderEntryKind::Folder},  {"Linked", FolderEntryKind::LinkedFolder},
                 {"link.jpg", FolderEntryKind::File},  {"broken", FolderEntryKind::File},
                 {"b.jpg", FolderEntryKind::File}};
    for (const auto& c : kinds) {
        const auto found = std::find_if(listing.entries.begin(), listing.entries.end(),
                                        [&](const FolderEntry& entry) { return entry.name == c.name; });
        ASSERT_NE(found, listing.entries.end()) << c.name;
        EXPECT_EQ(found->kind, c.kind) << c.name;
    }

    // Hidden files can be left out; hidden folders never are.
    names.clear();
    // Only ".hidden.jpg" drops out; ".cache" keeps its place.
    for (const FolderEntry& entry : ListFolder(Root(), HiddenFiles::LeftOut).entries)
        names.push_back(entry.name);
    EXPECT_EQ(names, std::vector<std::string>({".cache", "alpha", "elsewhere", "Linked", "Zeta", "a.txt", "B.jpg",
                                               "b.jpg", "broken", "IMG.2004.07.jpg", "img.jpg", "link.jpg",
                                               "写真.jpg", "Ｚ.jpg"}));
}

TEST_F(ListFolderTest, AFolderThatCannotBeListedSaysWhy) {
    Write("file.jpg");
    const FolderListing missing = ListFolder(PathOf("missing"), HiddenFiles::Kept);
    // On failure the entries stay empty and the error code carries the system's reason.
    EXPECT_EQ(missing.error, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(missing.entries.empty());
    const FolderListing file = ListFolder(PathOf("file.jpg"), HiddenFiles::Kept);
    EXPECT_EQ(file.error, std::errc::not_a_directory);
    EXPECT_TRUE(file.entries.empty());
}

using ScanTest = FolderWalkTest;

// A file inside a hidden folder is listed, a hidden file is not, and an empty folder adds nothing;
// Sorted is used because order is checked in the next test.
TEST_F(ScanTest, ListsEveryNonHiddenFileOfTheTreeWithItsFullPath) {
    Write("IMG_0001.JPG");
    Write("notes.txt");
    Write(".hidden.jpg");
    Write("2004/07/DSC00001.JPG");
    Write(".thumbnails/small.jpg");
    MakeFolder("empty");

    CFolderScanner scanner;
    scanner.Scan(Root());

    EXPECT_EQ(Sorted(scanner.GetFiles()),
              Sorted({PathOf("IMG_0001.JPG"), PathOf("notes.txt"), PathOf("2004/07/DSC00001.JPG"),
                      PathOf(".thumbnails/small.jpg")}));
}

// Each folder is walked in the one listing order: its sub-folders first, each walked at once,
// then its own files, names compared without regard to case.
TEST_F(ScanTest, WalksDepthFirstInTheOneListingOrder) {
    for (const char* relative : {"a/one.jpg", "a/b/two.jpg", "a/b/c/three.jpg", "a/Four.jpg", "D/five.jpg",
                                 "six.jpg", "e/f/seven.jpg", "eight.jpg", "b.jpg", "B.jpg", ".x/nine.jpg"})
        Write(relative);

    CFolderScanner scanner;
    scanner.Scan(Root());
    // Trace: the root's folders ".x", "a", "D", "e" come first; inside "a" the folder "b" and its
    // "c" are walked before "a"'s own "Four.jpg" and "one.jpg"; the root's files follow last,
    // "B.jpg" before "b.jpg".
    EXPECT_EQ(scanner.GetFiles(),
              std::vector<std::string>({PathOf(".x/nine.jpg"), PathOf("a/b/c/three.jpg"), PathOf("a/b/two.jpg"),
                                        PathOf("a/Four.jpg"), PathOf("a/one.jpg"), PathOf("D/five.jpg"),
                                        PathOf("e/f/seven.jpg"), PathOf("B.jpg"), PathOf("b.jpg"),
                                        PathOf("eight.jpg"), PathOf("six.jpg")}));
}

TEST_F(ScanTest, AppendsToWhatIsListedAndKeepsRepeats) {
    Write("a.jpg");
    CFolderScanner scanner;
    scanner.Scan(Root());
    // Scan appends without clearing, and the trailing "/" yields the same path with no doubled
    // separator.
    scanner.Scan(Root() + "/");
    EXPECT_EQ(scanner.GetFiles(), std::vector<std::string>({PathOf("a.jpg"), PathOf("a.jpg")}));
    EXPECT_EQ(scanner.GetCount(), 2u);
    EXPECT_EQ(scanner.GetAt(1), PathOf("a.jpg"));
    // Clear empties the list so that the scanner can be reused.
    scanner.Clear();
    EXPECT_EQ(scanner.GetCount(), 0u);
}

TEST_F(ScanTest, DoesNotFollowLinksToFoldersSoALoopEnds) {
    Write("card/DCIM/100ABCDE/DSC00001.JPG");
    // "up" leads back to DCIM and "again" back to the card; following either would walk the same
    // folders forever.
    Link("..", "card/DCIM/100ABCDE/up");
    Link(PathOf("card"), "card/DCIM/again");
    Write("elsewhere/IMG.jpg");
    Link(PathOf("elsewhere/IMG.jpg"), "card/linked.jpg");
    Link(PathOf("missing.jpg"), "card/broken.jpg");

    CFolderScanner scanner;
    scanner.Scan(PathOf("card"));

    // Links to files are files; a dangling one is listed too (its date reads as an error later).
    EXPECT_EQ(Sorted(scanner.GetFiles()), Sorted({PathOf("card/DCIM/100ABCDE/DSC00001.JPG"),
                                                  PathOf("card/linked.jpg"), PathOf("card/broken.jpg")}));
}

TEST_F(ScanTest, AFolderThatCannotBeListedAddsNothing) {
    Write("file.jpg");
    CFolderScanner scanner;
    // A missing path, a file and a path below a file each add nothing, and none of them throws.
    scanner.Scan(PathOf("missing"));
    scanner.Scan(PathOf("file.jpg"));
    scanner.Scan(PathOf("file.jpg/below"));
    EXPECT_EQ(scanner.GetCount(), 0u);
}

// What was deleted is never offered again: the trash folders of cards and the home trash are not
// walked, and a scan of a folder inside one, by any path, lists nothing.
TEST_F(ScanTest, ListsNothingInATrashFolder) {
    // For the lifetime of trashHome the home trash lies under "data", so "data/Trash" is treated
    // as the home trash.
    const testing::ScopedTrashHome trashHome(PathOf("data"));
    for (const char* relative : {"DCIM/100ABCDE/DSC00001.JPG", ".Trash-1000/files/DSC00001.JPG",
                                 ".Trash/1000/files/DSC00002.JPG", ".Trashes/501/DSC00003.JPG",
                                 "DCIM/.Trash-1000/files/DSC00004.JPG", "data/Trash/files/DSC00005.JPG",
                                 "data/Trash/info/DSC00005.JPG.trashinfo", "data/notes.txt", "Trash/kept.JPG"})
        Write(relative);
    // Reaches the home trash by another path; it is a link to a folder, so the root walk also
    // skips it.
    Link(PathOf("data/Trash"), "trash-link");

    CFolderScanner scanner;
    scanner.Scan(Root());
    // A folder merely named like the home trash is walked.
    EXPECT_EQ(scanner.GetFiles(), std::vector<std::string>({PathOf("data/notes.txt"), PathOf("DCIM/100ABCDE/DSC00001.JPG"),
                                                            PathOf("Trash/kept.JPG")}));
    // Trash folders that are skipped are not reported as folders that could not be read.
    EXPECT_TRUE(scanner.GetUnreadFolders().empty());

    // Covers a path through a link and a path with "..", so the trash is recognised by where a
    // folder really is, not by the text of its path.
    for (const char* inside : {".Trash-1000", ".Trash-1000/files", ".Trashes/501", "DCIM/.Trash-1000/files",
                               "data/Trash", "data/Trash/files", "trash-link/files", "data/../data/Trash/info"}) {
        CFolderScanner trashScanner;
        trashScanner.Scan(PathOf(inside));
        EXPECT_EQ(trashScanner.GetCount(), 0u) << inside;
        EXPECT_TRUE(trashScanner.GetUnreadFolders().empty()) << inside;
    }
}

using FindPhotoFolderTest = FolderWalkTest;

TEST_F(FindPhotoFolderTest, FindsTheCameraFolderBelowDcim) {
    Write("DCIM/100ABCDE/DSC00001.JPG");
    // With or without a trailing "/" the found folder is given without one.
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM"), PhotoKinds::Modern), PathOf("DCIM/100ABCDE"));
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM/"), PhotoKinds::Modern), PathOf("DCIM/100ABCDE"));
}

TEST_F(FindPhotoFolderTest, ReturnsNothingForATreeWithoutPhotos) {
    Write("DCIM/MISC/readme.txt");
    Write("DCIM/100ABCDE/clip.mpg");
    Write("DCIM/100ABCDE/.hidden.JPG");
    // Under Classic a text file, a movie and a hidden JPG each fail to count, so no folder is
    // found.
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM"), PhotoKinds::Classic), "");
}

TEST_F(FindPhotoFolderTest, ReturnsNothingForAFolderThatCannotBeListed) {
    Write("DCIM");
    EXPECT_EQ(FindPhotoFolder(PathOf("missing"), PhotoKinds::Modern), "");
    // Here "DCIM" is a file, so it cannot be listed.
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM"), PhotoKinds::Modern), "");
}

TEST_F(FindPhotoFolderTest, CountsAnyFileWhosePathHoldsThePhotoWord) {
    Write("DCIM/JPGSTORE/readme.txt");
    // The word is looked for in the whole path, so a text file in "JPGSTORE" is enough.
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM"), PhotoKinds::Classic), PathOf("DCIM/JPGSTORE"));
}

TEST_F(FindPhotoFolderTest, WalksHiddenFoldersButSkipsHiddenFiles) {
    Write("DCIM/.cache/thumb.jpg");
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM"), PhotoKinds::Modern), PathOf("DCIM/.cache"));
}

TEST_F(FindPhotoFolderTest, DoesNotFollowLinksToFoldersSoALoopEnds) {
    MakeFolder("DCIM/100ABCDE");
    Link("..", "DCIM/100ABCDE/up");
    Link(PathOf("DCIM"), "DCIM/again");
    Write("photos/IMG.jpg");
    Link(PathOf("photos"), "DCIM/linked");
    // The only photo is reachable through the link "linked", which is not followed, so nothing is
    // found.
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM"), PhotoKinds::Modern), "");
}

// The first photo of a depth-first walk in the one listing order decides, and the walk stops
// there: sub-folders come before the files of their folder, so a photo in a sub-folder wins over
// one beside it, and the sub-folders are taken by name without regard to case.
TEST_F(FindPhotoFolderTest, ReturnsTheFolderOfTheFirstPhotoOfADepthFirstWalk) {
    const struct {
        std::vector<const char*> files;
        const char* found;
    } cases[] = {
        {{"DCIM/B101/DSC00002.JPG", "DCIM/a100/DSC00001.JPG"}, "DCIM/a100"},
        {{"DCIM/TOP_0001.JPG", "DCIM/100ABCDE/notes.txt", "DCIM/100ABCDE/deep/DSC00001.JPG",
          "DCIM/100ABCDE/DSC00002.JPG", "DCIM/101ABCDE/DSC00003.JPG", "DCIM/MISC/sub/anim.gif"},
         "DCIM/100ABCDE/deep"},
        {{"DCIM/TOP_0001.JPG", "DCIM/100ABCDE/notes.txt", "DCIM/101ABCDE/.hidden.jpg", "DCIM/MISC/sub/anim.gif"},
         "DCIM/MISC/sub"},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case keeps the files of earlier cases out of the walk.
        TemporaryFolder folder;
        for (const char* relative : c.files)
            folder.WriteFile(relative, "x");
        EXPECT_EQ(FindPhotoFolder(folder.Path().string() + "/DCIM", PhotoKinds::Modern), folder.Path().string() + "/" + c.found)
            << c.found;
    }
}

using ListCameraFolderTest = FolderWalkTest;

TEST_F(ListCameraFolderTest, ListsCameraPhotoNamesOfOneFolderOnly) {
    Write("DSC00001.JPG");
    Write("clip.mpg");
    Write("anim.GIF");
    Write("IMG.Jpg");
    Write("notes.txt");
    Write(".hidden.jpg");
    Write("deeper/DSC00002.JPG");
    MakeFolder("100_JPG");

    std::vector<std::string> names;
    for (const CameraFolderEntry& entry : ListCameraFolder(Root(), PhotoKinds::Classic)) {
        EXPECT_EQ(entry.path, PathOf(entry.name));
        names.push_back(entry.name);
    }
    // Hidden names and folders are not filtered: only the name counts.
    EXPECT_EQ(Sorted(names), Sorted({"DSC00001.JPG", "clip.mpg", "anim.GIF", ".hidden.jpg", "100_JPG"}));
}

TEST_F(ListCameraFolderTest, ListsInTheOneListingOrder) {
    for (const char* name : {"DSC00002.JPG", "notes.txt", "dsc00001.jpg", "MVI_0003.MPG", "b.jpg", "B.jpg",
                             ".hidden.jpg", "anim.gif", "IMG.Jpg"})
        Write(name);
    MakeFolder("100_JPG");

    std::vector<std::string> names;
    for (const CameraFolderEntry& entry : ListCameraFolder(Root(), PhotoKinds::Classic))
        names.push_back(entry.name);
    // Trace: the folder "100_JPG" comes first, then the files by lower case with "B.jpg" before
    // "b.jpg"; "notes.txt" and "IMG.Jpg" are left out.
    EXPECT_EQ(names, std::vector<std::string>({"100_JPG", ".hidden.jpg", "anim.gif", "B.jpg", "b.jpg",
                                               "dsc00001.jpg", "DSC00002.JPG", "MVI_0003.MPG"}));
}

TEST_F(ListCameraFolderTest, AFolderThatCannotBeListedYieldsNothing) {
    Write("DSC00001.JPG");
    EXPECT_TRUE(ListCameraFolder(PathOf("missing"), PhotoKinds::Modern).empty());
    EXPECT_TRUE(ListCameraFolder(PathOf("DSC00001.JPG"), PhotoKinds::Modern).empty());
}


TEST_F(ListCameraFolderTest, ModernTakesEveryKindByItsRealExtensionAndNoAppleDoubleFile) {
    for (const char* name : {"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.JPG.xmp", "MVI_0002.MOV", "MVI_0002.THM",
                             "IMG_0003.HEIC", "._IMG_0003.HEIC", "jpg_notes.txt", "x.jpgz", "IMG_0004.jpeg"})
        Write(name);
    MakeFolder("100_JPG");

    std::vector<std::string> names;
    for (const CameraFolderEntry& entry : ListCameraFolder(Root(), PhotoKinds::Modern))
        names.push_back(entry.name);
    // The sidecars ".xmp" and ".THM" are kept; "._IMG_0003.HEIC", "jpg_notes.txt", "x.jpgz" and
    // the folder are dropped; "IMG_0001.CR2" precedes "IMG_0001.JPG" by name.
    EXPECT_EQ(names, std::vector<std::string>({"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.JPG.xmp", "IMG_0003.HEIC",
                                               "IMG_0004.jpeg", "MVI_0002.MOV", "MVI_0002.THM"}));
}

// ListCameraFolder lists a ".THM" file, yet it alone does not make a folder found; a ".CR2" file
// does under Modern, while Classic finds neither.
TEST_F(FindPhotoFolderTest, ModernFindsAFolderOfRawFilesOrMoviesButNotOfSidecarsAlone) {
    Write("DCIM/100CANON/MVI_0001.THM");
    Write("DCIM/101CANON/IMG_0001.CR2");
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM"), PhotoKinds::Modern), PathOf("DCIM/101CANON"));
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM"), PhotoKinds::Classic), "");
}

// "12345678" and "100msdcf" pass, so digits and lower case are allowed in the last five; non-ASCII
// letters fail, as does any length other than eight.
TEST(IsDcfFolderName, IsThreeDigitsThenFiveLettersDigitsOrUnderscores) {
    for (const char* name : {"100CANON", "101_PANA", "999NIKON", "100msdcf", "12345678"})
        EXPECT_TRUE(IsDcfFolderName(name)) << name;
    for (const char* name : {"", "DCIM", "100CANO", "100CANONX", "10ACANON", "100CAN-N", "100CAN N", "MISC",
                             "100キヤノ"})
        EXPECT_FALSE(IsDcfFolderName(name)) << name;
}

using CameraFoldersTest = FolderWalkTest;

// A card whose camera rolled over to a new folder: the camera path stands for all of its DCF
// folders, however it names the card; other folders stay one folder.
TEST_F(CameraFoldersTest, ADcfFolderTheDcimFolderAndTheRootStandForEveryDcfFolder) {
    Write("card/DCIM/101CANON/IMG_0101.JPG");
    Write("card/DCIM/100CANON/IMG_0001.JPG");
    Write("card/DCIM/102canon/IMG_0201.JPG");
    Write("card/DCIM/MISC/readme.txt");
    Write("card/DCIM/.hidden/IMG_0009.JPG");
    // This link has a DCF name but is left out of "all", so a link to a folder is not taken as a
    // DCF folder.
    Link(PathOf("card/DCIM/100CANON"), "card/DCIM/103CANON");
    // "MISC" and ".hidden" have no DCF name; "102canon" is listed in lower-case name order with
    // the others.
    const std::vector<std::string> all = {PathOf("card/DCIM/100CANON"), PathOf("card/DCIM/101CANON"),
                                          PathOf("card/DCIM/102canon")};
    for (const char* path : {"card", "card/", "card/DCIM", "card/DCIM/", "card/DCIM/100CANON", "card/DCIM/101CANON/"})
        EXPECT_EQ(CameraFoldersOf(PathOf(path)), all) << path;

    Write("backup/100CANON/IMG_0001.JPG");
    Write("backup/101CANON/IMG_0101.JPG");
    Write("nodcf/DCIM/Camera/IMG_0001.JPG");
    // "backup" has DCF names but no DCIM folder, "nodcf/DCIM" has no DCF folder, and a missing
    // path comes back unchanged.
    for (const char* path : {"backup/100CANON", "card/DCIM/MISC", "nodcf", "nodcf/DCIM", "missing/DCIM/100CANON"})
        EXPECT_EQ(CameraFoldersOf(PathOf(path)), std::vector<std::string>({PathOf(path)})) << path;
}

TEST_F(CameraFoldersTest, ListsTheCardFolderByFolderAndTellsAFolderThatCouldNotBeRead) {
    Write("card/DCIM/100CANON/IMG_9999.JPG");
    Write("card/DCIM/100CANON/IMG_9999.CR2");
    Write("card/DCIM/101CANON/IMG_0001.JPG");
    Write("card/DCIM/101CANON/notes.txt");

    std::error_code error;
    std::vector<std::string> paths;
    // Given one DCF folder, every DCF folder of the card is listed in order, each with its photos
    // in listing order; "notes.txt" is dropped under Modern.
    for (const CameraFolderEntry& entry : ListCardPhotos(PathOf("card/DCIM/101CANON"), PhotoKinds::Modern, &error))
        paths.push_back(entry.path);
    // A successful listing leaves the error clear.
    EXPECT_FALSE(error);
    EXPECT_EQ(paths, std::vector<std::string>({PathOf("card/DCIM/100CANON/IMG_9999.CR2"),
                                               PathOf("card/DCIM/100CANON/IMG_9999.JPG"),
                                               PathOf("card/DCIM/101CANON/IMG_0001.JPG")}));

    // A card that cannot be listed gives no entries and sets the error to the system's reason.
    EXPECT_TRUE(ListCardPhotos(PathOf("missing"), PhotoKinds::Modern, &error).empty());
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace snapkeep
