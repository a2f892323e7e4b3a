#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_error.h"
#include "core/files/local_time_text.h"
#include "core/import/import_error.h"
#include "devices/camera_error.h"
#include "devices/camera_folder_fixture.h"
#include "devices/wia_transfer.h"
#include "support/file_times.h"
#include "support/temporary_folder.h"

namespace snapkeep {
namespace {

using testing::CameraFolder;
using testing::LocalTime;
using testing::PhotoBytes;
using testing::ReadWholeFile;
using testing::TemporaryFolder;

// Chooses the camera it is told to and keeps what each picture came to.
class RecordingOwner : public WiaTransferOwner {
public:
    int ChooseCamera(const std::vector<devices::CameraInfo>& cameras) override {
        offered.push_back(cameras);
        return choice;
    }
    struct Picture {
        std::string fileName;  // as the camera names it
        std::string location;  // its path on the camera
        FilingResult import;
    };
    void PictureTransferred(const import::SourceItem& picture, const FilingResult& result) override {
        pictures.push_back({picture.name, picture.locator, result});
    }

    int choice = 0;
    std::vector<std::vector<devices::CameraInfo>> offered;
    std::vector<Picture> pictures;
};

std::time_t LastWriteTime(const std::filesystem::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mtime : 0;
}

// A camera whose files lie in its root under any names, as a faulty or hostile camera might
// name them.
class NamedFilesCamera : public devices::Camera {
public:
    NamedFilesCamera(std::map<std::string, std::string>& files, std::function<void(const std::string&)> onFetch)
        : m_files(files), m_onFetch(std::move(onFetch)) {}

    std::error_code Children(const devices::CameraItem&, std::vector<devices::CameraItem>& children) override {
        children.clear();
        for (const auto& [name, bytes] : m_files)
            children.push_back({"/", name, false});
        return {};
    }
    std::error_code Properties(const devices::CameraItem& file, devices::CameraFileProperties& properties) override {
        devices::SplitCameraFileName(file.name, properties.name, properties.extension);
        properties.time = LocalTime(2004, 7, 12, 21, 0, 0);
        properties.size = m_files.at(file.name).size();
        return {};
    }
    std::error_code Fetch(const devices::CameraItem& file, const files::ByteSink& sink) override {
        const std::error_code error = sink(m_files.at(file.name));
        if (m_onFetch)
            m_onFetch(file.name);
        return error;
    }
    std::error_code Delete(const devices::CameraItem& file) override {
        m_files.erase(file.name);
        return {};
    }

private:
    std::map<std::string, std::string>& m_files;
    std::function<void(const std::string&)> m_onFetch;
};

class NamedFilesCameraSystem : public devices::CameraSystem {
public:
    std::error_code Find(std::vector<devices::CameraInfo>& cameras) override {
        cameras = {{"Named Files", "test:"}};
        return {};
    }
    std::error_code Open(const devices::CameraInfo&, std::unique_ptr<devices::Camera>& opened) override {
        opened = std::make_unique<NamedFilesCamera>(files, onFetch);
        return {};
    }
    std::map<std::string, std::string> files;
    std::function<void(const std::string& name)> onFetch;  // after a file was handed over
};

class WiaTransferTest : public ::testing::Test {
protected:
    void AddTwoPhotos() {
        m_camera.AddPhoto("DCIM/100TEST/IMG_0001.JPG", PhotoBytes(1), m_firstTime);
        m_camera.AddPhoto("DCIM/101TEST/DSC_0002.JPG", PhotoBytes(2), m_secondTime);
    }
    std::filesystem::path Filed(const std::string& day, const std::string& name) const {
        return m_base.Path() / day / name;
    }

