#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/photos/camera_folder.h"
#include "core/photos/folder_entries.h"
#include "core/photos/folder_scanner.h"
#include "core/photos/photo_names.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using snapkeep::testing::TemporaryFolder;
namespace fs = std::filesystem;

std::vector<std::string> Sorted(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

class FolderWalkTest : public ::testing::Test {
protected:
    std::string Root() const { return m_folder.Path().string(); }
    std::string PathOf(const std::string& relative) const { return Root() + "/" + relative; }
    void Write(const std::string& relative) const { m_folder.WriteFile(relative, "x"); }
    void MakeFolder(const std::string& relative) const { fs::create_directories(PathOf(relative)); }
    void Link(const std::string& target, const std::string& relative) const {
        fs::create_symlink(target, PathOf(relative));
    }

    TemporaryFolder m_folder;
};

TEST(JoinPath, PutsOneSeparatorBetweenFolderAndName) {
    EXPECT_EQ(JoinPath("/save/2004年", "07月"), "/save/2004年/07月");
    EXPECT_EQ(JoinPath("/save/2004年/", "07月"), "/save/2004年/07月");
    EXPECT_EQ(JoinPath("/", "media"), "/media");
    EXPECT_EQ(JoinPath("", "DSC00001.JPG"), "DSC00001.JPG");
}

using ScanTest = FolderWalkTest;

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

TEST_F(ScanTest, WalksDepthFirstInFileSystemOrder) {
    for (const char* relative : {"a/one.jpg", "a/b/two.jpg", "a/b/c/three.jpg", "a/four.jpg", "d/five.jpg",
                                 "six.jpg", "e/f/seven.jpg", "eight.jpg"})
        Write(relative);

    // The standard library's recursive walk is pre-order in the order readdir returns entries.
    std::vector<std::string> expected;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_folder.Path())) {
        if (!entry.is_directory())
            expected.push_back(entry.path().string());
    }

    CFolderScanner scanner;
    scanner.Scan(Root());
    EXPECT_EQ(scanner.GetFiles(), expected);
}

TEST_F(ScanTest, AppendsToWhatIsListedAndKeepsRepeats) {
    Write("a.jpg");
    CFolderScanner scanner;
    scanner.Scan(Root());
    scanner.Scan(Root() + "/");
    EXPECT_EQ(scanner.GetFiles(), std::vector<std::string>({PathOf("a.jpg"), PathOf("a.jpg")}));
    EXPECT_EQ(scanner.GetCount(), 2u);
    EXPECT_EQ(scanner.GetAt(1), PathOf("a.jpg"));
    scanner.Clear();
    EXPECT_EQ(scanner.GetCount(), 0u);
}

TEST_F(ScanTest, DoesNotFollowLinksToFoldersSoALoopEnds) {
    Write("card/DCIM/100ABCDE/DSC00001.JPG");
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
    scanner.Scan(PathOf("missing"));
    scanner.Scan(PathOf("file.jpg"));
    scanner.Scan(PathOf("file.jpg/below"));
    EXPECT_EQ(scanner.GetCount(), 0u);
}

using FindPhotoFolderTest = FolderWalkTest;

TEST_F(FindPhotoFolderTest, FindsTheCameraFolderBelowDcim) {
    Write("DCIM/100ABCDE/DSC00001.JPG");
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM")), PathOf("DCIM/100ABCDE"));
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM/")), PathOf("DCIM/100ABCDE"));
}

TEST_F(FindPhotoFolderTest, ReturnsNothingForATreeWithoutPhotos) {
    Write("DCIM/MISC/readme.txt");
    Write("DCIM/100ABCDE/clip.mpg");
    Write("DCIM/100ABCDE/.hidden.JPG");
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM")), "");
}

TEST_F(FindPhotoFolderTest, ReturnsNothingForAFolderThatCannotBeListed) {
    Write("DCIM");
    EXPECT_EQ(FindPhotoFolder(PathOf("missing")), "");
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM")), "");
}

