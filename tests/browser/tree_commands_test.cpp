/*
 * Drives the folder tree's file commands through keys, mouse clicks, the context menu and command
 * ids, then checks both the files under m_volume and the tree's selection. Dialogs and message
 * boxes go through m_dialogs, whose queued handlers and answers play the user's part and whose
 * records the tests count afterwards. Files whose names have a period are renamed through
 * CRenameDlg, which keeps the extension, while names without one are edited in the tree's own
 * label editor. Deleting asks first and, with Shift held, skips the trash. The last tests check
 * the key table, the menu's enabled states and the rename dialog alone.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "app/app_settings.h"
#include "app/command_ids.h"
#include "browser/rename_dlg.h"
#include "browser/rename_dlg_controls.h"
#include "browser/tree_keys.h"
#include "platform/control_name.h"
#include "platform/user_dialogs.h"
#include "support/qt_warnings.h"
#include "support/trash_home.h"
#include "tree_fixture.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;
using platform::IDNO;
using platform::IDYES;

// Lets later tests see no key held: a key event's modifiers stay the application's idea of the
// keyboard until the next one.
void ReleaseModifiers(QWidget* widget) {
    // A release carrying no modifiers resets the whole recorded state, so Alt and keypad flags
    // left by earlier clicks are cleared along with Shift.
    QTest::keyRelease(widget, Qt::Key_Shift, Qt::NoModifier);
}

// Fills the rename dialog's box with base and accepts it, after checking what it showed.
std::function<int(QDialog&)> TypeBaseName(const QString& base, const QString& shownBase) {
    // Both strings are captured by value because the handler runs later, when the dialog opens,
    // after the caller's temporaries are gone.
    return [base, shownBase](QDialog& dialog) {
        // A reference dynamic_cast throws std::bad_cast if some other dialog opened, failing the
        // test instead of reading the wrong controls.
        auto& rename = dynamic_cast<CRenameDlg&>(dialog);
        EXPECT_EQ(rename.windowTitle(), QStringLiteral("ファイル名の変更"));
        // Both the label and the edit start with the name less its extension, e.g. DSC08246 for
        // DSC08246.JPG.
        EXPECT_EQ(rename.OldBaseLabel()->text(), shownBase);
        EXPECT_EQ(rename.NewBaseEdit()->text(), shownBase);
        rename.NewBaseEdit()->setText(base);
        rename.accept();
        // Hands back Accepted as the result of the modal run, as if OK had been pressed.
        return rename.result();
    };
}

class TreeCommandsTest : public TreeTest {
protected:
    // TearDown runs even after a failed ASSERT ends the test body early, so the modifier state is
    // always reset for the next test.
    void TearDown() override { ReleaseModifiers(m_tree.get()); }
};

TEST_F(TreeCommandsTest, RenameKeepsTheExtensionAndMovesTheFile) {
    Write("DCIM/DSC08246.JPG", "photo");
    ASSERT_NE(m_tree->SelectPath(P("DCIM/DSC08246.JPG"), false), nullptr);
    // Queued before the key, since the dialog opens modally from inside the F2 handling.
    m_dialogs.DriveModalDialog(TypeBaseName("IMG", "DSC08246"));

    // Typing IMG over DSC08246 keeps .JPG, so the file becomes IMG.JPG in the same folder.
    QTest::keyClick(m_tree.get(), Qt::Key_F2);

    EXPECT_EQ(m_dialogs.ModalDialogs().size(), 1u);
    EXPECT_FALSE(fs::exists(m_volume / "DCIM/DSC08246.JPG"));
    EXPECT_EQ(ReadWholeFile(m_volume / "DCIM/IMG.JPG"), "photo");
    EXPECT_EQ(m_tree->GetSelectedPath(), P("DCIM/IMG.JPG"));
    // Both the tree and the application follow the file to its new path.
    EXPECT_EQ(App().SelectedPath(), P("DCIM/IMG.JPG"));
    EXPECT_FALSE(m_tree->IsEditingLabel());  // no editor left open
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
}

TEST_F(TreeCommandsTest, RenameToTheSameNameOrCancelledChangesNothingAndAsksNothing) {
    Write("a.jpg", "a");
    ASSERT_NE(m_tree->SelectPath(P("a.jpg"), false), nullptr);
    // Held to the end of the test so its scope covers both renames.
    const FailOnQtWarnings quiet;
    // Typing back the same base a leaves a.jpg as it is.
    m_dialogs.DriveModalDialog(TypeBaseName("a", "a"));
    m_tree->OnCommand(commands::ItemRename);
    m_dialogs.DriveModalDialog([](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    m_tree->OnCommand(commands::ItemRename);

    // Both dialogs opened, yet neither led to a message box or a change on disk.
    EXPECT_EQ(m_dialogs.ModalDialogs().size(), 2u);
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
    EXPECT_EQ(ReadWholeFile(m_volume / "a.jpg"), "a");
    EXPECT_EQ(m_tree->GetSelectedPath(), P("a.jpg"));
}

TEST_F(TreeCommandsTest, ASlowSecondClickRenamesThroughTheDialogQuietly) {
    Write("a.jpg", "a");
    Write("album/b.jpg");
    m_tree->show();
    CLeftView::Item* file = m_tree->SelectPath(P("a.jpg"), false);
    ASSERT_NE(file, nullptr);
    // Taken once, so both clicks land on the same row.
    const QPoint point = m_tree->visualItemRect(file).center();
    const FailOnQtWarnings quiet;

    // Cancelled, as accepted, the edit leaves nothing on the terminal and no editor open.
    m_dialogs.DriveModalDialog([](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    // A click on the already selected row starts the rename only after a delay, so the test waits
    // for the dialog count rather than checking at once.
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {}, point);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_dialogs.ModalDialogs().size() == 1; }));
    EXPECT_FALSE(m_tree->IsEditingLabel());
    EXPECT_TRUE(fs::exists(m_volume / "a.jpg"));

    // Typing c over a renames a.jpg to c.jpg.
    m_dialogs.DriveModalDialog(TypeBaseName("c", "a"));
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {}, point);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_dialogs.ModalDialogs().size() == 2; }));
    EXPECT_EQ(ReadWholeFile(m_volume / "c.jpg"), "a");
    EXPECT_EQ(m_tree->GetSelectedPath(), P("c.jpg"));

    // A folder's name has no period: its label is edited in place.
    CLeftView::Item* folder = m_tree->SelectPath(P("album"), false);
    ASSERT_NE(folder, nullptr);
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {}, m_tree->visualItemRect(folder).center());
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_tree->IsEditingLabel(); }));
    // Still two: clicking the folder opened no dialog.
    EXPECT_EQ(m_dialogs.ModalDialogs().size(), 2u);
    auto* editor = m_tree->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Escape leaves the edit with the folder's name unchanged.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(m_tree->IsEditingLabel());
    EXPECT_TRUE(fs::is_directory(m_volume / "album"));
}

TEST_F(TreeCommandsTest, ADoubleClickOnTheSelectedLabelStartsNoRename) {
    Write("a.jpg");
    m_tree->show();
    CLeftView::Item* file = m_tree->SelectPath(P("a.jpg"), false);
    ASSERT_NE(file, nullptr);
    const QPoint point = m_tree->visualItemRect(file).center();
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {}, point);
    // The double click must cancel the rename the first click started.
    QTest::mouseDClick(m_tree->viewport(), Qt::LeftButton, {}, point);
    // Waiting past the double-click interval gives any delayed rename time to fire; none does.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_TRUE(m_dialogs.ModalDialogs().empty());
    // The double click opens the file instead.
    EXPECT_EQ(m_opened, QStringList{P("a.jpg")});
}

TEST_F(TreeCommandsTest, RenameOntoAnExistingNameIsRefusedAndTheLabelStays) {
    Write("a.jpg", "a");
    Write("b.jpg", "b");
    ASSERT_NE(m_tree->SelectPath(P("a.jpg"), false), nullptr);
    // Typing b over a would give b.jpg, which already exists.
    m_dialogs.DriveModalDialog(TypeBaseName("b", "a"));
    m_tree->OnCommand(commands::ItemRename);

    EXPECT_EQ(ReadWholeFile(m_volume / "a.jpg"), "a");
    EXPECT_EQ(ReadWholeFile(m_volume / "b.jpg"), "b");
    // The selection stays on a.jpg, since nothing moved.
    EXPECT_EQ(m_tree->GetSelectedPath(), P("a.jpg"));
    EXPECT_EQ(m_dialogs.MessageBoxes().size(), 1u);  // the file operation's own report
}

TEST_F(TreeCommandsTest, ANameWithoutPeriodIsEditedInPlace) {
    Write("album/x.jpg");
    ASSERT_NE(m_tree->SelectPath(P("album"), false), nullptr);
    m_tree->show();
    // album has no period, so F2 opens the in-place editor and no dialog.
    QTest::keyClick(m_tree.get(), Qt::Key_F2);
    EXPECT_TRUE(m_dialogs.ModalDialogs().empty());
    ASSERT_TRUE(m_tree->IsEditingLabel());
    auto* editor = m_tree->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "album");

    // Escape ends the edit with nothing changed.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(fs::exists(m_volume / "album"));
    EXPECT_FALSE(m_tree->IsEditingLabel());
    // Without this the closed editor would still be a child, and the findChild below could return
    // it instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor goes

    QTest::keyClick(m_tree.get(), Qt::Key_F2);
    editor = m_tree->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // A non-ASCII name; the rename moves the folder with its contents.
    editor->setText("旅行");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits from the event loop
    EXPECT_FALSE(fs::exists(m_volume / "album"));
    EXPECT_TRUE(fs::exists(m_volume / "旅行/x.jpg"));
    EXPECT_EQ(m_tree->GetSelectedPath(), P("旅行"));
    EXPECT_TRUE(m_opened.isEmpty());  // the Return went to the editor, not to the tree
}

TEST_F(TreeCommandsTest, AVolumeCannotBeRenamedOrDeleted) {
    ASSERT_NE(m_tree->SelectPath(Q(m_volume), false), nullptr);
    // With the volume selected, rename and delete are off while properties stays on.
    EXPECT_FALSE(m_tree->Handlers().IsEnabled(commands::ItemRename));
    EXPECT_FALSE(m_tree->Handlers().IsEnabled(commands::ItemDelete));
    EXPECT_TRUE(m_tree->Handlers().IsEnabled(commands::ItemProperties));
    // The keys and a direct DeleteItemFile call are tried as well; none may open a dialog or touch
    // the volume.
    QTest::keyClick(m_tree.get(), Qt::Key_F2);
    QTest::keyClick(m_tree.get(), Qt::Key_Delete);
    m_tree->DeleteItemFile();
    EXPECT_TRUE(m_dialogs.ModalDialogs().empty());
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
    EXPECT_FALSE(m_tree->IsEditingLabel());
    EXPECT_TRUE(fs::exists(m_volume));
}

TEST_F(TreeCommandsTest, DeleteGoesToTheTrashAndWithShiftForGood) {
    // Trashed files are looked for under the test's own data folder for as long as trash lives.
    const ScopedTrashHome trash(m_folder.Path() / "data");
    Write("keep.jpg", "keep");
    Write("trash.jpg", "trash");
    Write("gone.jpg", "gone");

    // Answered no: nothing happens.
    ASSERT_NE(m_tree->SelectPath(P("keep.jpg"), false), nullptr);
    // The confirmation is answered no before the command asks.
    m_dialogs.AnswerMessageBox(IDNO);
    m_tree->OnCommand(commands::ItemDelete);
    EXPECT_TRUE(fs::exists(m_volume / "keep.jpg"));
    EXPECT_EQ(m_tree->GetSelectedPath(), P("keep.jpg"));

    ASSERT_NE(m_tree->SelectPath(P("trash.jpg"), false), nullptr);
    m_dialogs.AnswerMessageBox(IDYES);
    m_tree->OnCommand(commands::ItemDelete);
    EXPECT_FALSE(fs::exists(m_volume / "trash.jpg"));
    // The file's content is found in the trash rather than lost.
    EXPECT_EQ(ReadWholeFile(trash.Trashed("trash.jpg")), "trash");
    // The tree drops the row of the trashed file.
    EXPECT_EQ(m_tree->FindChildByLabel(Volume(), "trash.jpg"), nullptr);

    // The Delete key with Shift held: deleted for good, then the tree is listed again.
    ASSERT_NE(m_tree->SelectPath(P("gone.jpg"), false), nullptr);
    m_dialogs.AnswerMessageBox(IDYES);
    // The Delete key itself rather than a command id, with Shift held.
    QTest::keyClick(m_tree.get(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_FALSE(fs::exists(m_volume / "gone.jpg"));
    EXPECT_FALSE(fs::exists(trash.Trashed("gone.jpg")));
    // One box per delete: no, yes to the trash, yes for good.
    ASSERT_EQ(m_dialogs.MessageBoxes().size(), 3u);
    EXPECT_NE(m_dialogs.MessageBoxes()[1].text, m_dialogs.MessageBoxes()[2].text);  // trash asks otherwise
    // Only keep.jpg is left under the volume after the listing.
    EXPECT_EQ(Labels(m_tree->topLevelItem(0)), QStringList{"keep.jpg"});
}

TEST_F(TreeCommandsTest, KeyTable) {
    // Each row is a key, its modifiers and the action expected; the None rows are keys mapped to
    // no action, such as F10 without Shift.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        TreeKeyAction action;
    } cases[] = {
        {Qt::Key_F10, Qt::ShiftModifier, TreeKeyAction::ContextMenu},
        {Qt::Key_F10, Qt::NoModifier, TreeKeyAction::None},
        {Qt::Key_Menu, Qt::NoModifier, TreeKeyAction::ContextMenu},
        {Qt::Key_Return, Qt::AltModifier, TreeKeyAction::Properties},
        {Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, TreeKeyAction::Properties},
        {Qt::Key_Return, Qt::NoModifier, TreeKeyAction::Open},
        {Qt::Key_Enter, Qt::KeypadModifier, TreeKeyAction::Open},
        {Qt::Key_Delete, Qt::NoModifier, TreeKeyAction::DeleteAndRefresh},
        {Qt::Key_Delete, Qt::ShiftModifier, TreeKeyAction::DeleteAndRefresh},
        {Qt::Key_Backspace, Qt::NoModifier, TreeKeyAction::SelectParent},
        {Qt::Key_Backspace, Qt::AltModifier, TreeKeyAction::None},  // Alt makes it the undo accelerator
        {Qt::Key_F10, Qt::ShiftModifier | Qt::AltModifier, TreeKeyAction::ContextMenu},
        {Qt::Key_F5, Qt::AltModifier, TreeKeyAction::None},
        {Qt::Key_F2, Qt::NoModifier, TreeKeyAction::Rename},
        {Qt::Key_F5, Qt::NoModifier, TreeKeyAction::Refresh},
        {Qt::Key_Plus, Qt::KeypadModifier, TreeKeyAction::ZoomIn},
        {Qt::Key_Minus, Qt::KeypadModifier, TreeKeyAction::ZoomOut},
        {Qt::Key_Plus, Qt::NoModifier, TreeKeyAction::None},  // the main keyboard's plus is no zoom key
        {Qt::Key_Down, Qt::NoModifier, TreeKeyAction::None},
        {Qt::Key_X, Qt::ControlModifier, TreeKeyAction::None},
    };
    // The key code and the modifier bits are printed on failure to name the row.
    for (const auto& c : cases)
        EXPECT_EQ(TreeKeyActionFor(c.key, c.modifiers), c.action) << c.key << " " << c.modifiers.toInt();
    // Only the zoom keys go on to the tree control, which expands and collapses with them.
    EXPECT_TRUE(TreeKeyPassesOn(TreeKeyAction::ZoomIn));
    EXPECT_TRUE(TreeKeyPassesOn(TreeKeyAction::ZoomOut));
    EXPECT_FALSE(TreeKeyPassesOn(TreeKeyAction::Open));
}

TEST_F(TreeCommandsTest, KeysOpenShowPropertiesSelectTheParentAndRefresh) {
    Write("DCIM/100/a.jpg");
    ASSERT_NE(m_tree->SelectPath(P("DCIM/100/a.jpg"), false), nullptr);
    // Return opens the file; Alt with Return shows its properties.
    QTest::keyClick(m_tree.get(), Qt::Key_Return);
    EXPECT_EQ(m_opened, QStringList{P("DCIM/100/a.jpg")});
    QTest::keyClick(m_tree.get(), Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(m_properties, QStringList{P("DCIM/100/a.jpg")});

    // Backspace walks up one level each time: DCIM/100, then DCIM, then the volume.
    QTest::keyClick(m_tree.get(), Qt::Key_Backspace);
    EXPECT_EQ(m_tree->GetSelectedPath(), P("DCIM/100"));
    QTest::keyClick(m_tree.get(), Qt::Key_Backspace);
    QTest::keyClick(m_tree.get(), Qt::Key_Backspace);
    QTest::keyClick(m_tree.get(), Qt::Key_Backspace);  // the volume has no parent: it stays
    // The volume's path alone ends with a slash.
    EXPECT_EQ(m_tree->GetSelectedPath(), Q(m_volume) + "/");

    // b.jpg is written after the folder is selected, so only F5 can make it appear.
    ASSERT_NE(m_tree->SelectPath(P("DCIM/100"), true), nullptr);
    Write("DCIM/100/b.jpg");
    QTest::keyClick(m_tree.get(), Qt::Key_F5);
    // The refreshed folder lists both files in name order.
    EXPECT_EQ(Labels(m_tree->selectedItems().value(0)), (QStringList{"a.jpg", "b.jpg"}));

    // Keypad plus and minus still open and close the folder after the zoom (which a folder has not).
    QTest::keyClick(m_tree.get(), Qt::Key_Minus, Qt::KeypadModifier);
    // Keypad minus closes the selected folder.
    EXPECT_FALSE(m_tree->selectedItems().value(0)->isExpanded());
    QTest::keyClick(m_tree.get(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_TRUE(m_tree->selectedItems().value(0)->isExpanded());
}

TEST_F(TreeCommandsTest, ZoomKeysAndCommandsChangeTheSelectedPhotosZoom) {
    Write("a.jpg");
    ASSERT_NE(m_tree->SelectPath(P("a.jpg"), false), nullptr);
    // Rate is kept as text; each zoom step moves it by 0.05, written with two decimals.
    Settings().Rate = "1.0";
    QTest::keyClick(m_tree.get(), Qt::Key_Plus, Qt::KeypadModifier);
    // The first step turns 1.0 into 1.05.
    EXPECT_EQ(Settings().Rate, "1.05");
    m_tree->OnCommand(commands::ZoomIn);
    EXPECT_EQ(Settings().Rate, "1.10");
    QTest::keyClick(m_tree.get(), Qt::Key_Minus, Qt::KeypadModifier);
    m_tree->OnCommand(commands::ZoomOut);
    m_tree->OnCommand(commands::ZoomOut);
    // From 1.10, three steps down: 1.05, 1.00, 0.95.
    EXPECT_EQ(Settings().Rate, "0.95");
    m_tree->OnCommand(commands::ActualSize);
    // ActualSize sets the rate back to 1.00 whatever it was.
    EXPECT_EQ(Settings().Rate, "1.00");
    // The main keyboard's minus is no zoom key.
    QTest::keyClick(m_tree.get(), Qt::Key_Minus);
    EXPECT_EQ(Settings().Rate, "1.00");
}

TEST_F(TreeCommandsTest, DoubleClickOpensTheSelectedFileOnly) {
    Write("album/a.jpg");
    m_tree->show();
    CLeftView::Item* file = m_tree->SelectPath(P("album/a.jpg"), false);
    ASSERT_NE(file, nullptr);
    CLeftView::Item* folder = file->parent();
    // A click first selects the row, so the double click then falls on the selected row.
    const auto doubleClick = [this](CLeftView::Item* item) {
        const QPoint point = m_tree->visualItemRect(item).center();
        QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(m_tree->viewport(), Qt::LeftButton, {}, point);
    };
    doubleClick(folder);
    // The folder's double click opens nothing.
    EXPECT_TRUE(m_opened.isEmpty());
    // Expanded so the file's row is visible and has a rectangle to click.
    m_tree->expandItem(folder);
    doubleClick(file);
    EXPECT_EQ(m_opened, QStringList{P("album/a.jpg")});
}

TEST_F(TreeCommandsTest, ContextMenuCommandsFollowTheTreesRules) {
    Write("a.jpg");
    const auto enabledStates = [this] {
        // A new menu for each check, so its states follow the current selection.
        std::unique_ptr<QMenu> menu = m_tree->MakeContextMenu();
        QStringList states;
        for (QAction* action : menu->actions())
            states.append(action->text() + (action->isEnabled() ? "+" : "-"));
        return states;
    };
    // Before any selection properties is off while rename, delete and refresh are on.
    EXPECT_EQ(enabledStates(), (QStringList{"プロパティ-", "リネーム+", "消去+", "リフレッシュ+"}));
    ASSERT_NE(m_tree->SelectPath(Q(m_volume), false), nullptr);
    // For the volume only rename and delete are off.
    EXPECT_EQ(enabledStates(), (QStringList{"プロパティ+", "リネーム-", "消去-", "リフレッシュ+"}));
    ASSERT_NE(m_tree->SelectPath(P("a.jpg"), false), nullptr);
    EXPECT_EQ(enabledStates(), (QStringList{"プロパティ+", "リネーム+", "消去+", "リフレッシュ+"}));
}

TEST_F(TreeCommandsTest, ARightClickedItemIsWhatTheContextMenuActsOn) {
    Write("a.jpg");
    Write("b.jpg");
    m_tree->show();
    ASSERT_NE(m_tree->SelectPath(P("a.jpg"), false), nullptr);
    CLeftView::Item* other = m_tree->FindChildByLabel(Volume(), "b.jpg");
    // Choose the first item of the menu once it is open.
    QTimer::singleShot(0, [] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    const QPoint point = m_tree->visualItemRect(other).center();
    // The event points at b.jpg's row while a.jpg is still the selection.
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, m_tree->viewport()->mapToGlobal(point));
    QApplication::sendEvent(m_tree->viewport(), &event);

    // The first item, properties, acted on b.jpg, which also became the selection.
    EXPECT_EQ(m_properties, QStringList{P("b.jpg")});
    EXPECT_EQ(m_tree->GetSelectedPath(), P("b.jpg"));
}

TEST(RenameDialog, TheExtensionIsEverythingFromTheLastPeriod) {
    // For example archive.tar.gz splits at its last period into archive.tar and .gz, so typing
    // archive gives archive.gz; .profile has an empty base.
    const struct {
        QString name;
        bool shown;
        QString base;
        QString extension;
        QString typed;
        QString result;
    } cases[] = {
        {"DSC08246.JPG", true, "DSC08246", ".JPG", "IMG", "IMG.JPG"},
        {"archive.tar.gz", true, "archive.tar", ".gz", "archive", "archive.gz"},
        {".profile", true, "", ".profile", "x", "x.profile"},
        {"photo.", true, "photo", ".", "p", "p."},
        {"2004年07月", false, "", "", "", ""},
    };
    // A new dialog for each case, since OnInitDialog and accept change its fields.
    for (const auto& c : cases) {
        CRenameDlg dialog;
        dialog.m_strFullName = c.name;
        // A name without a period gives false and leaves the dialog rejected.
        EXPECT_EQ(dialog.OnInitDialog(), c.shown) << c.name.toStdString();
        if (!c.shown) {
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            continue;
        }
        EXPECT_EQ(dialog.m_strExtension, c.extension);
        EXPECT_EQ(dialog.OldBaseLabel()->text(), c.base);
        EXPECT_EQ(dialog.NewBaseEdit()->text(), c.base);
        dialog.NewBaseEdit()->setText(c.typed);
        dialog.accept();
        // accept joins the typed base and the kept extension, e.g. p and . give p..
        EXPECT_EQ(dialog.m_strFullName, c.result) << c.name.toStdString();
    }
}

TEST(RenameDialog, HasItsControlsInTheTemplatesOrder) {
    CRenameDlg dialog;
    // children() keeps creation order, so this checks the order the controls were made in.
    QStringList names;
    for (QObject* child : dialog.children())
        if (child->isWidgetType())
            names.append(child->objectName());
    using platform::ControlName;
    // The edit comes first, then OK, the old name's label, and Cancel.
    EXPECT_EQ(names, (QStringList{ControlName(rename_controls::kNewBaseEdit), ControlName(platform::kIdOk),
                                  ControlName(rename_controls::kOldBaseText), ControlName(platform::kIdCancel)}));
    const auto* cancel = dialog.findChild<QWidget*>(ControlName(platform::kIdCancel));
    ASSERT_NE(cancel, nullptr);
    // Read through the text property, so the test needs no particular widget type for Cancel.
    EXPECT_EQ(cancel->property("text").toString(), QStringLiteral("キャンセル"));
}

}  // namespace
}  // namespace snapkeep::testing
