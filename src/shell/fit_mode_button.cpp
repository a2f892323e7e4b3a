/*
 * Keeps a checkable toolbar button and the PicWindow setting together: a click writes 1 when
 * checked and 0 when not, then refreshes the caption from the setting. The FitModeCaption message
 * refreshes the caption alone.
 */
#include "shell/fit_mode_button.h"

#include "app/app_settings.h"
#include "app/command_ids.h"
#include "app/snapkeep_app.h"
#include "app/window_messages.h"
#include "browser/left_view.h"

namespace snapkeep {

CFitModeButton::CFitModeButton(QWidget* parent) : QPushButton(QStringLiteral("自動ｻｲｽﾞ"), parent) {
    setObjectName(QStringLiteral("CFitModeButton"));
    setProperty("controlId", controls::FitModeButton);
    setCheckable(true);
    // The button takes no focus.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::clicked, this, &CFitModeButton::OnClicked);
}

void CFitModeButton::OnWindowMessage(int message, qintptr, qintptr) {
    if (message == messages::FitModeCaption)
        UpdateCaption();
}

void CFitModeButton::OnClicked(bool checked) {
    Settings().PicWindow = checked ? 1 : 0;
    if (CLeftView* tree = App().FolderTree().Get()) {
        tree->ChangeZoom(0);
        // Focus goes to the tree, if there is one, after the click.
        tree->setFocus();
    }
    UpdateCaption();
}

void CFitModeButton::UpdateCaption() {
    // The caption follows the setting, not the checked state.
    setText(Settings().PicWindow != 0 ? QStringLiteral("自動ｻｲｽﾞ") : QStringLiteral("手動"));
}

}  // namespace snapkeep
