#include "platform/user_dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace snapkeep::platform {
namespace {

QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::ButtonRole RoleOf(int answer) {
    switch (answer) {
    case IDOK:
    case IDYES:
        return QMessageBox::AcceptRole;
    case IDNO:
        return QMessageBox::NoRole;
    case IDCANCEL:
    case IDABORT:
        return QMessageBox::RejectRole;
    default:
        return QMessageBox::ActionRole;
    }
}

// The real dialogs of the desktop.
class DesktopDialogs : public UserDialogs {
public:
    int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) override {
        QMessageBox box(IconOf(flags), caption, text, QMessageBox::NoButton, owner);
        const std::vector<int> answers = MessageBoxAnswers(flags);
        const int defaultAnswer = DefaultMessageBoxAnswer(flags);
        std::vector<std::pair<QAbstractButton*, int>> buttons;
        for (int answer : answers) {
            QPushButton* button = box.addButton(MessageBoxButtonText(answer), RoleOf(answer));
            buttons.emplace_back(button, answer);
            if (answer == defaultAnswer)
                box.setDefaultButton(button);
            // Escape and the close box mean Cancel where there is one, and OK in a box of OK alone.
            if (answer == IDCANCEL || answers.size() == 1)
                box.setEscapeButton(button);
        }
        box.exec();
        for (const auto& [button, answer] : buttons) {
            if (box.clickedButton() == button)
                return answer;
        }
        // Closed without a button: Cancel where there is one, otherwise the last (No) button.
        for (int answer : answers) {
            if (answer == IDCANCEL)
                return answer;
        }
        return answers.back();
    }

    int RunModal(QDialog& dialog) override { return dialog.exec(); }

    QString ChooseFolder(QWidget* owner, const QString& title, const QString& initial) override {
        return QFileDialog::getExistingDirectory(owner, title, initial, QFileDialog::ShowDirsOnly);
    }
};

DesktopDialogs& Desktop() {
    static DesktopDialogs dialogs;
    return dialogs;
}

UserDialogs* current = nullptr;

}  // namespace

std::vector<int> MessageBoxAnswers(unsigned flags) {
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int DefaultMessageBoxAnswer(unsigned flags) {
    const std::vector<int> answers = MessageBoxAnswers(flags);
    const std::size_t index = (flags & 0xF00) >> 8;
    return index < answers.size() ? answers[index] : answers.front();
}

QString MessageBoxButtonText(int answer) {
    switch (answer) {
    case IDOK:
        return QStringLiteral("OK");
    case IDCANCEL:
        return QStringLiteral("キャンセル");
    case IDABORT:
        return QStringLiteral("中止(&A)");
    case IDRETRY:
        return QStringLiteral("再試行(&R)");
    case IDIGNORE:
        return QStringLiteral("無視(&I)");
    case IDYES:
        return QStringLiteral("はい(&Y)");
    case IDNO:
        return QStringLiteral("いいえ(&N)");
    default:
        return QString();
    }
}

UserDialogs& CurrentUserDialogs() {
    return current != nullptr ? *current : Desktop();
}

UserDialogs* SetUserDialogs(UserDialogs* dialogs) {
    UserDialogs* previous = current;
    current = dialogs;
    return previous;
}

namespace {

// Windows exist only on the UI thread: a worker's question is asked there while the worker waits.
template <typename Ask>
auto OnUiThread(Ask ask) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() == application->thread())
        return ask();
    decltype(ask()) answer{};
    QMetaObject::invokeMethod(application, [&answer, &ask] { answer = ask(); }, Qt::BlockingQueuedConnection);
    return answer;
}

}  // namespace

int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
    return OnUiThread([&] { return CurrentUserDialogs().ShowMessageBox(owner, text, caption, flags); });
}

int RunModalDialog(QDialog& dialog) {
    return CurrentUserDialogs().RunModal(dialog);
}

QString BrowseForFolder(QWidget* owner, const QString& title, const QString& initial) {
    return OnUiThread([&] { return CurrentUserDialogs().ChooseFolder(owner, title, initial); });
}

}  // namespace snapkeep::platform
