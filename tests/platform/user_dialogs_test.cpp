#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/scripted_dialogs.h"
#include "platform/user_dialogs.h"

namespace snapkeep::platform {
namespace {

TEST(MessageBoxButtons, EachButtonSetHasItsAnswersAndDefault) {
    // Each case pairs a flag set with the answers of its buttons, in order, and the answer of its
    // default button.
    struct Case {
        unsigned flags;
        std::vector<int> answers;
        int defaultAnswer;
    };
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, IDOK},
        {MB_YESNO, {IDYES, IDNO}, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONWARNING, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {IDABORT, IDRETRY, IDIGNORE}, IDRETRY},
        {MB_RETRYCANCEL | MB_ICONERROR, {IDRETRY, IDCANCEL}, IDRETRY},
        // A default button beyond the last one falls back to the first.
        {MB_OK | MB_DEFBUTTON3, {IDOK}, IDOK},
    };
    // The flags are streamed on failure so the broken case can be told apart.
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBoxAnswers(c.flags), c.answers) << c.flags;
        EXPECT_EQ(DefaultMessageBoxAnswer(c.flags), c.defaultAnswer) << c.flags;
    }
    // Labels carry a & mnemonic where the button has an access key; キャンセル has none.
    EXPECT_EQ(MessageBoxButtonText(IDYES), QStringLiteral("はい(&Y)"));
    EXPECT_EQ(MessageBoxButtonText(IDNO), QStringLiteral("いいえ(&N)"));
    EXPECT_EQ(MessageBoxButtonText(IDCANCEL), QStringLiteral("キャンセル"));
}

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryTextShown) {
    // Declaring it installs it as the dialogs that MessageBox uses for this scope.
    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(IDNO);
    dialogs.AnswerMessageBox(IDYES);
    // Queued answers are used first in, first out: IDNO, then IDYES.
    EXPECT_EQ(MessageBox(nullptr, QStringLiteral("保存パスが見つかりません"), QStringLiteral("通知"), MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(nullptr, QStringLiteral("二つ目"), QStringLiteral("通知"), MB_YESNO | MB_ICONQUESTION), IDYES);
    // Nothing queued: the default button answers.
    EXPECT_EQ(MessageBox(nullptr, QStringLiteral("三つ目"), QStringLiteral("すなっぷきーぷ"), MB_OKCANCEL | MB_DEFBUTTON2),
              IDCANCEL);
    // Every text is recorded, including the one answered by the default button.
    EXPECT_EQ(dialogs.MessageTexts(),
              (QStringList{QStringLiteral("保存パスが見つかりません"), QStringLiteral("二つ目"), QStringLiteral("三つ目")}));
    ASSERT_EQ(dialogs.MessageBoxes().size(), 3u);
    EXPECT_EQ(dialogs.MessageBoxes()[1].caption, QStringLiteral("通知"));
    EXPECT_EQ(dialogs.MessageBoxes()[1].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(dialogs.MessageBoxes()[2].caption, QStringLiteral("すなっぷきーぷ"));
    // Both queued answers were consumed.
    EXPECT_EQ(dialogs.UnusedAnswers(), 0u);
}

TEST(ScriptedDialogs, FolderChooserAnswersAndCancels) {
    ScriptedDialogs dialogs;
    dialogs.AnswerFolderChooser(QStringLiteral("/home/me/写真"));
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("保存パス選択"), QStringLiteral("/start")), QStringLiteral("/home/me/写真"));
    // The queued folder answered the first chooser; this one has nothing queued and comes back
    // empty, as a cancel would.
    EXPECT_TRUE(BrowseForFolder(nullptr, QStringLiteral("二回目"), QString()).isEmpty());
    ASSERT_EQ(dialogs.FolderChoosers().size(), 2u);
    EXPECT_EQ(dialogs.FolderChoosers()[0].title, QStringLiteral("保存パス選択"));
    EXPECT_EQ(dialogs.FolderChoosers()[0].initial, QStringLiteral("/start"));
    // The record keeps each chooser's answer, here the empty one.
    EXPECT_TRUE(dialogs.FolderChoosers()[1].answer.isEmpty());
}

