#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("snapkeep"));
    QApplication::setOrganizationName(QStringLiteral("Vivudivova"));

    QMainWindow mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("すなっぷきーぷ　2.0"));
    mainWindow.resize(950, 620);
    mainWindow.show();
    return application.exec();
}
