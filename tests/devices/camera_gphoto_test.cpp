#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/photos/photo_names.h"
#include "devices/camera_error.h"
#include "devices/camera_folder_fixture.h"
#include "devices/camera_gphoto.h"
#include "devices/camera_source.h"
#include "devices/camera_watch.h"
#include "support/temporary_folder.h"

namespace snapkeep::devices {
namespace {

using testing::CameraFolder;
using testing::LocalTime;
using testing::PhotoBytes;

std::vector<std::string> PathsOf(const std::vector<CameraItem>& items) {
    std::vector<std::string> paths;
    for (const CameraItem& item : items)
        paths.push_back(item.Path() + (item.isFolder ? "/" : ""));
    return paths;
}

files::ByteSink Collect(std::string& bytes) {
    bytes.clear();
    return [&bytes](std::string_view piece) {
        bytes.append(piece);
        return std::error_code();
    };
}

std::unique_ptr<Camera> OpenCamera(const CameraFolder& folder) {
    GphotoCameraSystem cameras({folder.Path().string()});
    std::unique_ptr<Camera> camera;
    EXPECT_FALSE(cameras.Open(folder.Info(), camera));
    return camera;
}

TEST(CameraNames, AreSplitAtTheLastDotAndOnlyPlainNamesNameFiles) {
    struct Case {
        const char* fileName;
        const char* name;
        const char* extension;
        bool plain;
    };
    const Case cases[] = {
        {"IMG_0001.JPG", "IMG_0001", "JPG", true},
        {"archive.tar.gz", "archive.tar", "gz", true},
        {"README", "README", "", true},
        {".JPG", "", "JPG", true},
        {"..", ".", "", false},
        {".", "", "", false},
        {"../evil.JPG", "../evil", "JPG", false},
        {"DCIM/IMG.JPG", "DCIM/IMG", "JPG", false},
        {"", "", "", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.fileName);
        std::string name, extension;
        SplitCameraFileName(test.fileName, name, extension);
        EXPECT_EQ(name, test.name);
        EXPECT_EQ(extension, test.extension);
        EXPECT_EQ(snapkeep::IsPlainFileName(test.fileName), test.plain);
    }
}

TEST(GphotoCameraSystem, FindsTheDirectoryCamerasAfterTheCamerasOnUsb) {
    testing::TemporaryFolder first, second;
    GphotoCameraSystem cameras({first.Path().string(), second.Path().string()});
    std::vector<CameraInfo> found;
    ASSERT_FALSE(cameras.Find(found));
    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(found[found.size() - 2], (CameraInfo{"Directory Browse", "disk:" + first.Path().string()}));
    EXPECT_EQ(found.back(), (CameraInfo{"Directory Browse", "disk:" + second.Path().string()}));
    // Mounted volumes have a drive: the library's own disk cameras are never among the others.
    for (std::size_t index = 0; index + 2 < found.size(); ++index)
        EXPECT_NE(found[index].port.rfind("disk:", 0), 0u) << found[index].port;
}

TEST(GphotoCameraSystem, TheEnvironmentVariableAddsADirectoryCamera) {
    CameraFolder folder;
    auto contains = [&](const std::vector<CameraInfo>& cameras) {
        return std::find(cameras.begin(), cameras.end(), folder.Info()) != cameras.end();
    };
    std::vector<CameraInfo> found;
    ASSERT_EQ(setenv(kCameraDirectoryVariable, folder.Path().c_str(), 1), 0);
    ASSERT_FALSE(MakeCameraSystem()->Find(found));
    EXPECT_TRUE(contains(found));
    ASSERT_EQ(setenv(kCameraDirectoryVariable, "", 1), 0);
    ASSERT_FALSE(MakeCameraSystem()->Find(found));
    EXPECT_FALSE(contains(found));
    unsetenv(kCameraDirectoryVariable);
    ASSERT_FALSE(MakeCameraSystem()->Find(found));
    EXPECT_FALSE(contains(found));
}

TEST(GphotoCamera, WalksFoldersBeforeFilesEachInNameOrder) {
    CameraFolder folder;
    folder.AddPhoto("DCIM/101TEST/IMG_0100.JPG", PhotoBytes(1), LocalTime(2004, 7, 12, 21, 0, 0));
    folder.AddPhoto("DCIM/100TEST/IMG_0002.JPG", PhotoBytes(2), LocalTime(2004, 7, 12, 21, 0, 0));
    folder.AddPhoto("DCIM/100TEST/IMG_0001.JPG", PhotoBytes(3), LocalTime(2004, 7, 12, 21, 0, 0));
    folder.AddPhoto("DCIM/TOP.JPG", PhotoBytes(4), LocalTime(2004, 7, 12, 21, 0, 0));
    const std::unique_ptr<Camera> camera = OpenCamera(folder);
    ASSERT_TRUE(camera);
    std::vector<CameraItem> children;
    ASSERT_FALSE(camera->Children(CameraRoot(), children));
    EXPECT_EQ(PathsOf(children), (std::vector<std::string>{"/DCIM/"}));
    ASSERT_FALSE(camera->Children(children.front(), children));
    EXPECT_EQ(PathsOf(children),
              (std::vector<std::string>{"/DCIM/100TEST/", "/DCIM/101TEST/", "/DCIM/TOP.JPG"}));
    ASSERT_FALSE(camera->Children(children.front(), children));
    EXPECT_EQ(PathsOf(children),
              (std::vector<std::string>{"/DCIM/100TEST/IMG_0001.JPG", "/DCIM/100TEST/IMG_0002.JPG"}));
    EXPECT_EQ(camera->Children(children.front(), children), CameraError::NotAFile);
}

TEST(GphotoCamera, TellsNameExtensionTimeAndSizeFetchesAndDeletes) {
    CameraFolder folder;
    const std::string bytes = PhotoBytes(1);
    const std::time_t time = LocalTime(2004, 7, 12, 21, 0, 0);
    const auto path = folder.AddPhoto("DCIM/100TEST/IMG_0001.JPG", bytes, time);
    const std::unique_ptr<Camera> camera = OpenCamera(folder);
    ASSERT_TRUE(camera);
    const CameraItem file{"/DCIM/100TEST", "IMG_0001.JPG", false};

    CameraFileProperties properties;
    ASSERT_FALSE(camera->Properties(file, properties));
    EXPECT_EQ(properties.name, "IMG_0001");
    EXPECT_EQ(properties.extension, "JPG");
    EXPECT_EQ(properties.time, time);
    EXPECT_EQ(properties.size, bytes.size());

    std::string fetched;
    ASSERT_FALSE(camera->Fetch(file, Collect(fetched)));
    EXPECT_EQ(fetched, bytes);

    ASSERT_FALSE(camera->Delete(file));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(camera->Properties(file, properties));
    EXPECT_TRUE(camera->Fetch(file, Collect(fetched)));
    EXPECT_TRUE(camera->Delete(file));
}

// A large file (a long video) comes in pieces as the camera sends it, never whole in memory; the
// bytes arrive in order, and a sink's error ends the fetch with that error.
TEST(GphotoCamera, FetchesAFileInPiecesAndStopsOnTheSinksError) {
    CameraFolder folder;
    std::string bytes(3 * (1 << 20) + 12345, '\0');
    for (std::size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<char>(index * 7 + index / 4096);
    folder.AddPhoto("DCIM/100TEST/MVI_0001.MOV", bytes, LocalTime(2004, 7, 12, 21, 0, 0));
    const CameraItem file{"/DCIM/100TEST", "MVI_0001.MOV", false};
    const std::unique_ptr<Camera> camera = OpenCamera(folder);
    ASSERT_TRUE(camera);

    std::string fetched;
    std::size_t largestPiece = 0;
    ASSERT_FALSE(camera->Fetch(file, [&](std::string_view piece) {
        fetched.append(piece);
        largestPiece = std::max(largestPiece, piece.size());
        return std::error_code();
    }));
    EXPECT_EQ(fetched, bytes);
    EXPECT_LT(largestPiece, bytes.size());

    int pieces = 0;
    EXPECT_EQ(camera->Fetch(file, [&](std::string_view) {
        ++pieces;
        return std::make_error_code(std::errc::no_space_on_device);
    }),
              std::errc::no_space_on_device);
    EXPECT_EQ(pieces, 1);
}

TEST(GphotoCameraSystem, AnUnknownModelOrPortIsNoCamera) {
    CameraFolder folder;
    GphotoCameraSystem cameras;
    std::unique_ptr<Camera> camera;
    EXPECT_EQ(cameras.Open({"No Such Camera Model", folder.Info().port}, camera), CameraError::NoSuchCamera);
    EXPECT_FALSE(camera);
    EXPECT_EQ(cameras.Open({"Directory Browse", "nowhere:at-all"}, camera), CameraError::NoSuchCamera);
    EXPECT_FALSE(camera);
}

TEST(CameraPhotoSource, ListsEveryPictureWithItsPathAndReadsItsBytes) {
    CameraFolder folder;
    const std::time_t time = LocalTime(2005, 1, 2, 3, 4, 5);
    folder.AddPhoto("DCIM/100TEST/IMG_0001.JPG", PhotoBytes(1), time);
    const auto second = folder.AddPhoto("DCIM/101TEST/IMG_0002.JPG", PhotoBytes(2), time + 60);
    const std::unique_ptr<Camera> camera = OpenCamera(folder);
    ASSERT_TRUE(camera);
    CameraPhotoSource source(*camera);
    std::vector<import::SourceItem> items;
    ASSERT_FALSE(source.List(items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "IMG_0001.JPG");
    EXPECT_EQ(items[0].locator, "/DCIM/100TEST/IMG_0001.JPG");
    EXPECT_EQ(items[0].modifiedTime, time);
    EXPECT_EQ(items[1].locator, "/DCIM/101TEST/IMG_0002.JPG");
    EXPECT_EQ(items[1].size, PhotoBytes(2).size());

    std::string read;
    ASSERT_FALSE(source.Read(items[1], [&](std::string_view piece) {
        read.append(piece);
        return std::error_code();
    }));
    EXPECT_EQ(read, PhotoBytes(2));
    // A sink's failure ends the reading with it.
    EXPECT_EQ(source.Read(items[1], [](std::string_view) { return std::make_error_code(std::errc::no_space_on_device); }),
              std::errc::no_space_on_device);

    ASSERT_FALSE(source.Delete(items[1]));
    EXPECT_FALSE(std::filesystem::exists(second));
    ASSERT_FALSE(source.List(items));
    EXPECT_EQ(items.size(), 1u);
}

TEST(CameraWatch, StopWakesTheWaitingThreadNowAndLater) {
    CameraWatch watch;
    CameraWatch::Wake wake = CameraWatch::Wake::NothingNew;
    std::thread waiter([&] {
        while ((wake = watch.Wait()) != CameraWatch::Wake::Stopped) {
        }
    });
    watch.Stop();
    waiter.join();
    EXPECT_EQ(wake, CameraWatch::Wake::Stopped);
    EXPECT_EQ(watch.Wait(), CameraWatch::Wake::Stopped);
}

}  // namespace
}  // namespace snapkeep::devices