TEST(ScriptedDialogs, ModalDialogIsDrivenByTheTestOrRejected) {
    ScriptedDialogs dialogs;
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("環境設定"));
    auto* edit = new QLineEdit(&dialog);
    // The driver runs while the dialog is shown, may work its widgets, and its return value
    // becomes the dialog's result.
    dialogs.DriveModalDialog([edit](QDialog& shown) {
        EXPECT_TRUE(shown.isVisible());
        edit->setText(QStringLiteral("3"));
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(RunModalDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    // The dialog is hidden again once the driver returns.
    EXPECT_FALSE(dialog.isVisible());
    // No driver left: rejected without running.
    EXPECT_EQ(RunModalDialog(dialog), QDialog::Rejected);
    // Both runs are recorded, the second with its Rejected result.
    ASSERT_EQ(dialogs.ModalDialogs().size(), 2u);
    EXPECT_EQ(dialogs.ModalDialogs()[0].title, QStringLiteral("環境設定"));
    EXPECT_EQ(dialogs.ModalDialogs()[1].result, QDialog::Rejected);
}

TEST(ScriptedDialogs, NestedScriptsRestoreTheOuterOne) {
    ScriptedDialogs outer;
    {
        ScriptedDialogs inner;
        inner.AnswerMessageBox(IDNO);
        EXPECT_EQ(MessageBox(nullptr, QStringLiteral("内側"), QString(), MB_YESNO), IDNO);
        // The innermost live script is the current one.
        EXPECT_EQ(&CurrentUserDialogs(), &inner);
    }
    // Destroying the inner script put the outer one back, and the outer record holds only what it
    // saw itself.
    EXPECT_EQ(&CurrentUserDialogs(), &outer);
    MessageBox(nullptr, QStringLiteral("外側"), QString(), MB_OK);
    EXPECT_EQ(outer.MessageTexts(), QStringList{QStringLiteral("外側")});
}

TEST(ScriptedDialogs, AWorkersQuestionIsAskedOnTheUiThread) {
    struct ThreadRecorder : ScriptedDialogs {
        // Records which thread each message box is shown on, then answers from the queue as usual.
        int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) override {
            threads.push_back(QThread::currentThread());
            return ScriptedDialogs::ShowMessageBox(owner, text, caption, flags);
        }
        std::vector<QThread*> threads;
    } dialogs;
    dialogs.AnswerMessageBox(IDNO);
    dialogs.AnswerFolderChooser(QStringLiteral("/chosen"));
    std::atomic<bool> done = false;
    int answer = 0;
    QString folder;
    std::thread worker([&] {
        answer = MessageBox(nullptr, QStringLiteral("転送を中止しますか？"), QStringLiteral("通知"), MB_YESNO);
        folder = BrowseForFolder(nullptr, QStringLiteral("保存パス選択"), QString());
        done = true;
    });
    // The worker's calls are handled on this thread, so it keeps processing events in 10 ms slices
    // until the worker reports done, and only then joins.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(folder, QStringLiteral("/chosen"));
    // Only the message box is recorded, and it ran on the application's thread rather than the
    // worker's.
    EXPECT_EQ(dialogs.threads, std::vector<QThread*>{QCoreApplication::instance()->thread()});
}

// The real message box: press a button of the box while it runs modally.
int AnswerRealBox(unsigned flags, const QString& buttonText, QStringList& shownButtons, QString& shownTitle) {
    // A zero-delay timer fires once the box's modal loop is running, when the box is the active
    // modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        shownTitle = box->windowTitle();
        // All labels are collected before any click, since a click ends the box.
        for (QAbstractButton* button : box->buttons())
            shownButtons << button->text();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == buttonText)
                button->click();
        }
    });
    // Blocks until a button is clicked, so the references the timer captured stay valid while it
    // runs.
    return MessageBox(nullptr, QStringLiteral("本文"), QStringLiteral("通知"), flags);
}

