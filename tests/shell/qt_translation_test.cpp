#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

#include "shell/qt_translation.h"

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

    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_EQ(CancelButtonText(), QStringLiteral("Cancel"));

    EXPECT_EQ(lookIn, QStringLiteral("アドレス:"));
    EXPECT_EQ(directory, QStringLiteral("ディレクトリ:"));
}

}  // namespace
}  // namespace snapkeep::testing