TEST_F(FindPhotoFolderTest, CountsAnyFileWhosePathHoldsThePhotoWord) {
    Write("DCIM/JPGSTORE/readme.txt");
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM")), PathOf("DCIM/JPGSTORE"));
}

TEST_F(FindPhotoFolderTest, WalksHiddenFoldersButSkipsHiddenFiles) {
    Write("DCIM/.cache/thumb.jpg");
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM")), PathOf("DCIM/.cache"));
}

TEST_F(FindPhotoFolderTest, DoesNotFollowLinksToFoldersSoALoopEnds) {
    MakeFolder("DCIM/100ABCDE");
    Link("..", "DCIM/100ABCDE/up");
    Link(PathOf("DCIM"), "DCIM/again");
    Write("photos/IMG.jpg");
    Link(PathOf("photos"), "DCIM/linked");
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM")), "");
}

TEST_F(FindPhotoFolderTest, ReturnsAFolderThatHoldsAPhoto) {
    Write("DCIM/100ABCDE/DSC00001.JPG");
    Write("DCIM/101ABCDE/DSC00002.JPG");
    const std::string found = FindPhotoFolder(PathOf("DCIM"));
    EXPECT_TRUE(found == PathOf("DCIM/100ABCDE") || found == PathOf("DCIM/101ABCDE")) << found;
}

// The first photo of a depth-first walk in file-system order decides, and the walk stops there: a
// sub-folder met before a photo file of the same folder is searched first and wins if it holds one.
TEST_F(FindPhotoFolderTest, ReturnsTheFolderOfTheFirstPhotoOfADepthFirstWalk) {
    for (const char* relative : {"DCIM/TOP_0001.JPG", "DCIM/100ABCDE/notes.txt", "DCIM/100ABCDE/deep/DSC00001.JPG",
                                 "DCIM/100ABCDE/DSC00002.JPG", "DCIM/101ABCDE/DSC00003.JPG", "DCIM/MISC/readme.txt",
                                 "DCIM/MISC/sub/anim.gif", "DCIM/102ABCDE/.hidden.jpg"})
        Write(relative);

    // The standard library's recursive walk is pre-order in the order readdir returns entries.
    std::string expected;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(PathOf("DCIM"))) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() && name.front() != '.' && PassesPhotoFolderTest(entry.path().string())) {
            expected = entry.path().parent_path().string();
            break;
        }
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(FindPhotoFolder(PathOf("DCIM")), expected);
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
    for (const CameraFolderEntry& entry : ListCameraFolder(Root())) {
        EXPECT_EQ(entry.path, PathOf(entry.name));
        names.push_back(entry.name);
    }
    // Hidden names and folders are not filtered: only the name counts.
    EXPECT_EQ(Sorted(names), Sorted({"DSC00001.JPG", "clip.mpg", "anim.GIF", ".hidden.jpg", "100_JPG"}));
}

TEST_F(ListCameraFolderTest, KeepsTheFileSystemOrder) {
    for (const char* name : {"DSC00001.JPG", "notes.txt", "DSC00002.JPG", "MVI_0003.MPG", "DSC00004.JPG",
                             "anim.gif", "DSC00005.JPG", "IMG.Jpg", "DSC00006.JPG"})
        Write(name);

    std::vector<std::string> expected;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder.Path())) {
        const std::string name = entry.path().filename().string();
        if (IsCameraPhotoName(name))
            expected.push_back(name);
    }
    std::vector<std::string> names;
    for (const CameraFolderEntry& entry : ListCameraFolder(Root()))
        names.push_back(entry.name);
    EXPECT_EQ(names, expected);
}

TEST_F(ListCameraFolderTest, AFolderThatCannotBeListedYieldsNothing) {
    Write("DSC00001.JPG");
    EXPECT_TRUE(ListCameraFolder(PathOf("missing")).empty());
    EXPECT_TRUE(ListCameraFolder(PathOf("DSC00001.JPG")).empty());
}

}  // namespace
}  // namespace snapkeep