    CameraFolder m_camera;
    devices::GphotoCameraSystem m_cameras{{m_camera.Path().string()}};
    CWiaTransfer m_transfer{m_cameras};
    RecordingOwner m_owner;
    TemporaryFolder m_base;
    const std::time_t m_firstTime = LocalTime(2004, 7, 12, 21, 0, 0);
    const std::time_t m_secondTime = LocalTime(2005, 1, 2, 3, 4, 5);
};

TEST_F(WiaTransferTest, WithoutAnOwnerNothingIsListedOrTransferred) {
    AddTwoPhotos();
    EXPECT_EQ(m_transfer.ListItems(), 0);
    EXPECT_TRUE(m_transfer.FileNames().empty());
    EXPECT_EQ(m_transfer.TransferItems({m_base.Path().string()}), 0);
    EXPECT_TRUE(std::filesystem::is_empty(m_base.Path()));
}

TEST_F(WiaTransferTest, ListsEveryPictureWithItsNameAndTime) {
    AddTwoPhotos();
    // Only pictures are listed: neither folders nor a file without an extension.
    m_camera.AddPhoto("DCIM/100TEST/NOEXTENSION", PhotoBytes(3), m_firstTime);
    m_transfer.SetOwner(&m_owner);
    EXPECT_EQ(m_transfer.ListItems(), 1);
    EXPECT_EQ(m_transfer.FileNames(), (std::vector<std::string>{"IMG_0001.JPG", "DSC_0002.JPG"}));
    EXPECT_EQ(m_transfer.TimeTexts(), (std::vector<std::string>{"2004/07/12 21:00:00", "2005/01/02 03:04:05"}));
    EXPECT_FALSE(m_transfer.WalkError());
    // The lists are made anew at each listing.
    std::filesystem::remove(m_camera.Path() / "DCIM/101TEST/DSC_0002.JPG");
    m_transfer.ListItems();
    EXPECT_EQ(m_transfer.FileNames(), (std::vector<std::string>{"IMG_0001.JPG"}));
}

TEST_F(WiaTransferTest, FilesUnderTheDayOfTheTransferOrOfThePictureKeepingThePicturesTime) {
    struct Case {
        import::DayFolderRule rule;
        std::string firstDay, secondDay;
    };
    const std::string today = FormatLocalTime(std::time(nullptr), "%Y年/%m月/%d日");
    const Case cases[] = {
        {import::DayFolderRule::ItemTime, "2004年/07月/12日", "2005年/01月/02日"},
        {import::DayFolderRule::Today, today, today},
    };
    AddTwoPhotos();
    m_transfer.SetOwner(&m_owner);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.firstDay);
        TemporaryFolder base;
        m_owner.pictures.clear();
        EXPECT_EQ(m_transfer.TransferItems({base.Path().string(), test.rule}), 1);
        const auto first = base.Path() / test.firstDay / "IMG_0001.JPG";
        const auto second = base.Path() / test.secondDay / "DSC_0002.JPG";
        EXPECT_EQ(ReadWholeFile(first), PhotoBytes(1));
        EXPECT_EQ(ReadWholeFile(second), PhotoBytes(2));
        EXPECT_EQ(LastWriteTime(first), m_firstTime);
        EXPECT_EQ(LastWriteTime(second), m_secondTime);
        ASSERT_EQ(m_owner.pictures.size(), 2u);
        EXPECT_EQ(m_owner.pictures[0].fileName, "IMG_0001.JPG");
        EXPECT_EQ(m_owner.pictures[0].location, "/DCIM/100TEST/IMG_0001.JPG");
        EXPECT_EQ(m_owner.pictures[0].import.outcome, FilingOutcome::Copied);
        // Without the Delete setting the copies are flushed but not read back, and the camera
        // keeps its pictures.
        EXPECT_FALSE(m_owner.pictures[1].import.verified);
        EXPECT_FALSE(m_owner.pictures[0].import.sourceDeleted);
        EXPECT_TRUE(std::filesystem::exists(m_camera.Path() / "DCIM/100TEST/IMG_0001.JPG"));
    }
}

