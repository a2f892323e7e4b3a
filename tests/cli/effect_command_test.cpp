#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_command_fixture.h"
#include "core/settings/setting_ranges.h"
#include "support/jpeg_fixture.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;

class CliEffect : public CliCommandTest {
protected:
    CliEffect() : CliCommandTest("effect") {}
};

TEST_F(CliEffect, ATurnedPhotoIsRetouchedAsItIsShown) {
    const std::string photo = m_photos.WriteFile("side.jpg", SidewaysCornerPhoto()).string();
    ASSERT_EQ(Run({"soft", "--scale", "1", photo, PathOf("m.jpg")}).status, 0);
    const std::string written = ReadWholeFile(PathOf("m.jpg"));
    EXPECT_EQ(written.find("Exif"), std::string::npos);
    const RgbPicture picture = DecodeJpeg(written);
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 32);
    EXPECT_EQ(BrightCorner(picture, 8), Corner::TopLeft);
}

TEST_F(CliEffect, EveryEffectWritesThePictureAtTheScale) {
    const std::string photo = m_photos.WriteFile("a.jpg", EncodeJpeg(PhotoLikePicture(128, 96))).string();
    for (const char* kind : {"sharpen", "pencil", "soft", "hsv", "autolevel", "frame", "glass"}) {
        const std::string output = PathOf(std::string(kind) + "m.jpg");
        const ProcessResult result = Run({kind, photo, output});
        EXPECT_EQ(result.status, 0) << kind << ": " << result.err;
        EXPECT_EQ(result.out, output + "\n");
        const RgbPicture picture = DecodeJpeg(ReadWholeFile(output));
        EXPECT_EQ(picture.width, 64) << kind;  // a fresh profile decodes at 1/2
        EXPECT_EQ(picture.height, 48) << kind;
    }
}

TEST_F(CliEffect, FrameKindFromTheOption) {
    const std::string photo = m_photos.WriteFile("a.jpg", EncodeJpeg(FlatPicture(160, 160, 60, 60, 60), {100})).string();
    ASSERT_EQ(Run({"frame", "--frame", "2", "--scale", "1", photo, PathOf("f.jpg")}).status, 0);
    const RgbPicture framed = DecodeJpeg(ReadWholeFile(PathOf("f.jpg")));
    EXPECT_GT(framed.At(0, 0)[0], 240);    // corner: white
    EXPECT_NEAR(framed.At(80, 80)[0], 60, 4);  // middle: unchanged
}

TEST_F(CliEffect, HsvTakesNegativeHues) {
    const std::string photo = m_photos.WriteFile("red.jpg", EncodeJpeg(FlatPicture(32, 32, 240, 0, 0), {100})).string();
    ASSERT_EQ(Run({"hsv", "--a", "-180", "--b", "0", "--c", "0", "--scale", "1", photo, PathOf("c.jpg")}).status, 0);
    const RgbPicture cyan = DecodeJpeg(ReadWholeFile(PathOf("c.jpg")));
    EXPECT_LT(cyan.At(16, 16)[0], 30);
    EXPECT_GT(cyan.At(16, 16)[1], 200);
    EXPECT_GT(cyan.At(16, 16)[2], 200);
}

TEST_F(CliEffect, HsvTakesANegativeHueFromTheSettings) {
    WriteProfile("Hue=-180\nSaturation=0\nValue=0\n");
    const std::string photo = m_photos.WriteFile("red.jpg", EncodeJpeg(FlatPicture(32, 32, 240, 0, 0), {100})).string();
    const ProcessResult result = Run({"hsv", "--scale", "1", photo, PathOf("c.jpg")});
    ASSERT_EQ(result.status, 0) << result.err;
    const RgbPicture cyan = DecodeJpeg(ReadWholeFile(PathOf("c.jpg")));
    EXPECT_LT(cyan.At(16, 16)[0], 30);
    EXPECT_GT(cyan.At(16, 16)[1], 200);
}

// A value in the settings file beyond what the window offers is brought into the range first.
TEST_F(CliEffect, ASettingOutOfRangeIsTakenAtItsLimit) {
    WriteProfile("Sharp=150\nValue=2147483647\nCompressDenom=3\n");
    const std::string photo = m_photos.WriteFile("a.jpg", EncodeJpeg(PhotoLikePicture(32, 32))).string();
    const ProcessResult fromSettings = Run({"sharpen", photo, PathOf("s.jpg")});
    ASSERT_EQ(fromSettings.status, 0) << fromSettings.err;
    ASSERT_EQ(Run({"sharpen", "--a", "100", "--scale", "2", photo, PathOf("t.jpg")}).status, 0);
    EXPECT_EQ(ReadWholeFile(PathOf("s.jpg")), ReadWholeFile(PathOf("t.jpg")));
    ASSERT_EQ(Run({"hsv", photo, PathOf("h.jpg")}).status, 0);
}

// Writing the result over its own photo goes through the staged write; the photo goes to the trash.
TEST_F(CliEffect, OutputOverTheInputKeepsThePhotoInTheTrash) {
    const std::string photo = m_photos.WriteFile("a.jpg", EncodeJpeg(PhotoLikePicture(32, 32))).string();
    const std::string original = ReadWholeFile(photo);
    const ProcessResult result = Run({"soft", "--scale", "1", photo, photo});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "snapkeep-cli effect: " + photo + " was there already; moved it to the trash as " +
                              Trashed("a.jpg").string() + "\n");
    EXPECT_EQ(ReadWholeFile(Trashed("a.jpg")), original);
    EXPECT_NE(ReadWholeFile(photo), original);
    EXPECT_EQ(DecodeJpeg(ReadWholeFile(photo)).width, 32);
}

