#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/settings/settings_io.h"

namespace snapkeep {
namespace {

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

const std::vector<std::string> kStoredOrder = {
    "BasePath", "CameraPath", "Rate", "DspTime", "CompressPath", "CompressDenom", "CompressRate",
    "SameFolder", "ExifCheck", "Hue", "Saturation", "Value", "Color", "PicWindow", "Delete", "Edge",
    "Depth", "Sharp", "ModMode", "CopyMode", "FrameMode", "MosaicMode", "MosaicRate"};

TEST(DefaultSettings, MatchTheTableWithFoldersUnderPictures) {
    const VivudivovaSettings settings = DefaultSettings("/home/user/Pictures");
    EXPECT_EQ(settings.BasePath, "/home/user/Pictures/Snapkeep");
    EXPECT_EQ(settings.CameraPath, "");
    EXPECT_EQ(settings.Rate, "0.4");
    EXPECT_EQ(settings.CompressPath, "/home/user/Pictures/Snapkeep/縮小画像フォルダ");
    const std::vector<std::pair<std::int32_t, std::int32_t>> integers = {
        {settings.DspTime, 3},    {settings.CompressDenom, 2}, {settings.CompressRate, 60},
        {settings.SameFolder, 0}, {settings.ExifCheck, 0},     {settings.Hue, 0},
        {settings.Saturation, 40}, {settings.Value, 10},       {settings.Color, 1},
        {settings.PicWindow, 0},  {settings.Delete, 1},        {settings.Edge, 50},
        {settings.Depth, 50},     {settings.Sharp, 50},        {settings.ModMode, 1},
        {settings.CopyMode, 0},   {settings.FrameMode, 1},     {settings.MosaicMode, 1},
        {settings.MosaicRate, 50}};
    for (std::size_t i = 0; i < integers.size(); ++i)
        EXPECT_EQ(integers[i].first, integers[i].second) << "integer field " << i;
}

TEST(LoadSettings, EmptyProfileGivesDefaultsInStoredOrder) {
    MemoryProfile profile;
    const VivudivovaSettings defaults = DefaultSettings("/p");
    VivudivovaSettings settings;
    LoadSettings(profile, defaults, settings);
    EXPECT_EQ(settings, defaults);
    EXPECT_EQ(profile.reads, kStoredOrder);
}

TEST(LoadSettings, TakesStoredValuesUnchangedAndOverwritesEveryField) {
    MemoryProfile profile;
    profile.values["VivudivovaSettings/CompressDenom"] = "3";  // not a scale box entry: kept as is
    profile.values["VivudivovaSettings/Rate"] = "abc";        // not a number: kept as text
    profile.values["VivudivovaSettings/Hue"] = "-180";
    VivudivovaSettings settings;
    settings.CameraPath = "/changed/in/memory";
    settings.Delete = 0;
    LoadSettings(profile, DefaultSettings("/p"), settings);
    EXPECT_EQ(settings.CompressDenom, 3);
    EXPECT_EQ(settings.Rate, "abc");
    EXPECT_EQ(settings.Hue, -180);
    EXPECT_EQ(settings.CameraPath, "");  // reload drops changes made in memory
    EXPECT_EQ(settings.Delete, 1);
}

TEST(SaveSettings, WritesAllKeysInOrderAndRoundTrips) {
    MemoryProfile profile;
    VivudivovaSettings saved = DefaultSettings("/p");
    saved.BasePath = "/photos/保存";
    saved.Rate = "1.25";
    saved.MosaicRate = 77;
    saved.Saturation = -100;
    SaveSettings(profile, saved);
    EXPECT_EQ(profile.writes, kStoredOrder);

    VivudivovaSettings loaded;
    LoadSettings(profile, DefaultSettings("/elsewhere"), loaded);
    EXPECT_EQ(loaded, saved);
}

}  // namespace
}  // namespace snapkeep
