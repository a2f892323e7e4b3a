#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

#include "shell/qt_translation.h"
#include "support/qt_path.h"
#include "support/temporary_folder.h"

namespace snapkeep::testing {
namespace {

QString CancelButtonText() {
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    // Without its mnemonic, which some platforms add and others do not.
    return buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&'));
}

QString FolderChooserLabel(const char* name) {
    QFileDialog chooser(nullptr, QStringLiteral("保存パス選択"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setFileMode(QFileDialog::Directory);
    auto* label = chooser.findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QStringLiteral("(no label)");
}

// Whatever the locale the tests run in (CI's is C), Qt's own texts turn Japanese once the
// translation is installed, and go back to English without it.
TEST(QtTranslation, TurnsQtsStandardButtonsAndTheFolderChooserJapanese) {
    ASSERT_EQ(CancelButtonText(), QStringLiteral("Cancel"));
    ASSERT_EQ(FolderChooserLabel("lookInLabel"), QStringLiteral("Look in:"));

    QTranslator* translator = InstallQtJapaneseTranslation();
    ASSERT_NE(translator, nullptr) << "Qt's Japanese translation (qt6-translations-l10n) is not installed";
    EXPECT_EQ(translator->language(), QStringLiteral("ja"));
    EXPECT_EQ(CancelButtonText(), QStringLiteral("キャンセル"));
    const QString lookIn = FolderChooserLabel("lookInLabel");
    const QString directory = FolderChooserLabel("fileNameLabel");

    // Our own translation came with it: the folder chooser's type column is Japanese too.
    TemporaryFolder folder;
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(Q(folder.Path()))), QStringLiteral("フォルダ"));

    for (QTranslator* installed : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    EXPECT_EQ(CancelButtonText(), QStringLiteral("Cancel"));
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(Q(folder.Path()))), QStringLiteral("Folder"));

    EXPECT_EQ(lookIn, QStringLiteral("アドレス:"));
    EXPECT_EQ(directory, QStringLiteral("ディレクトリ:"));
}

// The texts Qt's translation leaves in English, which the folder chooser shows, are ours.
TEST(QtTranslation, OurOwnTranslationHasWhatQtsLacks) {
    QTranslator* own = InstallOwnQtTranslation();
    ASSERT_NE(own, nullptr) << "the program's own translation is not among its resources";
    const struct {
        const char* source;
        const char* comment;
        const char* japanese;
    } cases[] = {{"Drive", nullptr, "ドライブ"},
                 {"File", nullptr, "ファイル"},
                 {"Folder", "All other platforms", "フォルダ"},
                 {"Shortcut", "All other platforms", "ショートカット"},
                 {"Unknown", nullptr, "不明"}};
    for (const auto& c : cases) {
        EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", c.source, c.comment),
                  QString::fromUtf8(c.japanese))
            << c.source;
    }
    QCoreApplication::removeTranslator(own);
    delete own;
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
              QStringLiteral("Folder"));
}

}  // namespace
}  // namespace snapkeep::testing
