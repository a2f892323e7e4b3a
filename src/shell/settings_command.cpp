/*
 * Runs the settings dialog on the stored settings and, on OK, writes the edited fields back and
 * saves them. The dialog is registered with the application as the active settings dialog while it
 * is open, and unregistered after both OK and cancel. After a save, the picture view and the
 * folder tree move to this month's folder under the save folder, if that folder exists.
 */
#include "shell/settings_command.h"

#include <QDialog>

#include <filesystem>
#include <system_error>

#include "app/app_settings.h"
#include "app/settings_dlg.h"
#include "app/snapkeep_app.h"
#include "browser/left_view.h"
#include "browser/snapkeep_view.h"
#include "core/photos/dated_tree.h"

namespace snapkeep {

void RunSettingsCommand(QWidget* owner) {
    // Uses the current time, so the month shown is today's.
    RunSettingsCommand(owner, std::time(nullptr));
}

void RunSettingsCommand(QWidget* owner, std::time_t now) {
    CSettingsDlg dialog(owner);
    // Changes made in memory since the last save are dropped here, on purpose: the dialog
    // always starts from what is stored.
    LoadSettings();
    VivudivovaSettings& settings = Settings();
    dialog.m_basePath = QString::fromStdString(settings.BasePath);
    dialog.m_cameraPath = QString::fromStdString(settings.CameraPath);
    dialog.m_compressPath = QString::fromStdString(settings.CompressPath);
    dialog.m_rate = QString::fromStdString(settings.Rate);
    dialog.m_interval = settings.DspTime;
    // Known only while the dialog exists: the entry empties itself when the dialog goes.
    App().ActiveSettingsDialog().Set(&dialog);

    if (dialog.DoModal() == QDialog::Accepted) {
        settings.BasePath = dialog.m_basePath.toStdString();
        settings.CameraPath = dialog.m_cameraPath.toStdString();
        settings.Rate = dialog.m_rate.toStdString();
        settings.CompressPath = dialog.m_compressPath.toStdString();
        settings.DspTime = dialog.m_interval;
        SaveSettings();

        const std::string monthFolder = GetThisMonthFolder(settings.BasePath, now);
        std::error_code error;
        // The error_code overload reports failure without throwing; a path that cannot be checked
        // counts as absent, and nothing moves.
        if (std::filesystem::exists(std::filesystem::path(monthFolder), error)) {
            const QString location = QString::fromStdString(monthFolder);
            // Each view is updated only if it currently exists.
            if (CSnapkeepView* view = App().PictureView().Get())
                view->Navigate(location);
            if (CLeftView* tree = App().FolderTree().Get())
                tree->SelectPath(location, false);
        }
    }
    App().ActiveSettingsDialog().Forget(&dialog);
}

}  // namespace snapkeep
