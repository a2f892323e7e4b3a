#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/import/folder_photo_source.h"
#include "support/file_times.h"
#include "support/temporary_folder.h"

namespace snapkeep::import {
namespace {

using testing::ReadWholeFile;
using testing::TemporaryFolder;
namespace fs = std::filesystem;

std::vector<SourceItem> SortedItems(PhotoSource& source) {
    std::vector<SourceItem> items;
    EXPECT_FALSE(source.List(items));
    std::sort(items.begin(), items.end(),
              [](const SourceItem& left, const SourceItem& right) { return left.name < right.name; });
    return items;
}

std::vector<std::string> NamesOf(const std::vector<SourceItem>& items) {
    std::vector<std::string> names;
    for (const SourceItem& item : items)
        names.push_back(item.name);
    return names;
}

TEST(FolderPhotoSource, ListsTheFolderAsTheCardImportDoes) {
    TemporaryFolder card;
    for (const char* name : {"DSC00001.JPG", "dsc00002.jpg", "anim.gif", "CLIP.MPG", "x.jpgz", "IMG.Jpg", "notes.txt",
                             "clip.MOV", "sub/DSC00003.JPG", ".Trash-1000/files/DSC09999.JPG",
                             ".Trashes/501/DSC09998.JPG", ".Trash-JPG/DSC09997.JPG"})
        card.WriteFile(name, "photo bytes");
    ASSERT_TRUE(testing::SetLastWriteDay(card.Path() / "DSC00001.JPG", 2004, 7, 12));

    FolderPhotoSource source(card.Path().string(), PhotoKinds::Classic);
    const std::vector<SourceItem> items = SortedItems(source);

    // One folder only, by the camera names (case-sensitive, anywhere in the name); no trash folder.
    EXPECT_EQ(NamesOf(items), std::vector<std::string>({"CLIP.MPG", "DSC00001.JPG", "anim.gif", "dsc00002.jpg", "x.jpgz"}));
    const SourceItem& photo = items[1];
    EXPECT_EQ(photo.locator, (card.Path() / "DSC00001.JPG").string());
    EXPECT_EQ(photo.size, 11u);
    EXPECT_EQ(photo.modifiedTime, testing::LocalNoon(2004, 7, 12));
}

TEST(FolderPhotoSource, AFolderInsideACardTrashListsNothing) {
    TemporaryFolder card;
    card.WriteFile(".Trash-1000/files/DSC09999.JPG", "deleted by the user");
    card.WriteFile(".Trashes/DSC09998.JPG", "deleted on another system");
    for (const char* folder : {".Trash-1000/files", ".Trashes"}) {
        FolderPhotoSource source((card.Path() / folder).string());
        std::vector<SourceItem> items(1);
        EXPECT_FALSE(source.List(items)) << folder;
        EXPECT_TRUE(items.empty()) << folder;
    }
}

TEST(FolderPhotoSource, AFolderThatCannotBeListedSaysWhy) {
    TemporaryFolder card;
    FolderPhotoSource source((card.Path() / "missing").string());
    std::vector<SourceItem> items;
    EXPECT_EQ(source.List(items), std::errc::no_such_file_or_directory);
    EXPECT_TRUE(items.empty());
}

TEST(FolderPhotoSource, ReadsInPiecesAndDeletesTheItem) {
    TemporaryFolder card;
    std::string bytes(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<char>(index * 13 + 1);
    card.WriteFile("DSC00001.JPG", bytes);
    FolderPhotoSource source(card.Path().string());
    const std::vector<SourceItem> items = SortedItems(source);
    ASSERT_EQ(items.size(), 1u);

    std::string read;
    int pieces = 0;
    EXPECT_FALSE(source.Read(items[0], [&](std::string_view piece) {
        read.append(piece);
        ++pieces;
        return std::error_code();
    }));
    EXPECT_EQ(read, bytes);
    EXPECT_GT(pieces, 1);

    // The sink's error ends the reading and is what Read says.
    int calls = 0;
    EXPECT_EQ(source.Read(items[0],
                          [&](std::string_view) {
                              ++calls;
                              return std::make_error_code(std::errc::no_space_on_device);
                          }),
              std::errc::no_space_on_device);
    EXPECT_EQ(calls, 1);

    EXPECT_FALSE(source.Delete(items[0]));
    EXPECT_FALSE(fs::exists(items[0].locator));
    EXPECT_EQ(source.Delete(items[0]), std::errc::no_such_file_or_directory);
}

TEST(FolderPhotoSource, KnowsItsItemsUnderOtherPaths) {
    TemporaryFolder folder;
    folder.WriteFile("card/DSC00001.JPG", "photo");
    folder.WriteFile("other/DSC00001.JPG", "photo");
    fs::create_directory_symlink(folder.Path() / "card", folder.Path() / "linked");
    FolderPhotoSource source((folder.Path() / "card").string());
    const std::vector<SourceItem> items = SortedItems(source);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(source.IsItemFile(items[0], (folder.Path() / "linked/DSC00001.JPG").string()));
    EXPECT_FALSE(source.IsItemFile(items[0], (folder.Path() / "other/DSC00001.JPG").string()));
    EXPECT_FALSE(source.IsItemFile(items[0], (folder.Path() / "nowhere.JPG").string()));
}

}  // namespace
}  // namespace snapkeep::import
