/*
 * Provides a UserDialogs implementation for tests. Each call takes the oldest queued answer of its
 * kind; when the queue is empty it falls back to the default button, a cancelled chooser or a
 * rejected dialog, and it appends a record of what was asked and answered. Construction installs
 * the instance as the current provider and keeps the previous one, which the destructor restores,
 * so nested instances must be destroyed in reverse order of creation.
 */
#include "platform/scripted_dialogs.h"

#include <QDialog>

namespace snapkeep::platform {

ScriptedDialogs::ScriptedDialogs() : m_previous(SetUserDialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    SetUserDialogs(m_previous);
}

void ScriptedDialogs::AnswerMessageBox(int answer) {
    m_messageBoxAnswers.push_back(answer);
}

void ScriptedDialogs::AnswerFolderChooser(const QString& folder) {
    m_folderAnswers.push_back(folder);
}

void ScriptedDialogs::DriveModalDialog(std::function<int(QDialog&)> driver) {
    m_dialogDrivers.push_back(std::move(driver));
}

QStringList ScriptedDialogs::MessageTexts() const {
    QStringList texts;
    for (const ShownMessageBox& shown : m_messageBoxes)
        texts << shown.text;
    return texts;
}

std::size_t ScriptedDialogs::UnusedAnswers() const {
    return m_messageBoxAnswers.size() + m_folderAnswers.size() + m_dialogDrivers.size();
}

int ScriptedDialogs::ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
    // With MB_YESNO and the second button as default, an empty queue answers IDNO.
    int answer = DefaultMessageBoxAnswer(flags);
    if (!m_messageBoxAnswers.empty()) {
        answer = m_messageBoxAnswers.front();
        m_messageBoxAnswers.pop_front();
    }
    m_messageBoxes.push_back({owner, text, caption, flags, answer});
    return answer;
}

int ScriptedDialogs::RunModal(QDialog& dialog) {
    int result = QDialog::Rejected;
    if (!m_dialogDrivers.empty()) {
        // The driver is taken off the queue before it runs, so a driver that opens another dialog
        // gets the next driver.
        const std::function<int(QDialog&)> driver = std::move(m_dialogDrivers.front());
        m_dialogDrivers.pop_front();
        // Shown rather than exec'd, so the driver can fill fields synchronously and return a
        // result.
        dialog.show();
        result = driver(dialog);
        dialog.hide();
    }
    // The dialog is recorded even without a driver, with QDialog::Rejected as its result.
    m_modalDialogs.push_back({dialog.windowTitle(), result});
    return result;
}

QString ScriptedDialogs::ChooseFolder(QWidget*, const QString& title, const QString& initial) {
    QString answer;
    if (!m_folderAnswers.empty()) {
        answer = m_folderAnswers.front();
        m_folderAnswers.pop_front();
    }
    m_folderChoosers.push_back({title, initial, answer});
    return answer;
}

}  // namespace snapkeep::platform
