#include "core/exif/exif_value_renderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <string_view>

#include "core/exif/exif_text.h"
#include "core/exif/exif_types.h"
#include "core/exif/exif_value_tables.h"

namespace snapkeep::exif {
namespace {

template <typename... Arguments>
std::string Format(const char* format, Arguments... arguments) {
    char text[128];
    const int length = std::snprintf(text, sizeof text, format, arguments...);
    if (length < 0)
        return {};
    return std::string(text, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof text - 1));
}

// Exactly what "%d" and "%.2f" give, without the cost of parsing a format for every value.
std::string DecimalText(std::int32_t value) {
    char text[16];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string TwoDecimalsText(double value) {
    char text[400];  // the longest double in fixed notation
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr);
}

struct Fraction {
    std::int64_t numerator;
    std::int64_t denominator;
};

std::optional<Fraction> ReadFraction(const ExifBlock& block, std::uint64_t position, std::uint16_t type) {
    const std::optional<std::uint32_t> numerator = block.Read32(position);
    const std::optional<std::uint32_t> denominator = block.Read32(position + 4);
    if (!numerator || !denominator)
        return std::nullopt;
    if (type == kSignedRational)
        return Fraction{static_cast<std::int32_t>(*numerator), static_cast<std::int32_t>(*denominator)};
    return Fraction{*numerator, *denominator};
}

std::string TableText(std::span<const std::string_view> table, std::uint32_t value) {
    return value < table.size() ? std::string(table[value]) : std::string();
}

std::string LightSourceText(std::uint32_t value) {
    for (const CodedText& row : kLightSourceTexts)
        if (row.code == value)
            return std::string(row.text);
    return {};
}

std::string ComponentsConfigurationText(const std::array<unsigned char, 4>& field) {
    const std::uint32_t stored = static_cast<std::uint32_t>(field[0]) << 24 | static_cast<std::uint32_t>(field[1]) << 16 |
                                 static_cast<std::uint32_t>(field[2]) << 8 | field[3];
    if (stored == 0x04050600)
        return std::string(kComponentsRgb);
    if (stored == 0x01020300)
        return std::string(kComponentsYCbCr);
    return TableText(kComponentTexts, stored);
}

// The version's four characters as stored, ending early at a zero byte.
std::string VersionText(const std::array<unsigned char, 4>& field) {
    std::string bytes;
    for (unsigned char byte : field) {
        if (byte == 0)
            break;
        bytes.push_back(static_cast<char>(byte));
    }
    return DisplayText(bytes);
}

std::string WholeNumberText(double value) { return value < 1e18 ? Format("%.0f", value) : Format("%.3g", value); }

// APEX Tv to the nearest whole step: the prepared texts for −5 to 11, and the same style with the
// camera's customary rounded times beyond them (the series halves or doubles from 1/1000 and 30 s).
std::optional<std::string> ShutterSpeedText(const ExifBlock& block, const IfdEntry& entry) {
    const std::optional<Fraction> fraction = ReadFraction(block, entry.value, entry.type);
    if (!fraction)
        return std::nullopt;
    if (fraction->denominator == 0)
        return "0.0";
    const double apex = static_cast<double>(fraction->numerator) / static_cast<double>(fraction->denominator);
    const long step = std::lround(apex);
    if (step >= kFirstShutterStep && step < kFirstShutterStep + static_cast<long>(kShutterStepTexts.size()))
        return std::string(kShutterStepTexts[static_cast<std::size_t>(step - kFirstShutterStep)]);
    // The exponent is clamped only to keep it an int; far beyond, the time is an infinite number anyway.
    const auto doublings = [](long steps) { return static_cast<int>(std::clamp(steps, -4096L, 4096L)); };
    if (step > 0)
        return Format("%2ld : 1/", step) + WholeNumberText(std::ldexp(1000.0, doublings(step - 10))) + "sec";
    return Format("%2ld : ", step) + WholeNumberText(std::ldexp(30.0, doublings(kFirstShutterStep - step))) + "sec";
}

std::optional<std::string> WithSuffix(std::optional<std::string> text, std::string_view suffix) {
    if (text)
        *text += suffix;
    return text;
}

}  // namespace

std::uint32_t FieldValue(std::uint16_t type, std::uint32_t count, const std::array<unsigned char, 4>& field,
                         bool littleEndian) {
    const bool dataInField = std::uint64_t{count} * ElementSize(type) <= 4;
    if (dataInField && IsByteType(type))
        return static_cast<std::uint32_t>(field[0]) | static_cast<std::uint32_t>(field[1]) << 8 |
               static_cast<std::uint32_t>(field[2]) << 16 | static_cast<std::uint32_t>(field[3]) << 24;
    if (dataInField && (type == kShort || type == kSignedShort)) {
        const auto half = [&](std::size_t at) -> std::uint32_t {
            return littleEndian ? field[at] | field[at + 1] << 8 : field[at] << 8 | field[at + 1];
        };
        return half(0) + 65536u * half(2);
    }
    if (littleEndian)
        return static_cast<std::uint32_t>(field[0]) | static_cast<std::uint32_t>(field[1]) << 8 |
               static_cast<std::uint32_t>(field[2]) << 16 | static_cast<std::uint32_t>(field[3]) << 24;
    return static_cast<std::uint32_t>(field[0]) << 24 | static_cast<std::uint32_t>(field[1]) << 16 |
           static_cast<std::uint32_t>(field[2]) << 8 | field[3];
}

