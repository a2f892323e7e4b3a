#pragma once

#include <QPushButton>

#include "platform/messaging.h"

namespace snapkeep {

// The toolbar's toggle between fitting the photo to the pane ("自動ｻｲｽﾞ") and showing it at the
// zoom factor ("手動"). Its state is the `PicWindow` setting.
class CFitModeButton : public QPushButton, public platform::CommandTarget {
    Q_OBJECT
public:
    explicit CFitModeButton(QWidget* parent = nullptr);

    void OnCommand(int) override {}
    // The caption message sets the caption from the setting.
    void OnWindowMessage(int message, qintptr wParam, qintptr lParam) override;

private:
    void OnClicked(bool checked);
    void UpdateCaption();
};

}  // namespace snapkeep
