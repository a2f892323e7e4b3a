#include "app/save_folder_check.h"

#include <QString>

#include <filesystem>
#include <system_error>

#include "app/snapkeep_app.h"
#include "app/app_settings.h"
#include "core/photos/dated_tree.h"
#include "platform/folder_path.h"
#include "platform/profile_store_qsettings.h"
#include "platform/user_dialogs.h"

namespace snapkeep {
namespace {

bool StatusReadable(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::status(std::filesystem::path(path), error));
}

}  // namespace

void CheckSaveFolder(QWidget* owner) {
    CheckSaveFolder(owner, std::time(nullptr));
}

void CheckSaveFolder(QWidget* owner, std::time_t now) {
    VivudivovaSettings& settings = Settings();
    if (StatusReadable(settings.BasePath))
        return;

    const QString caption = QStringLiteral("通知");
    if (platform::MessageBox(owner, QStringLiteral("保存パスが見つかりません、新しく作成してよろしいですか？"), caption,
                             platform::MB_YESNO) != platform::IDYES)
        return;

    const QString createAsIs =
        QString::fromStdString(settings.BasePath) +
        QStringLiteral("がディフォルトですが、このまま作成しますか？\n"
                       "「はい」を選択すると自動的にフォルダが作成されます。\n"
                       "「いいえ」を選択するとフォルダ選択に進みます。");
    if (platform::MessageBox(owner, createAsIs, caption, platform::MB_YESNO) != platform::IDYES) {
        const QString chosen = platform::BrowseForFolder(
            owner, QStringLiteral("保存パスを選択してください。今まで写真を保存していたフォルダ等を指定すると便利です。"),
            QString::fromStdString(settings.BasePath));
        if (!chosen.isEmpty()) {
            settings.BasePath = chosen.toStdString();
            SaveSettings();
        }
        return;
    }

    if (settings.BasePath.empty()) {
        settings.BasePath = UserDefaultSettings().BasePath;
        SaveSettings();
    }
    // Failure stays silent: the missing folder is noticed again at the next start.
    if (platform::MakeSureDirectoryPathExists(GetThisMonthFolder(settings.BasePath, now) + "/"))
        platform::MessageBox(owner, QStringLiteral("写真の保存パスは作成されました"),
                             QString::fromUtf8(kApplicationTitle), platform::MB_OK);
}

}  // namespace snapkeep
