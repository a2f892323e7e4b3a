#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

#include "platform/user_dialogs.h"

// Dialogs for tests: nothing is shown; answers come from queues filled by the test, and every
// message box, folder chooser and modal dialog is recorded. While an instance exists it is the
// provider of MessageBox / RunModalDialog / BrowseForFolder; its destructor puts back the previous one.
//
//     platform::ScriptedDialogs dialogs;
//     dialogs.AnswerMessageBox(platform::IDYES);
//     dialogs.AnswerFolderChooser("/tmp/photos");
//     dialogs.DriveModalDialog([](QDialog& dialog) { …fill fields…; return int(QDialog::Accepted); });
//     …run the code under test…
//     EXPECT_EQ(dialogs.MessageTexts(), (QStringList{"…"}));
//
// With no answer queued, a message box gets its default button, a folder chooser is cancelled and
// a modal dialog is rejected without running.
namespace snapkeep::platform {

struct ShownMessageBox {
    QPointer<QWidget> owner;
    QString text;
    QString caption;
    unsigned flags = 0;
    int answer = 0;
};

struct ShownFolderChooser {
    QString title;
    QString initial;
    QString answer;
};

struct ShownModalDialog {
    QString title;
    int result = 0;
};

class ScriptedDialogs : public UserDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void AnswerMessageBox(int answer);
    // An empty folder answers as a cancelled chooser.
    void AnswerFolderChooser(const QString& folder);
    // The driver gets the dialog, shown but not modal, and returns the dialog's result.
    void DriveModalDialog(std::function<int(QDialog&)> driver);

    const std::vector<ShownMessageBox>& MessageBoxes() const { return m_messageBoxes; }
    QStringList MessageTexts() const;
    const std::vector<ShownFolderChooser>& FolderChoosers() const { return m_folderChoosers; }
    const std::vector<ShownModalDialog>& ModalDialogs() const { return m_modalDialogs; }
    // Answers and drivers queued but not used yet.
    std::size_t UnusedAnswers() const;

    int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) override;
    int RunModal(QDialog& dialog) override;
    QString ChooseFolder(QWidget* owner, const QString& title, const QString& initial) override;

private:
    UserDialogs* m_previous = nullptr;
    std::deque<int> m_messageBoxAnswers;
    std::deque<QString> m_folderAnswers;
    std::deque<std::function<int(QDialog&)>> m_dialogDrivers;
    std::vector<ShownMessageBox> m_messageBoxes;
    std::vector<ShownFolderChooser> m_folderChoosers;
    std::vector<ShownModalDialog> m_modalDialogs;
};

}  // namespace snapkeep::platform