TEST(DesktopMessageBox, ShowsJapaneseButtonsAndReturnsThePressedOne) {
    // Setting null returns the previous script; null means none was installed and the real box is
    // used.
    ASSERT_EQ(SetUserDialogs(nullptr), nullptr);  // the real dialogs are in place
    QStringList buttons;
    QString title;
    EXPECT_EQ(AnswerRealBox(MB_YESNO | MB_ICONQUESTION, QStringLiteral("いいえ(&N)"), buttons, title), IDNO);
    EXPECT_TRUE(buttons.contains(QStringLiteral("はい(&Y)")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("いいえ(&N)")));
    // YES/NO shows exactly two buttons.
    EXPECT_EQ(buttons.size(), 2);
    EXPECT_EQ(title, QStringLiteral("通知"));
    // Cleared because each call appends to the same list; the later calls check only the answer.
    buttons.clear();
    EXPECT_EQ(AnswerRealBox(MB_OKCANCEL, QStringLiteral("キャンセル"), buttons, title), IDCANCEL);
    EXPECT_EQ(AnswerRealBox(MB_YESNOCANCEL, QStringLiteral("はい(&Y)"), buttons, title), IDYES);
}

// Shows the real box with the text and reads, while it is up, how wide its text and the box are.
struct ShownWidths {
    int text = 0;
    int box = 0;
    QFont font;
};

ShownWidths ShowAndMeasure(const QString& text) {
    ShownWidths shown;
    // Reads the label's width and font while the box is up, then presses the first button to end
    // the modal loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        // qt_msgbox_label is the object name QMessageBox gives its text label; if none is found,
        // text stays 0.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); label != nullptr) {
            shown.text = label->width();
            shown.font = label->font();
        }
        shown.box = box->width();
        box->buttons().front()->click();
    });
    MessageBox(nullptr, text, QStringLiteral("通知"), MB_YESNO);
    return shown;
}

int UnwrappedWidth(const QString& text, const QFont& font) {
    // A label without word wrap is as wide as its longest line, so its minimum size hint gives the
    // width the text needs unbroken.
    QLabel probe(text);
    probe.setFont(font);
    return probe.minimumSizeHint().width();
}

TEST(DesktopMessageBox, LinesBreakOnlyWhereTheTextBreaksThem) {
    ASSERT_EQ(SetUserDialogs(nullptr), nullptr);
    // A first line wider than the 500 pixels at which Qt would wrap it, narrower than the screen.
    const QString text = QStringLiteral(
        "/home/someone/Pictures/Snapkeep/写真/保存先がディフォルトですが、このまま作成しますか？\n"
        "「はい」を選択すると自動的にフォルダが作成されます。\n"
        "「いいえ」を選択するとフォルダ選択に進みます。");
    const ShownWidths shown = ShowAndMeasure(text);
    // Measured in the box's own font so the two widths compare.
    const int unwrapped = UnwrappedWidth(text, shown.font);
    // These preconditions keep the test meaningful: the first line must need more than 500 pixels
    // yet fit on the screen with 100 to spare.
    ASSERT_GT(unwrapped, 500);
    ASSERT_LT(unwrapped, QApplication::primaryScreen()->availableGeometry().width() - 100);
    // A label at least that wide means no line was broken beyond the text's own newlines.
    EXPECT_GE(shown.text, unwrapped);
}

TEST(DesktopMessageBox, ALineWiderThanTheScreenStillFitsOnIt) {
    ASSERT_EQ(SetUserDialogs(nullptr), nullptr);
    // A first line of 200 copies of one character is meant to be wider than the screen; the box
    // must still stay within the available width.
    const ShownWidths shown = ShowAndMeasure(QString(200, QChar(0x5199)) + QStringLiteral("\n短い行"));
    EXPECT_GT(shown.text, 0);
    EXPECT_LE(shown.box, QApplication::primaryScreen()->availableGeometry().width());
}

}  // namespace
}  // namespace snapkeep::platform
