#pragma once

class QTranslator;

namespace snapkeep {

// Makes Qt's own dialogs and buttons (the folder chooser, the standard buttons, the line edits'
// context menus) speak Japanese whatever the system's locale, as the rest of the program does.
// Call it once the application object exists and before any window is made. Returns the
// installed translator, owned by the application, or nullptr when Qt's Japanese translation is
// not installed (Debian's qt6-translations-l10n); Qt's texts then stay English.
QTranslator* InstallQtJapaneseTranslation();

}  // namespace snapkeep
