#include <QApplication>
#include <QIcon>

#include "app/snapkeep_app.h"
#include "core/files/open_file_limit.h"
#include "shell/main_frame.h"
#include "shell/qt_translation.h"
#include "shell/resources.h"
#include "shell/start_path.h"
#include "shell/startup_timing.h"
#include "shell/termination_signals.h"

int main(int argc, char* argv[]) {
    snapkeep::StartStartupClock();
    // A large import holds many photos open while they wait for their flush.
    snapkeep::files::RaiseOpenFileLimit();
    QApplication application(argc, argv);
    snapkeep::InstallQtJapaneseTranslation();
    // The profile lives under these names (~/.config/Vivudivova/snapkeep.ini).
    QApplication::setOrganizationName(QStringLiteral("Vivudivova"));
    QApplication::setApplicationName(QStringLiteral("snapkeep"));
    snapkeep::InitializeResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/snapkeep.svg")));

    // A signal closes every window, which ends the event loop like the exit command does. One
    // that comes while start-up still asks its questions ends the program right after start-up.
    bool terminationRequested = false;
    snapkeep::InstallTerminationHandler(&application, [&terminationRequested] {
        terminationRequested = true;
        QApplication::closeAllWindows();
    });

    snapkeep::CSnapkeepApp app;
    if (!app.InitInstance())
        return 1;
    snapkeep::SelectStartPath(snapkeep::StartPathFromArguments(QApplication::arguments()));
    const int status = terminationRequested ? 0 : QApplication::exec();
    app.ExitInstance();
    return status;
}
