#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace snapkeep::pads {

// The whole number typed so far into a number box of a pad's dialog, read at every change. Text
// that is only the start of a number (empty, a lone sign) gives nothing, silently, as the user is
// still typing; other text that is no integer gives nothing after the message
// "整数を入力してください。" over owner.
std::optional<int> ReadTypedInteger(QWidget& owner, const QString& text);

}  // namespace snapkeep::pads
