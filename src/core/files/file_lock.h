#pragma once

#include <chrono>
#include <string>
#include <system_error>

namespace snapkeep::files {

// An exclusive advisory lock on one open file, held until Unlock or destruction. It serialises
// the rewrites of one photo: each rewriter opens the photo itself, takes the lock, and then asks
// IsStillAt whether the name still leads to the file it locked — a rewrite that finished while it
// waited has put a new file under that name, which it must open and lock afresh.
//
// The lock is flock(2)'s. It belongs to the open file description, so two threads that each
// opened the photo exclude each other just as two processes do, and closing another descriptor of
// the same file (a thumbnail or EXIF read) does not drop it; classic fcntl record locks fail on
// both counts. Unlike an OFD fcntl write lock, flock takes an exclusive lock through a descriptor
// open only for reading, which is how a photo is opened to be read. On NFS the kernel emulates
// flock with a record lock, which needs the descriptor open for writing; the reason is then
// returned, never ignored.
//
// The lock keeps its own duplicate of the descriptor, so it stays valid (and is released on the
// right file) even when the caller closes its descriptor first.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Each of these first releases a lock this object holds. Lock waits as long as another
    // holder keeps the file; TryLock never waits and gives std::errc::resource_unavailable_try_again
    // when the file is held; LockWithin waits up to `timeout` and then gives std::errc::timed_out.
    std::error_code Lock(int descriptor);
    std::error_code TryLock(int descriptor);
    std::error_code LockWithin(int descriptor, std::chrono::milliseconds timeout);

    void Unlock();
    bool IsHeld() const { return m_descriptor >= 0; }

private:
    std::error_code Take(int descriptor, int operation);

    int m_descriptor = -1;  // our duplicate of the locked descriptor, or -1
};

// Whether `path` (links followed) still names the file open as `descriptor`.
bool IsStillAt(int descriptor, const std::string& path);

}  // namespace snapkeep::files