TEST_F(CliEffect, SavesAtTheProfilesQuality) {
    const std::string photo = m_photos.WriteFile("a.jpg", EncodeJpeg(PhotoLikePicture(256, 256), {95})).string();
    WriteProfile("CompressRate=10\n");
    ASSERT_EQ(Run({"soft", "--scale", "1", photo, PathOf("low.jpg")}).status, 0);
    WriteProfile("CompressRate=95\n");
    ASSERT_EQ(Run({"soft", "--scale", "1", photo, PathOf("high.jpg")}).status, 0);
    EXPECT_LT(fs::file_size(PathOf("low.jpg")) * 2, fs::file_size(PathOf("high.jpg")));
}

TEST_F(CliEffect, FailuresAreReported) {
    const std::string photo = m_photos.WriteFile("a.jpg", EncodeJpeg(PhotoLikePicture(32, 32))).string();
    const std::string text = m_photos.WriteFile("notes.jpg", "not a photo").string();
    const ProcessResult notJpeg = Run({"soft", text, PathOf("x.jpg")});
    EXPECT_EQ(notJpeg.status, 1);
    EXPECT_NE(notJpeg.err.find(text + ": not a JPEG file, or damaged"), std::string::npos) << notJpeg.err;
    EXPECT_FALSE(fs::exists(PathOf("x.jpg")));

    const std::string unwritable = m_photos.WriteFile("plain", "x").string() + "/out.jpg";
    const ProcessResult cannotWrite = Run({"soft", photo, unwritable});
    EXPECT_EQ(cannotWrite.status, 1);
    EXPECT_NE(cannotWrite.err.find("cannot write " + unwritable + ": a part of the path is not a folder"),
              std::string::npos)
        << cannotWrite.err;

    const ProcessResult folder = Run({"soft", m_photos.Path().string(), PathOf("y.jpg")});
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.err.find(m_photos.Path().string() + ": is a folder, not a file"), std::string::npos) << folder.err;
    EXPECT_FALSE(fs::exists(PathOf("y.jpg")));
}

TEST_F(CliEffect, BadArgumentsAreUsageErrors) {
    const std::string photo = m_photos.WriteFile("a.jpg", EncodeJpeg(PhotoLikePicture(32, 32))).string();
    const std::vector<std::vector<std::string>> cases = {
        {"blur", photo, PathOf("o.jpg")},
        {"sharpen", "--a", "101", photo, PathOf("o.jpg")},
        {"frame", "--frame", "8", photo, PathOf("o.jpg")},
        {"glass", "--glass", "3", photo, PathOf("o.jpg")},
        {"soft", "--scale", "3", photo, PathOf("o.jpg")},
        {"soft", photo},
        {},
    };
    for (const auto& arguments : cases) {
        const ProcessResult result = Run(arguments);
        EXPECT_EQ(result.status, 2) << (arguments.empty() ? "" : arguments.front());
        EXPECT_NE(result.err.find("usage: snapkeep-cli effect"), std::string::npos) << result.err;
    }
    EXPECT_FALSE(fs::exists(PathOf("o.jpg")));
}

// Each option takes the whole range the retouch window offers for its setting, and nothing beyond.
TEST_F(CliEffect, EachOptionTakesTheRangeOfItsSetting) {
    using S = VivudivovaSettings;
    const std::string photo = m_photos.WriteFile("a.jpg", EncodeJpeg(PhotoLikePicture(32, 32))).string();
    const struct {
        const char* effect;
        const char* option;
        SettingRange range;
    } cases[] = {
        {"sharpen", "--a", SettingRangeOf(&S::Sharp)},    {"pencil", "--a", SettingRangeOf(&S::Edge)},
        {"pencil", "--b", SettingRangeOf(&S::Depth)},     {"hsv", "--a", SettingRangeOf(&S::Hue)},
        {"hsv", "--b", SettingRangeOf(&S::Saturation)},   {"hsv", "--c", SettingRangeOf(&S::Value)},
        {"frame", "--frame", SettingRangeOf(&S::FrameMode)}, {"glass", "--glass", SettingRangeOf(&S::MosaicMode)},
        {"glass", "--depth", SettingRangeOf(&S::MosaicRate)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.effect) + " " + c.option);
        for (const int value : {c.range.lowest, c.range.highest}) {
            const ProcessResult taken = Run({c.effect, c.option, std::to_string(value), photo, PathOf("o.jpg")});
            EXPECT_EQ(taken.status, 0) << value << ": " << taken.err;
        }
        for (const int value : {c.range.lowest - 1, c.range.highest + 1}) {
            const ProcessResult refused = Run({c.effect, c.option, std::to_string(value), photo, PathOf("o.jpg")});
            EXPECT_EQ(refused.status, 2) << value;
            EXPECT_NE(refused.err.find(std::string(c.option) + " takes a whole number from " +
                                       std::to_string(c.range.lowest) + " to " + std::to_string(c.range.highest) +
                                       ", not '" + std::to_string(value) + "'"),
                      std::string::npos)
                << refused.err;
        }
    }
}

}  // namespace
}  // namespace snapkeep::testing