TEST_F(WiaTransferTest, DeletesOnlyPicturesWhoseCopyIsVerifiedAndAFailureEndsNothing) {
    AddTwoPhotos();
    m_camera.AddPhoto("DCIM/101TEST/DSC_0003.JPG", PhotoBytes(3), m_firstTime);
    // The year folder of the second picture cannot be made: a file has its name.
    m_base.WriteFile("2005年", "not a folder");
    m_transfer.SetOwner(&m_owner);
    m_transfer.TransferItems({m_base.Path().string(), import::DayFolderRule::ItemTime, true});

    ASSERT_EQ(m_owner.pictures.size(), 3u);
    EXPECT_EQ(m_owner.pictures[0].import.outcome, FilingOutcome::Copied);
    EXPECT_TRUE(m_owner.pictures[0].import.sourceDeleted);
    EXPECT_EQ(m_owner.pictures[1].fileName, "DSC_0002.JPG");
    EXPECT_EQ(m_owner.pictures[1].import.outcome, FilingOutcome::Failed);
    EXPECT_TRUE(m_owner.pictures[1].import.error);
    EXPECT_FALSE(m_owner.pictures[1].import.sourceDeleted);
    EXPECT_EQ(m_owner.pictures[2].import.outcome, FilingOutcome::Copied);
    EXPECT_TRUE(m_owner.pictures[2].import.sourceDeleted);

    EXPECT_FALSE(std::filesystem::exists(m_camera.Path() / "DCIM/100TEST/IMG_0001.JPG"));
    EXPECT_EQ(ReadWholeFile(m_camera.Path() / "DCIM/101TEST/DSC_0002.JPG"), PhotoBytes(2));
    EXPECT_FALSE(std::filesystem::exists(m_camera.Path() / "DCIM/101TEST/DSC_0003.JPG"));
    EXPECT_EQ(ReadWholeFile(Filed("2004年/07月/12日", "IMG_0001.JPG")), PhotoBytes(1));
    EXPECT_EQ(ReadWholeFile(Filed("2004年/07月/12日", "DSC_0003.JPG")), PhotoBytes(3));
}

TEST_F(WiaTransferTest, APictureAlreadyFiledIsDeletedButADifferentOneOfItsNameIsKeptBeside) {
    m_camera.AddPhoto("DCIM/100TEST/IMG_0001.JPG", PhotoBytes(1), m_firstTime);
    m_camera.AddPhoto("DCIM/100TEST/IMG_0002.JPG", PhotoBytes(2), m_firstTime);
    m_base.WriteFile("2004年/07月/12日/IMG_0001.JPG", PhotoBytes(1));
    m_base.WriteFile("2004年/07月/12日/IMG_0002.JPG", "another photo of that name");
    m_transfer.SetOwner(&m_owner);
    m_transfer.TransferItems({m_base.Path().string(), import::DayFolderRule::ItemTime, true});
    ASSERT_EQ(m_owner.pictures.size(), 2u);
    EXPECT_EQ(m_owner.pictures[0].import.outcome, FilingOutcome::AlreadyFiled);
    EXPECT_EQ(m_owner.pictures[1].import.outcome, FilingOutcome::KeptBeside);
    EXPECT_EQ(ReadWholeFile(Filed("2004年/07月/12日", "IMG_0002.JPG")), "another photo of that name");
    EXPECT_EQ(ReadWholeFile(m_owner.pictures[1].import.filedAs), PhotoBytes(2));
    for (const RecordingOwner::Picture& picture : m_owner.pictures)
        EXPECT_EQ(picture.import.sourceDeleted, picture.import.verified) << picture.fileName;
}

TEST_F(WiaTransferTest, ANameThatIsNoPlainFileNameIsRefusedAndTheOthersGoOn) {
    NamedFilesCameraSystem cameras;
    cameras.files = {{"../ESCAPED.JPG", PhotoBytes(1)}, {"GOOD.JPG", PhotoBytes(2)}};
    CWiaTransfer transfer(cameras);
    transfer.SetOwner(&m_owner);
    transfer.ListItems();
    EXPECT_EQ(transfer.FileNames(), (std::vector<std::string>{"../ESCAPED.JPG", "GOOD.JPG"}));
    const std::filesystem::path base = m_base.Path() / "base";
    transfer.TransferItems({base.string(), import::DayFolderRule::ItemTime, true});
    ASSERT_EQ(m_owner.pictures.size(), 2u);
    EXPECT_EQ(m_owner.pictures[0].import.outcome, FilingOutcome::Failed);
    EXPECT_EQ(m_owner.pictures[0].import.error, files::FileError::NotPlainName);
    EXPECT_FALSE(m_owner.pictures[0].import.sourceDeleted);
    EXPECT_EQ(m_owner.pictures[1].import.outcome, FilingOutcome::Copied);
    EXPECT_EQ(ReadWholeFile(base / "2004年/07月/12日/GOOD.JPG"), PhotoBytes(2));
    EXPECT_FALSE(std::filesystem::exists(base / "2004年/07月/ESCAPED.JPG"));
    EXPECT_EQ(cameras.files.count("../ESCAPED.JPG"), 1u);
    EXPECT_EQ(cameras.files.count("GOOD.JPG"), 0u);
}

