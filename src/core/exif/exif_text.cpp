#include "core/exif/exif_text.h"

#include <iconv.h>

#include <cerrno>

namespace snapkeep::exif {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence starting at bytes[index], or 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t index) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const auto isContinuation = [&](std::size_t at) { return at < bytes.size() && (byte(at) & 0xC0) == 0x80; };
    const unsigned char lead = byte(index);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return isContinuation(index + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!isContinuation(index + 1) || !isContinuation(index + 2))
            return 0;
        const unsigned char second = byte(index + 1);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F))  // overlong, surrogate
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!isContinuation(index + 1) || !isContinuation(index + 2) || !isContinuation(index + 3))
            return 0;
        const unsigned char second = byte(index + 1);
        if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))  // overlong, above U+10FFFF
            return 0;
        return 4;
    }
    return 0;
}

// One converter per thread, opened on first use: opening is far slower than converting a line.
class Cp932Converter {
public:
    Cp932Converter() : m_handle(iconv_open("UTF-8", "CP932")) {}
    ~Cp932Converter() {
        if (IsOpen())
            iconv_close(m_handle);
    }
    Cp932Converter(const Cp932Converter&) = delete;
    Cp932Converter& operator=(const Cp932Converter&) = delete;

    bool IsOpen() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    std::string Convert(std::string_view bytes) {
        // A CP932 character of one or two bytes is at most three bytes of UTF-8, and so is U+FFFD.
        std::string out(3 * bytes.size() + 4, '\0');
        char* input = const_cast<char*>(bytes.data());
        std::size_t inputLeft = bytes.size();
        char* output = out.data();
        std::size_t outputLeft = out.size();
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        while (inputLeft > 0) {
            if (iconv(m_handle, &input, &inputLeft, &output, &outputLeft) != static_cast<std::size_t>(-1))
                break;
            if (errno != EILSEQ && errno != EINVAL)
                break;
            // Not CP932 (or a lead byte cut off at the end): mark the byte and go on after it.
            for (char c : kReplacementCharacter)
                *output++ = c;
            outputLeft -= kReplacementCharacter.size();
            ++input;
            --inputLeft;
            iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(out.size() - outputLeft);
        return out;
    }

private:
    iconv_t m_handle;
};

// Without a CP932 converter, every byte outside ASCII is marked as unreadable.
std::string AsciiOnly(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80)
            out.push_back(c);
        else
            out += kReplacementCharacter;
    }
    return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t index = 0; index < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, index);
        if (length == 0)
            return false;
        index += length;
    }
    return true;
}

std::string DisplayText(std::string_view bytes) {
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    thread_local Cp932Converter converter;
    if (!converter.IsOpen())
        return AsciiOnly(bytes);
    std::string text = converter.Convert(bytes);
    // The converter's output is trusted only once checked, so nothing invalid can slip through.
    return IsValidUtf8(text) ? text : AsciiOnly(bytes);
}

std::string TextOnOneLine(std::string_view bytes) {
    std::string text = DisplayText(bytes);
    // C0 controls and DEL are single bytes; C1 controls (U+0080 to U+009F) are C2 80 to C2 9F in
    // UTF-8 and become one space too.
    std::size_t kept = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        if (byte < 0x20 || byte == 0x7F) {
            text[kept++] = ' ';
        } else if (byte == 0xC2 && index + 1 < text.size() && static_cast<unsigned char>(text[index + 1]) <= 0x9F) {
            text[kept++] = ' ';
            ++index;
        } else {
            text[kept++] = text[index];
        }
    }
    text.resize(kept);
    return text;
}

}  // namespace snapkeep::exif
