#pragma once

#include <memory>

#include "platform/top_level_windows.h"

namespace snapkeep::platform {

// The X11 windows of $DISPLAY, or nullptr when no X server can be reached.
std::unique_ptr<TopLevelWindows> ConnectX11Windows();

}  // namespace snapkeep::platform
