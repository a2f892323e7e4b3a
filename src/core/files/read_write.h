#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

#include "core/files/byte_sink.h"

namespace snapkeep::files {

// Reads from the descriptor's position to the end of the file, appending to `bytes`.
std::error_code ReadAll(int descriptor, std::string& bytes);

// Reads a regular file whole into `bytes` (replacing what it held): as many bytes as the file is
// long when opened, never more. Anything else is refused without waiting (see OpenRegularFile);
// a file too large for the memory gives std::errc::not_enough_memory.
std::error_code ReadFile(const std::string& path, std::string& bytes);

// The same for a file already open: reads `size` bytes from its start; fewer only when the file
// was cut meanwhile.
std::error_code ReadPrefix(int descriptor, std::size_t size, std::string& bytes);

// Reads up to `size` bytes at `offset` without moving the descriptor's position; `count` is what
// was read, less than `size` only at the end of the file.
std::error_code ReadAt(int descriptor, char* buffer, std::size_t size, off_t offset, std::size_t& count);

// Writes every byte, retrying short writes and interruptions.
std::error_code WriteAll(int descriptor, std::string_view bytes);

// Hands everything from the descriptor's position to the end of the file to `sink`, in pieces of
// up to a mebibyte; `count` is the number of bytes handed over.
std::error_code ReadToSink(int descriptor, const ByteSink& sink, off_t& count);

// Copies from the source's start to its end into the target at the target's position; `copied`
// is the number of bytes written.
std::error_code CopyAll(int source, int target, off_t& copied);

}  // namespace snapkeep::files
