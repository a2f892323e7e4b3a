#pragma once

#include <string>
#include <vector>

namespace snapkeep::testing {

struct ProcessResult {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with the given arguments (no shell), waits for it and captures both streams.
// Extra environment entries ("NAME=value") are added to the test's own environment.
ProcessResult RunProcess(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment = {});

// The lines of a program's output, sorted, for output whose order is not part of what is tested.
std::vector<std::string> SortedLines(const std::string& text);

}  // namespace snapkeep::testing
