#pragma once

#include <QString>

namespace snapkeep::platform {

// The buttons every dialog numbers alike.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// The object name under which tests and other windows find a dialog's control: its number.
inline QString ControlName(int id) {
    return QString::number(id);
}

}  // namespace snapkeep::platform
