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
std::string DecimalText(std::int64_t value) {
    char text[24];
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
    return TextOnOneLine(bytes);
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

// How a tag's value held in its entry is shown. Tags without a rule of their own are shown by
// the decimal rule, and fractions by their value.
enum class ValueRule {
    Decimal,
    DecimalFraction,
    ExposureTime,
    BitsPerPel,
    Apex,
    Millimetres,
    ShutterSpeed,
    ZoomRatio,
    ExposureProgram,
    Version,
    Components,
    MeteringMode,
    LightSource,
    Flash,
    ColorSpace,
    FileSource,
    SceneType,
    CustomRendered,
    ExposureMode,
    WhiteBalance,
    SceneCaptureType,
    SoftHard,
    Saturation,
    SubjectDistanceRange,
    Millimetres35,
};

ValueRule RuleOf(std::uint16_t tag) {
    switch (tag) {
        case kTagXResolution:
        case kTagYResolution:
        case kTagFNumber:
            return ValueRule::DecimalFraction;
        case kTagExposureTime:
            return ValueRule::ExposureTime;
        case kTagCompressedBitsPerPixel:
            return ValueRule::BitsPerPel;
        case kTagApertureValue:
        case kTagBrightnessValue:
        case kTagExposureBiasValue:
        case kTagMaxApertureValue:
            return ValueRule::Apex;
        case kTagSubjectDistance:
        case kTagFocalLength:
            return ValueRule::Millimetres;
        case kTagShutterSpeedValue:
            return ValueRule::ShutterSpeed;
        case kTagDigitalZoomRatio:
            return ValueRule::ZoomRatio;
        case kTagExposureProgram:
            return ValueRule::ExposureProgram;
        case kTagExifVersion:
        case kTagFlashPixVersion:
            return ValueRule::Version;
        case kTagComponentsConfiguration:
            return ValueRule::Components;
        case kTagMeteringMode:
            return ValueRule::MeteringMode;
        case kTagLightSource:
            return ValueRule::LightSource;
        case kTagFlash:
            return ValueRule::Flash;
        case kTagColorSpace:
            return ValueRule::ColorSpace;
        case kTagFileSource:
            return ValueRule::FileSource;
        case kTagSceneType:
            return ValueRule::SceneType;
        case kTagCustomRendered:
            return ValueRule::CustomRendered;
        case kTagExposureMode:
            return ValueRule::ExposureMode;
        case kTagWhiteBalance:
            return ValueRule::WhiteBalance;
        case kTagSceneCaptureType:
            return ValueRule::SceneCaptureType;
        case kTagContrast:
        case kTagSharpness:
            return ValueRule::SoftHard;
        case kTagSaturation:
            return ValueRule::Saturation;
        case kTagSubjectDistanceRange:
            return ValueRule::SubjectDistanceRange;
        case kTagFocalLengthIn35mmFilm:
            return ValueRule::Millimetres35;
        default:
            return ValueRule::Decimal;
    }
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
        // A single value leaves the second half as padding, which need not be zero.
        if (count == 1)
            return half(0);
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
    // A time of a quarter second or less shows as 1/n, n the whole part of denominator ÷ numerator
    // (10/1251 is near enough 1/125). Above it whole n are too coarse (6/10 would be 1/1), so a
    // time that is not exactly 1/n shows in seconds there.
    const long long wholeDivisor = denominator / numerator;
    if (value < 1.0 && (denominator % numerator == 0 || wholeDivisor >= 4))
        return Format("1/%lld", wholeDivisor);
    if (numerator % denominator == 0)
        return Format("%lld", static_cast<long long>(numerator / denominator));
    return Format("%.1f", value);
}

std::optional<std::string> RenderTagValue(const ExifBlock& block, const IfdEntry& entry) {
    const std::uint32_t value = entry.value;
    switch (RuleOf(entry.tag)) {
        case ValueRule::Decimal:
            break;
        case ValueRule::DecimalFraction:
            return FormatRational(block, value, entry.type, RationalForm::Decimal);
        case ValueRule::ExposureTime:
            return WithSuffix(FormatRational(block, value, entry.type, RationalForm::Fraction), " sec");
        case ValueRule::BitsPerPel:
            return WithSuffix(FormatRational(block, value, entry.type, RationalForm::Decimal), " bit/pel");
        case ValueRule::Apex:
            return WithSuffix(FormatRational(block, value, entry.type, RationalForm::Decimal), " APEX");
        case ValueRule::Millimetres:
            return WithSuffix(FormatRational(block, value, entry.type, RationalForm::Decimal), " mm");
        case ValueRule::ShutterSpeed:
            return ShutterSpeedText(block, entry);
        case ValueRule::ZoomRatio: {
            const std::optional<Fraction> fraction = ReadFraction(block, value, entry.type);
            if (!fraction)
                return std::nullopt;
            const bool zeroPart = fraction->numerator == 0 || fraction->denominator == 0;
            return Format("%f", zeroPart ? 0.0
                                         : static_cast<double>(fraction->numerator) /
                                               static_cast<double>(fraction->denominator));
        }
        case ValueRule::ExposureProgram:
            return TableText(kExposureProgramTexts, value);
        case ValueRule::Version:
            return VersionText(entry.field);
        case ValueRule::Components:
            return ComponentsConfigurationText(entry.field);
        case ValueRule::MeteringMode:
            return value < kMeteringModeTexts.size() ? std::string(kMeteringModeTexts[value])
                                                     : std::string(kMeteringModeOther);
        case ValueRule::LightSource:
            return LightSourceText(value);
        case ValueRule::Flash:
            return std::string(kFlashFiredTexts[value & 1]);
        case ValueRule::ColorSpace:
            return std::string(value == 1 ? kColorSpaceSrgb : kColorSpaceUncalibrated);
        case ValueRule::FileSource:
            return value == 3 ? std::string(kFileSourceDigitalCamera) : std::string();
        case ValueRule::SceneType:
            return value == 1 ? std::string(kSceneTypeDirectlyPhotographed) : std::string();
        case ValueRule::CustomRendered:
            return TableText(kCustomRenderedTexts, value);
        case ValueRule::ExposureMode:
            return TableText(kExposureModeTexts, value);
        case ValueRule::WhiteBalance:
            return TableText(kWhiteBalanceTexts, value);
        case ValueRule::SceneCaptureType:
            return TableText(kSceneCaptureTypeTexts, value);
        case ValueRule::SoftHard:
            return TableText(kSoftHardTexts, value);
        case ValueRule::Saturation:
            return TableText(kSaturationTexts, value);
        case ValueRule::SubjectDistanceRange:
            return TableText(kSubjectDistanceRangeTexts, value);
        case ValueRule::Millimetres35:
            return Format("%f mm", static_cast<double>(value));
    }
    // A fraction shows its value; showing the field would show where it is stored.
    if (IsRationalType(entry.type))
        return FormatRational(block, value, entry.type, RationalForm::Decimal);
    return DecimalText(static_cast<std::int32_t>(value));
}

bool IsNumberArray(const IfdEntry& entry) {
    switch (entry.type) {
        case kShort:
        case kLong:
        case kRational:
        case kSignedShort:
        case kSignedLong:
        case kSignedRational:
            return entry.count > 1;
        default:
            return false;
    }
}

std::string ArrayText(const IfdEntry& entry) {
    const ExifBlock elements(reinterpret_cast<const unsigned char*>(entry.data.data()), entry.data.size(),
                             entry.littleEndian);
    const std::uint64_t size = ElementSize(entry.type);
    std::string text;
    for (std::uint64_t position = 0; position + size <= elements.Size(); position += size) {
        if (!text.empty())
            text += ' ';
        switch (entry.type) {
            case kShort:
                text += DecimalText(*elements.Read16(position));
                break;
            case kSignedShort:
                text += DecimalText(static_cast<std::int16_t>(*elements.Read16(position)));
                break;
            case kLong:
                text += DecimalText(*elements.Read32(position));
                break;
            case kSignedLong:
                text += DecimalText(static_cast<std::int32_t>(*elements.Read32(position)));
                break;
            default:
                text += *FormatRational(elements, position, entry.type, RationalForm::Decimal);
                break;
        }
    }
    return text;
}

bool ReadsFractionAtValue(const IfdEntry& entry) {
    switch (RuleOf(entry.tag)) {
        case ValueRule::Decimal:
            return IsRationalType(entry.type);
        case ValueRule::DecimalFraction:
        case ValueRule::ExposureTime:
        case ValueRule::BitsPerPel:
        case ValueRule::Apex:
        case ValueRule::Millimetres:
        case ValueRule::ShutterSpeed:
        case ValueRule::ZoomRatio:
            return true;
        default:
            return false;
    }
}

}  // namespace snapkeep::exif