TEST_F(WiaTransferTest, APictureThatChangedOnTheCameraAfterItsCopyStays) {
    NamedFilesCameraSystem cameras;
    cameras.files = {{"A.JPG", PhotoBytes(1)}, {"B.JPG", PhotoBytes(2)}};
    // Once B is copied, the camera holds another picture under A's name.
    cameras.onFetch = [&cameras](const std::string& name) {
        if (name == "B.JPG")
            cameras.files["A.JPG"] = PhotoBytes(3);
    };
    CWiaTransfer transfer(cameras);
    transfer.SetOwner(&m_owner);
    transfer.TransferItems({m_base.Path().string(), import::DayFolderRule::ItemTime, true});
    ASSERT_EQ(m_owner.pictures.size(), 2u);
    EXPECT_TRUE(m_owner.pictures[0].import.verified);
    EXPECT_FALSE(m_owner.pictures[0].import.sourceDeleted);
    EXPECT_EQ(m_owner.pictures[0].import.deleteError, import::ImportError::SourceChanged);
    EXPECT_TRUE(m_owner.pictures[1].import.sourceDeleted);
    EXPECT_EQ(cameras.files, (std::map<std::string, std::string>{{"A.JPG", PhotoBytes(3)}}));
}

// libgphoto2's directory driver opens a pipe as a file and waits for a writer for ever: the
// transfer must refuse it (and a link) before the library is asked about it.
TEST_F(WiaTransferTest, APipeOrALinkNamedLikeAPictureIsToldNeverReadNorDeleted) {
    m_camera.AddPhoto("DCIM/100TEST/IMG_0001.JPG", PhotoBytes(1), m_firstTime);
    const std::filesystem::path pipe = m_camera.Path() / "DCIM/100TEST/IMG_0002.JPG";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path target = m_base.WriteFile("outside/IMG_0003.JPG", PhotoBytes(3));
    const std::filesystem::path link = m_camera.Path() / "DCIM/100TEST/IMG_0003.JPG";
    std::filesystem::create_symlink(target, link);
    const std::filesystem::path base = m_base.Path() / "base";
    m_transfer.SetOwner(&m_owner);

    auto transfer = std::async(std::launch::async, [&] {
        return m_transfer.TransferItems({base.string(), import::DayFolderRule::ItemTime, true});
    });
    const bool finished = transfer.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!finished) {
        // A reader waiting in the pipe's open is let go by a writer that comes and goes.
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    ASSERT_TRUE(finished) << "the transfer waited on the pipe";
    transfer.get();

    std::map<std::string, FilingResult> byName;
    for (const RecordingOwner::Picture& picture : m_owner.pictures)
        byName[picture.fileName] = picture.import;
    ASSERT_EQ(byName.size(), 3u);
    EXPECT_TRUE(byName["IMG_0001.JPG"].sourceDeleted);
    EXPECT_EQ(byName["IMG_0002.JPG"].outcome, FilingOutcome::Failed);
    EXPECT_EQ(byName["IMG_0002.JPG"].error, files::FileError::NotRegularFile);
    EXPECT_EQ(byName["IMG_0003.JPG"].outcome, FilingOutcome::Failed);
    EXPECT_EQ(byName["IMG_0003.JPG"].error, files::FileError::SymbolicLink);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(pipe)));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(target), PhotoBytes(3));
    EXPECT_EQ(testing::NamesIn(base / "2004年/07月/12日"), std::vector<std::string>({"IMG_0001.JPG"}));
}

