#include "app/fit_mode_button.h"

#include "app/app_globals.h"
#include "app/app_settings.h"
#include "app/command_ids.h"
#include "app/left_view.h"
#include "platform/private_messages.h"

namespace snapkeep {

CFitModeButton::CFitModeButton(QWidget* parent) : QPushButton(QStringLiteral("自動ｻｲｽﾞ"), parent) {
    setObjectName(QStringLiteral("CFitModeButton"));
    setProperty("controlId", controls::FitModeButton);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::clicked, this, &CFitModeButton::OnClicked);
}

void CFitModeButton::OnWindowMessage(int message, qintptr, qintptr) {
    if (message == platform::kMessageFitModeCaption)
        UpdateCaption();
}

void CFitModeButton::OnClicked(bool checked) {
    Settings().PicWindow = checked ? 1 : 0;
    if (FolderTree != nullptr) {
        FolderTree->ChangeZoom(0);
        FolderTree->setFocus();
    }
    UpdateCaption();
}

void CFitModeButton::UpdateCaption() {
    setText(Settings().PicWindow != 0 ? QStringLiteral("自動ｻｲｽﾞ") : QStringLiteral("手動"));
}

}  // namespace snapkeep
