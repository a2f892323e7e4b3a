/*
 * Installs translators for Qt's own texts: Qt's Japanese catalogue from Qt's translations folder,
 * then the program's catalogue from the resources on top of it. Each translator has the
 * application object as parent, which deletes it later; one that fails to load or install is
 * deleted at once.
 */
#include "shell/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace snapkeep {

QTranslator* InstallQtJapaneseTranslation() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return nullptr;
    auto* translator = new QTranslator(application);
    // The locale is given, not taken from the system: the program is Japanese on every machine.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // The locale, prefix "qtbase" and separator "_" make load try names such as qtbase_ja_JP.qm
    // and then qtbase_ja.qm.
    if (!translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        translator = nullptr;
    }
    // Installed last, so looked up first.
    InstallOwnQtTranslation();
    return translator;
}

QTranslator* InstallOwnQtTranslation() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return nullptr;
    auto* translator = new QTranslator(application);
    if (!translator->load(QStringLiteral(":/translations/qt_ja.qm")) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace snapkeep
