#include "core/files/file_comparison.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "core/files/file_descriptor.h"
#include "core/files/read_write.h"

namespace snapkeep::files {
namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 20;

}  // namespace

std::error_code HoldSameBytes(int first, int second, bool& same) {
    same = false;
    struct stat firstStatus {};
    struct stat secondStatus {};
    if (::fstat(first, &firstStatus) != 0 || ::fstat(second, &secondStatus) != 0)
        return LastError();
    if (firstStatus.st_size != secondStatus.st_size)
        return {};
    std::vector<char> firstPiece(kPieceSize);
    std::vector<char> secondPiece(kPieceSize);
    for (off_t offset = 0;;) {
        std::size_t firstCount = 0;
        std::size_t secondCount = 0;
        if (std::error_code error = ReadAt(first, firstPiece.data(), kPieceSize, offset, firstCount))
            return error;
        if (std::error_code error = ReadAt(second, secondPiece.data(), kPieceSize, offset, secondCount))
            return error;
        // A file cut or grown while it is read ends where the other does not.
        if (firstCount != secondCount || std::memcmp(firstPiece.data(), secondPiece.data(), firstCount) != 0)
            return {};
        if (firstCount < kPieceSize) {
            same = true;
            return {};
        }
        offset += static_cast<off_t>(firstCount);
    }
}

}  // namespace snapkeep::files
