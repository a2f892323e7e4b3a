#pragma once

class QTranslator;

namespace snapkeep {

// Makes Qt's own dialogs and buttons (the folder chooser, the standard buttons, the line edits'
// context menus) speak Japanese whatever the system's locale, as the rest of the program does.
// Call it once the application object exists and before any window is made. Installs Qt's
// Japanese translation (Debian's qt6-translations-l10n) and over it our own, which the program
// carries for the few texts Qt's leaves in English. Returns Qt's translator, owned by the
// application, or nullptr when Qt's Japanese translation is not installed; Qt's texts then stay
// English, but for those ours has.
QTranslator* InstallQtJapaneseTranslation();

// Installs our own translation of Qt's texts alone (it is looked up before any installed
// earlier). Returns it, owned by the application; nullptr without an application.
QTranslator* InstallOwnQtTranslation();

}  // namespace snapkeep
