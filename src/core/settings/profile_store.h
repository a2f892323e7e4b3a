#pragma once

#include <cstdint>
#include <string>

namespace snapkeep {

// Where the settings record is kept: a per-user profile of named sections holding text and
// integer values. Reads fall back to the default given when a key is missing or unreadable.
class ProfileStore {
public:
    virtual ~ProfileStore() = default;

    virtual std::string GetProfileString(const std::string& section, const std::string& key,
                                         const std::string& defaultValue) = 0;
    virtual std::int32_t GetProfileInt(const std::string& section, const std::string& key,
                                       std::int32_t defaultValue) = 0;
    // Writes report success, though the settings record ignores failures.
    virtual bool WriteProfileString(const std::string& section, const std::string& key,
                                    const std::string& value) = 0;
    virtual bool WriteProfileInt(const std::string& section, const std::string& key,
                                 std::int32_t value) = 0;
    // Pushes buffered writes to storage; false when the profile could not be written.
    virtual bool Flush() = 0;
};

}  // namespace snapkeep
