#pragma once

#include <QByteArray>
#include <QString>

namespace snapkeep::platform {

// Text of a file written by us or by Japanese Windows programs, decoded by the same rule as text
// taken from photos: UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark dropped),
// otherwise Shift-JIS (code page 932); bytes that are neither become U+FFFD.
QString DecodeUtf8OrCp932(const QByteArray& bytes);

}  // namespace snapkeep::platform
