/*
 * Tests FileLock, an exclusive lock taken through a descriptor. Lock waits, TryLock fails at once
 * with resource_unavailable_try_again, and LockWithin fails with timed_out after its limit.
 * Holders are separate opens of the same file, in one thread, in several threads and in a forked
 * process. The lock must stay held after the caller closes its descriptor and must follow moves of
 * the FileLock object. IsStillAt tells whether a descriptor still refers to the file a name points
 * to.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/files/file_lock.h"
#include "support/temporary_folder.h"

namespace snapkeep::files {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using snapkeep::testing::TemporaryFolder;

// A descriptor of the test's own, so each holder has its own open file as real rewriters do.
class OpenedFile {
public:
    // If open fails, m_descriptor is -1, and the destructor then skips the close.
    explicit OpenedFile(const fs::path& path, int flags = O_RDONLY) : m_descriptor(open(path.c_str(), flags | O_CLOEXEC)) {}
    ~OpenedFile() {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    int Get() const { return m_descriptor; }
    // Setting -1 keeps the destructor from closing the number a second time.
    void Close() {
        close(m_descriptor);
        m_descriptor = -1;
    }

private:
    int m_descriptor;
};

// What a rewrite of a photo does, reduced to a counter: read, let others run, write back one more.
// Without the lock two rewriters read the same number and one increment is lost.
void Increment(const fs::path& counter, int times) {
    // Each round opens the file anew. lock is declared after file, so it is destroyed first, and
    // the lock is released before the descriptor closes. Any failure returns early, and the
    // counter then falls short of the expected total.
    for (int i = 0; i < times; ++i) {
        const OpenedFile file(counter, O_RDWR);
        FileLock lock;
        if (lock.Lock(file.Get()))
            return;
        std::uint64_t value = 0;
        // The counter is 8 bytes at offset 0 in native byte order. The fixture creates it as 8
        // zero bytes, so the first read gives 0.
        if (pread(file.Get(), &value, sizeof value, 0) != sizeof value)
            return;
        // Yielding between the read and the write widens the window in which an unlocked rewriter
        // would lose an increment.
        std::this_thread::yield();
        ++value;
        if (pwrite(file.Get(), &value, sizeof value, 0) != sizeof value)
            return;
    }
}

std::uint64_t ReadCounter(const fs::path& counter) {
    const OpenedFile file(counter);
    std::uint64_t value = 0;
    // A short read gives 0, which fails any test that expects a positive count.
    return pread(file.Get(), &value, sizeof value, 0) == sizeof value ? value : 0;
}

class FileLockTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so folder exists before photo and counter are
    // written into it.
    TemporaryFolder folder;
    const fs::path photo = folder.WriteFile("IMG_0001.JPG", "photo");
    const fs::path counter = folder.WriteFile("counter", std::string(sizeof(std::uint64_t), '\0'));
};

TEST_F(FileLockTest, ASecondHolderTriesOrTimesOutUntilTheFirstLetsGo) {
    // Two separate opens of one file. The lock must exclude the second one even in the same
    // thread.
    const OpenedFile first(photo), second(photo);
    FileLock holder;
    ASSERT_FALSE(holder.Lock(first.Get()));
    EXPECT_TRUE(holder.IsHeld());

    FileLock other;
    EXPECT_EQ(other.TryLock(second.Get()), std::errc::resource_unavailable_try_again);
    EXPECT_EQ(other.LockWithin(second.Get(), 30ms), std::errc::timed_out);
    EXPECT_FALSE(other.IsHeld());

    holder.Unlock();
    EXPECT_FALSE(holder.IsHeld());
    // Once the first holder lets go, the wait succeeds well within the 30 ms.
    ASSERT_FALSE(other.LockWithin(second.Get(), 30ms));

    // Moving hands the lock on; only the last owner's end releases it.
    {
        // The lock now belongs to moved. A TryLock through first fails until moved is destroyed at
        // the closing brace.
        FileLock moved(std::move(other));
        EXPECT_FALSE(other.IsHeld());
        EXPECT_EQ(holder.TryLock(first.Get()), std::errc::resource_unavailable_try_again);
    }
    // Succeeds only because the end of moved released the lock. The moved-from other must not hold
    // it.
    EXPECT_FALSE(holder.TryLock(first.Get()));
}

TEST_F(FileLockTest, ABlockingLockWaitsForTheHolderInAnotherThread) {
    const OpenedFile first(photo);
    FileLock holder;
    ASSERT_FALSE(holder.Lock(first.Get()));

    std::atomic<bool> released = false;
    bool releasedBeforeTaken = false;
    // The waiter records released only when its own Lock succeeds. released is set before the
    // Unlock, so a true value proves that Lock returned only after the holder let go.
    std::thread waiter([&] {
        const OpenedFile own(photo);
        FileLock lock;
        if (!lock.Lock(own.Get()))
            releasedBeforeTaken = released.load();
    });
    std::this_thread::sleep_for(50ms);  // room for the waiter to reach its wait
    released = true;
    holder.Unlock();
    waiter.join();
    EXPECT_TRUE(releasedBeforeTaken);
}

TEST_F(FileLockTest, RewritesInSeveralThreadsAreSerialised) {
    // Four threads of 200 rounds each must leave the counter at 800.
    constexpr int kThreads = 4, kTimes = 200;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(Increment, counter, kTimes);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(ReadCounter(counter), std::uint64_t{kThreads * kTimes});
}

TEST_F(FileLockTest, RewritesInTwoProcessesAreSerialised) {
    constexpr int kTimes = 300;
    // The child's own open file and lock run against the parent's, so the lock must hold across
    // processes. 2 × 300 = 600 is expected.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Increment(counter, kTimes);
        // _exit ends the child at once, without running the fixture's destructor or the test
        // framework's exit handlers.
        _exit(0);
    }
    Increment(counter, kTimes);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(ReadCounter(counter), std::uint64_t{2 * kTimes});
}

TEST_F(FileLockTest, StaysHeldWhenTheCallerClosesItsDescriptorFirst) {
    OpenedFile first(photo);
    const OpenedFile second(photo);
    FileLock holder;
    ASSERT_FALSE(holder.Lock(first.Get()));
    // The caller closes its descriptor while holder is still locked. The TryLock below shows that
    // the lock does not depend on that descriptor staying open.
    first.Close();
    FileLock other;
    EXPECT_EQ(other.TryLock(second.Get()), std::errc::resource_unavailable_try_again);
    holder.Unlock();
    EXPECT_FALSE(other.TryLock(second.Get()));
}

TEST_F(FileLockTest, SaysWhyItCannotLock) {
    FileLock lock;
    // An invalid descriptor makes all three calls fail with bad_file_descriptor, and no lock is
    // recorded.
    EXPECT_EQ(lock.Lock(-1), std::errc::bad_file_descriptor);
    EXPECT_EQ(lock.TryLock(-1), std::errc::bad_file_descriptor);
    EXPECT_EQ(lock.LockWithin(-1, 10ms), std::errc::bad_file_descriptor);
    EXPECT_FALSE(lock.IsHeld());
}

TEST_F(FileLockTest, IsStillAtFollowsTheNameNotTheOpenFile) {
    const OpenedFile old(photo);
    EXPECT_TRUE(IsStillAt(old.Get(), photo.string()));

    // A finished rewrite puts a new file under the name.
    fs::rename(folder.WriteFile(".rewritten", "turned"), photo);
    EXPECT_FALSE(IsStillAt(old.Get(), photo.string()));
    const OpenedFile current(photo);
    EXPECT_TRUE(IsStillAt(current.Get(), photo.string()));

    // With the name gone, IsStillAt is false even for the descriptor opened last.
    fs::remove(photo);
    EXPECT_FALSE(IsStillAt(current.Get(), photo.string()));
}

}  // namespace
}  // namespace snapkeep::files
