#pragma once

#include <set>
#include <string>
#include <vector>

namespace snapkeep::files {

// The output names of one batch of files, chosen in the batch's order so that two inputs never
// write one output. Take gives the wanted name unless an earlier item of the batch took it or it
// names one of the batch's inputs; then the first free NAME_1.jpg, NAME_2.jpg, … (free: taken by
// nothing in the batch and by nothing on the disk). Names are compared as absolute paths.
class OutputNames {
public:
    // The batch's inputs: no output may take one of their names while the batch may still read it.
    explicit OutputNames(const std::vector<std::string>& inputs = {});
    std::string Take(const std::string& wanted);

private:
    std::set<std::string> m_taken;
};

// The file's path with the extension of its name replaced by `suffix`: ("/p/IMG_1.JPG", "s.jpg")
// gives "/p/IMG_1s.jpg". Only the file name's last '.' counts, so a '.' in a folder name never
// moves the output out of the photo's folder; empty when the file name has no '.'.
std::string OutputNameFor(const std::string& path, const std::string& suffix);

// `path` with "_number" before its extension: ("/p/IMG_1s.jpg", 2) gives "/p/IMG_1s_2.jpg".
std::string NumberedName(const std::string& path, int number);

}  // namespace snapkeep::files
