/*
 * Turns a number box's text into an int, silent while the entry is still partial and warning over
 * the owner otherwise.
 */
#include "pads/typed_number.h"

#include "app/snapkeep_app.h"
#include "pads/pad_window.h"
#include "platform/user_dialogs.h"

namespace snapkeep::pads {

std::optional<int> ReadTypedInteger(QWidget& owner, const QString& text) {
    if (IsUnfinishedNumber(text))
        return std::nullopt;
    bool isInteger = false;
    // Spaces around the digits are accepted; toInt also fails on values outside int's range, so
    // those get the message too.
    const int value = text.trimmed().toInt(&isInteger);
    if (!isInteger) {
        platform::MessageBox(&owner, QStringLiteral("整数を入力してください。"), QString::fromUtf8(kApplicationTitle),
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    return value;
}

}  // namespace snapkeep::pads
