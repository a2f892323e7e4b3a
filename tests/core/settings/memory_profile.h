#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/settings/profile_store.h"

namespace snapkeep::testing {

// An in-memory profile that remembers the order of every read and write.
class MemoryProfile : public ProfileStore {
public:
    std::map<std::string, std::string> values;  // "section/key" -> stored text
    std::vector<std::string> reads;
    std::vector<std::string> writes;

    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) override {
        reads.push_back(key);
        const auto found = values.find(section + "/" + key);
        return found == values.end() ? defaultValue : found->second;
    }
    std::int32_t GetProfileInt(const std::string& section, const std::string& key,
                               std::int32_t defaultValue) override {
        reads.push_back(key);
        const auto found = values.find(section + "/" + key);
        return found == values.end() ? defaultValue : std::stoi(found->second);
    }
    bool WriteProfileString(const std::string& section, const std::string& key,
                            const std::string& value) override {
        writes.push_back(key);
        values[section + "/" + key] = value;
        return true;
    }
    bool WriteProfileInt(const std::string& section, const std::string& key, std::int32_t value) override {
        writes.push_back(key);
        values[section + "/" + key] = std::to_string(value);
        return true;
    }
    bool Flush() override { return true; }
};

}  // namespace snapkeep::testing
