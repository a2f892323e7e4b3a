#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace snapkeep::testing {

// Points the home trash (XDG_DATA_HOME/Trash) at `dataHome` while it lives, so that what a test
// moves to the trash stays in the test's own folder.
class ScopedTrashHome {
public:
    explicit ScopedTrashHome(const std::filesystem::path& dataHome) {
        if (const char* saved = std::getenv("XDG_DATA_HOME"))
            m_saved = saved;
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        m_trash = dataHome / "Trash";
    }
    ~ScopedTrashHome() {
        if (m_saved)
            setenv("XDG_DATA_HOME", m_saved->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    ScopedTrashHome(const ScopedTrashHome&) = delete;
    ScopedTrashHome& operator=(const ScopedTrashHome&) = delete;

    // Where a file trashed under `name` lies.
    std::filesystem::path Trashed(const std::string& name) const { return m_trash / "files" / name; }

private:
    std::optional<std::string> m_saved;
    std::filesystem::path m_trash;
};

}  // namespace snapkeep::testing
