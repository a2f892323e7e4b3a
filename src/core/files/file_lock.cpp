#include "core/files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include "core/files/file_descriptor.h"

namespace snapkeep::files {

FileLock::~FileLock() {
    Unlock();
}

FileLock::FileLock(FileLock&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Unlock();
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

void FileLock::Unlock() {
    if (m_descriptor < 0)
        return;
    // Unlocking explicitly matters: the caller's own descriptor may still keep the description open.
    flock(m_descriptor, LOCK_UN);
    close(m_descriptor);
    m_descriptor = -1;
}

std::error_code FileLock::Take(int descriptor, int operation) {
    Unlock();
    const int duplicate = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0)
        return LastError();
    int result;
    do
        result = flock(duplicate, operation);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const std::error_code error = LastError();
        close(duplicate);
        return error;
    }
    m_descriptor = duplicate;
    return {};
}

std::error_code FileLock::Lock(int descriptor) {
    return Take(descriptor, LOCK_EX);
}

std::error_code FileLock::TryLock(int descriptor) {
    return Take(descriptor, LOCK_EX | LOCK_NB);
}

// flock has no timed wait, and breaking a blocking wait would need a signal handler, which a
// library cannot claim; so the lock is tried with growing pauses until the time is up.
std::error_code FileLock::LockWithin(int descriptor, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::chrono::milliseconds pause(1);
    for (;;) {
        const std::error_code error = TryLock(descriptor);
        if (error != std::errc::resource_unavailable_try_again)
            return error;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return std::make_error_code(std::errc::timed_out);
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

bool IsStillAt(int descriptor, const std::string& path) {
    struct stat locked {}, named {};
    if (fstat(descriptor, &locked) != 0 || stat(path.c_str(), &named) != 0)
        return false;
    return locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

}  // namespace snapkeep::files
