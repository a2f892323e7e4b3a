#include "platform/text_decoding.h"

#include <string_view>

#include "core/exif/exif_text.h"

namespace snapkeep::platform {

QString DecodeUtf8OrCp932(const QByteArray& bytes) {
    std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A byte-order mark only says the text is UTF-8; it is not part of the text.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    return QString::fromStdString(exif::DisplayText(text));
}

}  // namespace snapkeep::platform
