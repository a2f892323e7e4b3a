#include "platform/text_decoding.h"

#include <QStringDecoder>

#include <iconv.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace snapkeep::platform {
namespace {

QString DecodeCp932(const QByteArray& bytes) {
    iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes);
    std::string out;
    out.resize(static_cast<std::size_t>(bytes.size()) * 3 + 4);
    char* in = const_cast<char*>(bytes.constData());
    std::size_t inLeft = static_cast<std::size_t>(bytes.size());
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG)
            break;
        // An invalid or cut-off sequence: show a replacement character and go on after the byte.
        static const char replacement[] = "\xEF\xBF\xBD";
        if (outLeft < 3)
            break;
        for (char c : std::string_view(replacement, 3)) {
            *outPointer++ = c;
            --outLeft;
        }
        ++in;
        --inLeft;
    }
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return QString::fromStdString(out);
}

}  // namespace

QString DecodeUtf8OrCp932(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeCp932(bytes);
}

}  // namespace snapkeep::platform
