// The in-place rotation as the only writer of a photo that others may hold, share or rewrite.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "core/files/file_error.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_transformer.h"
#include "support/error_code_assertions.h"
#include "support/jpeg_fixture.h"
#include "support/temporary_folder.h"
#include "support/trash_home.h"

namespace snapkeep {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::NamesIn;
using testing::Succeeded;
using testing::TemporaryFolder;

constexpr uid_t kOtherUser = 54321;
constexpr gid_t kOtherGroup = 54322;

struct stat StatusOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// Runs `body` in a child process under another user and gives its exit status; -1 when it could
// not be run. Only the administrator can take on another user.
int RunAsOtherUser(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class InPlaceRotation : public ::testing::Test {
protected:
    InPlaceRotation() {
        m_photo = m_folder.WriteFile("IMG_0001.JPG", testing::EncodeJpeg(testing::PhotoLikePicture(64, 48)));
        m_original = ReadWholeFile(m_photo);
    }

    TransformResult Turn(int code = TransformRotate90) const {
        CJpegTransformer transformer;
        transformer.SetKeepOriginal(false);
        return transformer.TransformFile(code, m_photo.string(), (m_folder.Path() / "IMG_0001r.jpg").string());
    }
    std::string TurnedBy(int code) const {
        std::string turned;
        EXPECT_TRUE(Succeeded(TransformJpegData(code, m_original, turned)));
        return turned;
    }

    TemporaryFolder m_folder;
    fs::path m_photo;
    std::string m_original;
};

TEST_F(InPlaceRotation, KeepsTheOwnerGroupAndMode) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can give a file to another user";
    ASSERT_EQ(::chown(m_photo.c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(::chmod(m_photo.c_str(), 0664), 0);
    ASSERT_TRUE(Succeeded(Turn().error));
    const struct stat status = StatusOf(m_photo);
    EXPECT_EQ(status.st_uid, kOtherUser);
    EXPECT_EQ(status.st_gid, kOtherGroup);
    EXPECT_EQ(status.st_mode & 07777, 0664u);
    EXPECT_EQ(ReadWholeFile(m_photo), TurnedBy(TransformRotate90));
}

// Someone who may write the folder but not the photo must not replace it; nor may someone
// replace a photo whose owner they cannot keep.
TEST_F(InPlaceRotation, RefusesAPhotoTheUserMayNotWriteOrWhoseOwnerCouldNotBeKept) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator to act as two users";
    ASSERT_EQ(::chmod(m_folder.Path().c_str(), 0777), 0);
    struct Case {
        mode_t mode;
        std::error_code reason;
    };
    for (const Case& c : {Case{0644, std::make_error_code(std::errc::permission_denied)},
                          Case{0666, make_error_code(files::FileError::OwnerNotKept)}}) {
        ASSERT_EQ(::chmod(m_photo.c_str(), c.mode), 0);
        const int status = RunAsOtherUser([&] {
            const TransformResult result = Turn();
            return result.error == c.reason && result.inDestination ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << std::oct << c.mode;
        EXPECT_EQ(ReadWholeFile(m_photo), m_original);
        EXPECT_EQ(StatusOf(m_photo).st_uid, 0u);
        EXPECT_EQ(NamesIn(m_folder.Path()), std::vector<std::string>{"IMG_0001.JPG"});
    }
}

// A new file under the name would part the photo from its other names; it is refused instead.
TEST_F(InPlaceRotation, RefusesAPhotoWithOtherHardLinks) {
    const fs::path other = m_folder.Path() / "backup.jpg";
    fs::create_hard_link(m_photo, other);
    const TransformResult result = Turn();
    EXPECT_EQ(result.error, files::FileError::HasOtherNames);
    EXPECT_EQ(ReadWholeFile(m_photo), m_original);
    EXPECT_EQ(StatusOf(m_photo).st_ino, StatusOf(other).st_ino);
    EXPECT_EQ(NamesIn(m_folder.Path()), (std::vector<std::string>{"IMG_0001.JPG", "backup.jpg"}));
}

// Two rotations of one photo at once both take effect, one after the other.
TEST_F(InPlaceRotation, ConcurrentRotationsOfOnePhotoBothHappen) {
    for (int round = 0; round < 10; ++round) {
        std::vector<std::error_code> errors(4);
        std::vector<std::thread> threads;
        for (std::error_code& error : errors)
            threads.emplace_back([&] { error = Turn().error; });
        for (std::thread& thread : threads)
            thread.join();
        for (const std::error_code& error : errors)
            ASSERT_TRUE(Succeeded(error));
        // Four quarter turns bring the picture back.
        ASSERT_EQ(testing::ReadCoefficients(ReadWholeFile(m_photo)), testing::ReadCoefficients(m_original))
            << "round " << round;
        ASSERT_EQ(NamesIn(m_folder.Path()), std::vector<std::string>{"IMG_0001.JPG"});
    }
}

// A killed rewrite leaves a hidden temporary, never one under a result's name; the next rewrite
// of the same photo removes it, and nothing else.
TEST_F(InPlaceRotation, RemovesTheStaleTemporaryOfAKilledRewrite) {
    m_folder.WriteFile(".IMG_0001.JPG.snapkeep-k1lled00", "half a picture");
    m_folder.WriteFile(".IMG_0002.JPG.snapkeep-k1lled00", "another photo's");
    m_folder.WriteFile(".IMG_0001.JPG.snapkeep-mine", "the user's own");
    ASSERT_TRUE(Succeeded(Turn().error));
    EXPECT_EQ(NamesIn(m_folder.Path()), (std::vector<std::string>{".IMG_0001.JPG.snapkeep-mine",
                                                                  ".IMG_0002.JPG.snapkeep-k1lled00", "IMG_0001.JPG"}));
}

// Only a regular file is read, and opening it never waits.
TEST_F(InPlaceRotation, RefusesPipesAndDevicesAtOnce) {
    const fs::path pipe = m_folder.Path() / "X.JPG";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path toZero = m_folder.Path() / "Z.JPG";
    fs::create_symlink("/dev/zero", toZero);
    for (const fs::path& path : {pipe, toZero}) {
        for (const bool keep : {false, true}) {
            CJpegTransformer transformer;
            transformer.SetKeepOriginal(keep);
            const TransformResult result =
                transformer.TransformFile(TransformRotate90, path.string(), (m_folder.Path() / "Xr.jpg").string());
            EXPECT_EQ(result.error, files::FileError::NotRegularFile) << path;
            EXPECT_FALSE(result.inDestination);
        }
    }
    EXPECT_FALSE(fs::exists(m_folder.Path() / "Xr.jpg"));
}

// A file that is not a JPEG is not read whole (a large sparse file, say): its first bytes decide.
TEST_F(InPlaceRotation, ALargeFileOfSomethingElseIsRefusedByItsStart) {
    const fs::path sparse = m_folder.Path() / "S.JPG";
    {
        const int descriptor = ::open(sparse.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(::ftruncate(descriptor, off_t{1} << 40), 0);
        ::close(descriptor);
    }
    CJpegTransformer transformer;
    transformer.SetKeepOriginal(true);
    const TransformResult result =
        transformer.TransformFile(TransformRotate90, sparse.string(), (m_folder.Path() / "Sr.jpg").string());
    EXPECT_EQ(result.error, ImageError::NotJpeg);
}

// The turned copy takes its name itself: a link planted there is moved aside, its target unwritten.
TEST_F(InPlaceRotation, KeepingNeverWritesThroughALinkAtTheOutputName) {
    const testing::ScopedTrashHome trash(m_folder.Path() / "data");
    const fs::path target = m_folder.WriteFile("precious", "someone's file");
    const fs::path output = m_folder.Path() / "IMG_0001r.jpg";
    fs::create_symlink(target, output);
    CJpegTransformer transformer;
    transformer.SetKeepOriginal(true);
    const TransformResult result = transformer.TransformFile(TransformRotate90, m_photo.string(), output.string());
    ASSERT_TRUE(Succeeded(result.error));
    EXPECT_FALSE(fs::is_symlink(output));
    EXPECT_EQ(ReadWholeFile(output), TurnedBy(TransformRotate90));
    EXPECT_EQ(ReadWholeFile(target), "someone's file");
    EXPECT_EQ(result.trashedPath, trash.Trashed("IMG_0001r.jpg").string());
    EXPECT_TRUE(fs::is_symlink(result.trashedPath));
}

}  // namespace
}  // namespace snapkeep
