#pragma once

#include <QString>

#include <vector>

class QDialog;
class QWidget;

// Message boxes, modal dialogs and the folder chooser. Every window asks the user through these
// functions, never through QMessageBox / QFileDialog / QDialog::exec directly, so that tests can
// script the answers and read back every text shown (see scripted_dialogs.h).
//
//     if (platform::MessageBox(this, "保存パスが見つかりません…", "通知",
//                              platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) …
//     const int result = platform::RunModalDialog(settingsDialog);  // QDialog::Accepted / Rejected
//     const QString folder = platform::BrowseForFolder(this, "保存パス選択", current);  // empty: cancelled
namespace snapkeep::platform {

// Button sets (the low four bits of the flags).
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
// Icons.
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONHAND = MB_ICONERROR;
inline constexpr unsigned MB_ICONSTOP = MB_ICONERROR;
inline constexpr unsigned MB_ICONEXCLAMATION = MB_ICONWARNING;
inline constexpr unsigned MB_ICONASTERISK = MB_ICONINFORMATION;
// Which button is the default one (the first unless one of these is given).
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows a modal message box with Japanese buttons and returns the answer (IDOK, IDYES …).
// Called from a worker thread, it is shown by the UI thread while the worker waits.
int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags = MB_OK);
// Runs the dialog modally and returns its result (QDialog::Accepted or QDialog::Rejected).
int RunModalDialog(QDialog& dialog);
// Lets the user choose a file-system folder, starting at initial; empty when cancelled
// (from a worker thread too, like MessageBox).
QString BrowseForFolder(QWidget* owner, const QString& title, const QString& initial);

// The answers of the buttons of a message box, left to right.
std::vector<int> MessageBoxAnswers(unsigned flags);
// The answer of the button that Enter presses.
int DefaultMessageBoxAnswer(unsigned flags);
// The Japanese caption of an answer's button ("はい(&Y)", "キャンセル" …).
QString MessageBoxButtonText(int answer);

// The provider behind the functions above: the real dialogs, or a scripted one in tests.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    virtual int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) = 0;
    virtual int RunModal(QDialog& dialog) = 0;
    virtual QString ChooseFolder(QWidget* owner, const QString& title, const QString& initial) = 0;
};

UserDialogs& CurrentUserDialogs();
// Makes dialogs the provider and returns the previous one; nullptr puts the real dialogs back.
UserDialogs* SetUserDialogs(UserDialogs* dialogs);

}  // namespace snapkeep::platform