TEST_F(WiaTransferTest, AFolderCameraPictureWhoseCopyIsItselfStays) {
    const auto photo = m_camera.AddPhoto("DCIM/100TEST/IMG_0001.JPG", PhotoBytes(1), m_firstTime);
    std::filesystem::create_directories(Filed("2004年/07月/12日", ""));
    std::filesystem::create_hard_link(photo, Filed("2004年/07月/12日", "IMG_0001.JPG"));
    m_transfer.SetOwner(&m_owner);
    m_transfer.TransferItems({m_base.Path().string(), import::DayFolderRule::ItemTime, true});
    ASSERT_EQ(m_owner.pictures.size(), 1u);
    EXPECT_EQ(m_owner.pictures[0].import.outcome, FilingOutcome::AlreadyFiled);
    EXPECT_FALSE(m_owner.pictures[0].import.verified);
    EXPECT_FALSE(m_owner.pictures[0].import.sourceDeleted);
    EXPECT_EQ(ReadWholeFile(photo), PhotoBytes(1));
}

TEST_F(WiaTransferTest, AFolderCameraInsideTheSaveFolderTransfersNothing) {
    const std::filesystem::path photo = m_camera.AddPhoto("DCIM/100TEST/IMG_0001.JPG", PhotoBytes(1), m_firstTime);
    m_transfer.SetOwner(&m_owner);
    m_transfer.TransferItems({m_camera.Path().string(), import::DayFolderRule::ItemTime, true});
    EXPECT_EQ(m_transfer.WalkError(), import::ImportError::SourceInSaveTree);
    EXPECT_TRUE(m_owner.pictures.empty());
    EXPECT_EQ(ReadWholeFile(photo), PhotoBytes(1));
    EXPECT_FALSE(std::filesystem::exists(m_camera.Path() / "2004年"));
}

TEST_F(WiaTransferTest, TheOwnerChoosesAmongSeveralCamerasOrNone) {
    AddTwoPhotos();
    CameraFolder other;
    other.AddPhoto("DCIM/OTHER.JPG", PhotoBytes(5), m_firstTime);
    devices::GphotoCameraSystem cameras({m_camera.Path().string(), other.Path().string()});
    CWiaTransfer transfer(cameras);
    transfer.SetOwner(&m_owner);

    m_owner.choice = -1;
    transfer.ListItems();
    EXPECT_TRUE(transfer.FileNames().empty());
    EXPECT_FALSE(transfer.WalkError());
    ASSERT_EQ(m_owner.offered.size(), 1u);
    ASSERT_GE(m_owner.offered[0].size(), 2u);
    EXPECT_EQ(m_owner.offered[0].back(), other.Info());

    // The second folder camera comes last, after whatever else is connected.
    m_owner.choice = static_cast<int>(m_owner.offered[0].size()) - 1;
    transfer.ListItems();
    EXPECT_EQ(transfer.FileNames(), (std::vector<std::string>{"OTHER.JPG"}));

    int count = 0;
    EXPECT_FALSE(CountWiaDevices(cameras, count));
    EXPECT_EQ(count, static_cast<int>(m_owner.offered[0].size()));
}

TEST_F(WiaTransferTest, NoCameraIsToldAsTheWalksError) {
    class NoCameras : public devices::CameraSystem {
    public:
        std::error_code Find(std::vector<devices::CameraInfo>& found) override {
            found.clear();
            return {};
        }
        std::error_code Open(const devices::CameraInfo&, std::unique_ptr<devices::Camera>&) override {
            return devices::CameraError::NoSuchCamera;
        }
    } none;
    CWiaTransfer transfer(none);
    transfer.SetOwner(&m_owner);
    transfer.ListItems();
    EXPECT_TRUE(transfer.FileNames().empty());
    EXPECT_TRUE(m_owner.offered.empty());
    EXPECT_EQ(transfer.WalkError(), devices::CameraError::NoSuchCamera);
    int count = -1;
    EXPECT_FALSE(CountWiaDevices(none, count));
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace snapkeep