std::optional<std::string> FormatRational(const ExifBlock& block, std::uint64_t position, std::uint16_t type,
                                          RationalForm form) {
    const std::optional<Fraction> fraction = ReadFraction(block, position, type);
    if (!fraction)
        return std::nullopt;
    const auto [numerator, denominator] = *fraction;
    if (numerator == 0 || denominator == 0)
        return "0.0";
    const double value = static_cast<double>(numerator) / static_cast<double>(denominator);
    if (form == RationalForm::Decimal)
        return TwoDecimalsText(value);
    if (value < 1.0)
        return Format("1/%lld", static_cast<long long>(denominator / numerator));
    if (numerator % denominator == 0)
        return Format("%lld", static_cast<long long>(numerator / denominator));
    return Format("%.1f", value);
}

std::optional<std::string> RenderTagValue(const ExifBlock& block, const IfdEntry& entry) {
    const std::uint32_t value = entry.value;
    switch (entry.tag) {
        case kTagXResolution:
        case kTagYResolution:
        case kTagFNumber:
            return FormatRational(block, value, entry.type, RationalForm::Decimal);
        case kTagExposureTime:
            return WithSuffix(FormatRational(block, value, entry.type, RationalForm::Fraction), " sec");
        case kTagCompressedBitsPerPixel:
            return WithSuffix(FormatRational(block, value, entry.type, RationalForm::Decimal), " bit/pel");
        case kTagApertureValue:
        case kTagBrightnessValue:
        case kTagExposureBiasValue:
        case kTagMaxApertureValue:
            return WithSuffix(FormatRational(block, value, entry.type, RationalForm::Decimal), " APEX");
        case kTagSubjectDistance:
        case kTagFocalLength:
            return WithSuffix(FormatRational(block, value, entry.type, RationalForm::Decimal), " mm");
        case kTagExposureProgram:
            return TableText(kExposureProgramTexts, value);
        case kTagExifVersion:
        case kTagFlashPixVersion:
            return VersionText(entry.field);
        case kTagComponentsConfiguration:
            return ComponentsConfigurationText(entry.field);
        case kTagShutterSpeedValue:
            return ShutterSpeedText(block, entry);
        case kTagMeteringMode:
            return value < kMeteringModeTexts.size() ? std::string(kMeteringModeTexts[value])
                                                     : std::string(kMeteringModeOther);
        case kTagLightSource:
            return LightSourceText(value);
        case kTagFlash:
            return std::string(kFlashFiredTexts[value & 1]);
        case kTagColorSpace:
            return std::string(value == 1 ? kColorSpaceSrgb : kColorSpaceUncalibrated);
        case kTagFileSource:
            return value == 3 ? std::string(kFileSourceDigitalCamera) : std::string();
        case kTagSceneType:
            return value == 1 ? std::string(kSceneTypeDirectlyPhotographed) : std::string();
        case kTagCustomRendered:
            return TableText(kCustomRenderedTexts, value);
        case kTagExposureMode:
            return TableText(kExposureModeTexts, value);
        case kTagWhiteBalance:
            return TableText(kWhiteBalanceTexts, value);
        case kTagSceneCaptureType:
            return TableText(kSceneCaptureTypeTexts, value);
        case kTagContrast:
        case kTagSharpness:
            return TableText(kSoftHardTexts, value);
        case kTagSaturation:
            return TableText(kSaturationTexts, value);
        case kTagSubjectDistanceRange:
            return TableText(kSubjectDistanceRangeTexts, value);
        case kTagDigitalZoomRatio: {
            const std::optional<Fraction> fraction = ReadFraction(block, value, entry.type);
            if (!fraction)
                return std::nullopt;
            const bool zeroPart = fraction->numerator == 0 || fraction->denominator == 0;
            return Format("%f", zeroPart ? 0.0
                                         : static_cast<double>(fraction->numerator) /
                                               static_cast<double>(fraction->denominator));
        }
        case kTagFocalLengthIn35mmFilm:
            return Format("%f mm", static_cast<double>(value));
        default:
            break;
    }
    // A fraction shows its value; showing the field would show where it is stored.
    if (entry.type == kRational || entry.type == kSignedRational)
        return FormatRational(block, value, entry.type, RationalForm::Decimal);
    return DecimalText(static_cast<std::int32_t>(value));
}

}  // namespace snapkeep::exif
