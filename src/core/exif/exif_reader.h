#pragma once

#include <string>
#include <vector>

namespace snapkeep {

// Reads the EXIF block at the head of one JPEG file (only when it is the file's first segment)
// and turns every entry of IFD0, the EXIF sub-IFD and IFD1 into one tab-separated display line.
// One object is reused for many files; each ProcessFile starts from a clean result.
class CExifReader {
public:
    CExifReader();
    virtual ~CExifReader();

    // True when the file could be opened and starts with an EXIF APP1 segment; the lines then
    // hold at least the file line. False leaves the lines empty.
    bool ProcessFile(const std::string& path);

    // The lines of the last ProcessFile, in order: the file line, IFD0 (with the EXIF sub-IFD after
    // its pointer line), IFD1. Text is UTF-8.
    const std::vector<std::string>& GetLines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

}  // namespace snapkeep
