#pragma once

class QWizard;

namespace snapkeep::platform {

// Makes the wizard's title bar show the caption of the page it is on, which each page keeps as
// its window title; a page draws no heading of its own.
void ShowPageCaptionInTitle(QWizard& wizard);

}  // namespace snapkeep::platform
