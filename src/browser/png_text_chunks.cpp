/*
 * Puts tEXt chunks into a PNG byte string right after its header chunk. WithTextChunks checks the
 * signature and the IHDR type, finds where the header chunk ends from its length field, and joins
 * that front part, one new chunk per text and the rest of the file; the helpers build the chunks'
 * length and check fields.
 */
#include "browser/png_text_chunks.h"

#include <array>
#include <cstdint>

namespace snapkeep {
namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int kSignatureSize = 8;

// The CRC-32 that PNG chunks carry (over the chunk's type and data).
std::uint32_t Crc32(const QByteArray& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t value = 0; value < 256; ++value) {
            std::uint32_t crc = value;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
            entries[value] = crc;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void AppendBigEndian(QByteArray& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
}

std::uint32_t BigEndianAt(const QByteArray& bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (qsizetype index = at; index < at + 4; ++index)
        value = value << 8 | static_cast<std::uint8_t>(bytes[index]);
    return value;
}

}  // namespace

QByteArray WithTextChunks(const QByteArray& png, const std::vector<std::pair<QByteArray, QByteArray>>& texts) {
    // The header chunk comes first: 4 bytes of length, "IHDR", its data and its CRC.
    if (png.size() < kSignatureSize + 8 || !png.startsWith(QByteArray(kSignature, kSignatureSize)) ||
        png.mid(kSignatureSize + 4, 4) != "IHDR")
        return png;
    // Signature 8, length 4, type 4, data, CRC 4: an IHDR of 13 data bytes ends at 8 + 12 + 13 =
    // 33.
    const qsizetype headerEnd = kSignatureSize + 12 + BigEndianAt(png, kSignatureSize);
    if (headerEnd > png.size())
        return png;
    QByteArray result = png.left(headerEnd);
    for (const auto& [key, text] : texts) {
        const QByteArray chunk = "tEXt" + key + '\0' + text;
        // The length counts the data without the 4 type bytes: key "Software", a zero byte and
        // "Snapkeep" give 17.
        AppendBigEndian(result, static_cast<std::uint32_t>(chunk.size() - 4));
        result += chunk;
        // The CRC is taken over the type and the data, not over the length.
        AppendBigEndian(result, Crc32(chunk));
    }
    result += png.mid(headerEnd);
    return result;
}

}  // namespace snapkeep
