#pragma once

namespace snapkeep {

// Registers the program's built-in resources (icons, work bar page, help and home pages).
void InitializeResources();

}  // namespace snapkeep
