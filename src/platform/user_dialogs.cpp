#include "platform/user_dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QThread>

#include <algorithm>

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

// The widest message box Qt lays out on a screen of the given width; a line wider than the box
// wraps however the box was asked to size itself.
int WidestMessageBox(int screenWidth) {
    return screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
}

// Qt wraps every line of a message box that is wider than half the screen (at most 500 pixels),
// which breaks a Japanese sentence anywhere ("このまま作成し / ますか？"). A minimum width on the
// text keeps each line of the text whole, so lines break only where the text breaks them, unless
// a line is wider than any box the screen can hold.
void KeepTheTextsOwnLines(QMessageBox& box, QWidget* owner) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return;
    // The label measures its own lines, unwrapped, in the font and text layout it will use.
    box.ensurePolished();
    const bool wraps = label->wordWrap();
    label->setWordWrap(false);
    const int widest = label->minimumSizeHint().width();
    label->setWordWrap(wraps);

    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // What the box needs beside the text: its margins, the icon and the gap after it.
    int beside = 0;
    if (const QLayout* layout = box.layout()) {
        const QMargins margins = layout->contentsMargins();
        const int spacing = std::max(layout->spacing(), box.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
        beside = margins.left() + margins.right() + 2 * std::max(spacing, 0);
    }
    if (const auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")); icon != nullptr)
        beside += icon->sizeHint().width();
    const int room = WidestMessageBox(screen->availableGeometry().width()) - beside;
    label->setMinimumWidth(std::min(widest, room));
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
        KeepTheTextsOwnLines(box, owner);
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
