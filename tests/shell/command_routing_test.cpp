#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <set>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app_fixture.h"
#include "browser/left_view.h"
#include "browser/snapkeep_view.h"
#include "platform/html_dialog_host.h"
#include "shell/fit_mode_button.h"
#include "shell/work_bar.h"

namespace snapkeep::testing {
namespace {

// Where a command is expected to be carried out.
enum class Target { Frame, Tree, View, Nobody };

struct ExpectedMenuItem {
    const char* menu;
    int id;  // 0: separator
    const char* label;
    Target target;
};

// The main menu as the user must see it, item by item.
const std::vector<ExpectedMenuItem> kMainMenu = {
    {"ﾌｧｲﾙ(&F)", 57665, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", Target::Frame},
    {"編集(&E)", 32771, "プロパティ(&L)\tCtrl+L", Target::Tree},
    {"編集(&E)", 32772, "リネーム(&R)\tCtrl+R", Target::Tree},
    {"編集(&E)", 32773, "切り取り(&T)\tCtrl+X", Target::Tree},
    {"表示(&V)", 59392, "ﾂｰﾙ ﾊﾞｰ(&T)", Target::Frame},
    {"表示(&V)", 59393, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", Target::Nobody},
    {"表示(&V)", 0, "", Target::Nobody},
    {"表示(&V)", 32775, "写真の取り込み(&T)\tCtrl+T", Target::Frame},
    {"表示(&V)", 32822, "WIA方式の取り込み", Target::Frame},
    {"表示(&V)", 32781, "デジカメ画像消去(&D)\tCtrl+D", Target::Frame},
    {"表示(&V)", 32776, "重複検索ウィザード(&S)\tCtrl+S", Target::Frame},
    {"表示(&V)", 32786, "縮小パッド(&F)\tCtrl+F", Target::Frame},
    {"表示(&V)", 32788, "EXIF写真情報(&P)\tCtrl+P", Target::Frame},
    {"表示(&V)", 32807, "回転パッド(&R)\tCtrl+R", Target::Frame},
    {"表示(&V)", 32819, "加工パッド(&M)\tCtrl+M", Target::Frame},
    {"表示(&V)", 32810, "左回転", Target::Frame},
    {"表示(&V)", 32811, "右回転", Target::Frame},
    {"表示(&V)", 32816, "写真整理ウィザード", Target::Frame},
    {"表示(&V)", 32817, "デジカメ取り外し", Target::Frame},
    {"表示(&V)", 0, "", Target::Nobody},
    {"表示(&V)", 32777, "環境設定(&K)", Target::Frame},
    {"表示(&V)", 0, "", Target::Nobody},
    {"表示(&V)", 32783, "拡大(+)", Target::Tree},
    {"表示(&V)", 32782, "縮小(-)", Target::Tree},
    {"表示(&V)", 32793, "戻る", Target::Frame},
    {"表示(&V)", 32794, "進む", Target::Frame},
    {"表示(&V)", 32799, "スライドショー開始", Target::Frame},
    {"表示(&V)", 32801, "スライドショー停止", Target::Frame},
    {"ﾍﾙﾌﾟ(&H)", 57664, "すなっぷきーぷ\u3000ﾊﾞｰｼﾞｮﾝ情報(&A)...", Target::Frame},
    {"ﾍﾙﾌﾟ(&H)", 32795, "すなっぷきーぷのヘルプ", Target::Frame},
    {"ﾍﾙﾌﾟ(&H)", 32796, "すなっぷきーぷのページ", Target::Frame},
};

struct ExpectedButton {
    int id;  // 0: separator
    const char* toolTip;
    Target target;
};

const std::vector<ExpectedButton> kToolBar = {
    {32803, "", Target::Nobody},
    {32804, "", Target::Nobody},
    {32806, "", Target::Nobody},
    {32782, "写真の縮小", Target::Tree},
    {32813, "写真の等倍表示", Target::Tree},
    {32783, "写真の拡大", Target::Tree},
    {32812, "", Target::Nobody},
    {32814, "", Target::Nobody},
    {32815, "", Target::Nobody},
    {32773, "選択写真の消去", Target::Tree},
    {32776, "重複検索", Target::Frame},
    {0, "", Target::Nobody},
    {32810, "左回転", Target::Frame},
    {32811, "右回転", Target::Frame},
    {0, "", Target::Nobody},
    {32793, "戻る", Target::Frame},
    {32794, "進む", Target::Frame},
    {0, "", Target::Nobody},
    {57664, "ﾊﾞｰｼﾞｮﾝ情報", Target::Frame},
};

// Commands the frame carries out itself as soon as it is built: exit, new document, toolbar,
// panes, settings, back, forward, about, help, home page, slideshow start and stop, the organize
// and duplicate-check wizards, the import, emptying and ejecting the camera, the pads and quick
// rotation; and those of the folder tree that need no item selected: rename, delete, refresh, the
// zoom commands and copy.
const std::set<int> kEnabledAtStart = {57665, 57600, 59392, 57680, 57681, 32777, 32793, 32794,
                                       57664, 32795, 32796, 32799, 32801, 32816, 32776,
                                       32775, 32781, 32817, 112,
                                       32786, 32788, 32807, 32819, 32810, 32811,
                                       32772, 32773, 32774, 32782, 32783, 32813, 57634, 32822};

// Replaces every handler of frame, tree and view by one that records who ran which command.
struct Recorder {
    std::vector<std::pair<Target, int>> calls;

    void Attach(CMainFrame& frame) {
        for (const CommandRouteEntry& entry : CommandRoutes()) {
            const int id = entry.id;
            frame.Handlers().Set(id, [this, id] { calls.emplace_back(Target::Frame, id); });
            frame.LeftView()->Handlers().Set(id, [this, id] { calls.emplace_back(Target::Tree, id); });
            frame.View()->Handlers().Set(id, [this, id] { calls.emplace_back(Target::View, id); });
        }
        frame.UpdateCommandStates();
    }
};

std::vector<std::pair<Target, int>> Expected(Target target, int id) {
    if (target == Target::Nobody)
        return {};
    return {{target, id}};
}

class CommandRoutingTest : public AppTest {};

TEST_F(CommandRoutingTest, MainMenuShowsEveryLabelInOrderWithKeyHintsAfterATab) {
    auto frame = MakeFrame();
    std::size_t index = 0;
    for (QAction* menuAction : frame->menuBar()->actions()) {
        for (QAction* item : menuAction->menu()->actions()) {
            ASSERT_LT(index, kMainMenu.size());
            const ExpectedMenuItem& expected = kMainMenu[index++];
            SCOPED_TRACE(expected.label);
            EXPECT_EQ(menuAction->text(), QString::fromUtf8(expected.menu));
            EXPECT_EQ(item->isSeparator(), expected.id == 0);
            if (expected.id == 0)
                continue;
            EXPECT_EQ(item->data().toInt(), expected.id);
            EXPECT_EQ(item->text(), QString::fromUtf8(expected.label));
            // The hint is only text: no key is bound to the item itself.
            EXPECT_TRUE(item->shortcut().isEmpty());
        }
    }
    EXPECT_EQ(index, kMainMenu.size());
}

TEST_F(CommandRoutingTest, EveryMenuItemReachesTheHandlerItsTableNames) {
    auto frame = MakeFrame();
    Recorder recorder;
    recorder.Attach(*frame);
    for (const ExpectedMenuItem& item : kMainMenu) {
        if (item.id == 0)
            continue;
        SCOPED_TRACE(item.label);
        recorder.calls.clear();
        std::vector<QAction*> actions = frame->ActionsFor(item.id);
        ASSERT_FALSE(actions.empty());
        QAction* menuItem = nullptr;
        for (QAction* action : actions)
            if (action->text() == QString::fromUtf8(item.label))
                menuItem = action;
        ASSERT_NE(menuItem, nullptr);
        EXPECT_EQ(menuItem->isEnabled(), item.target != Target::Nobody);
        if (menuItem->isEnabled())
            menuItem->trigger();
        else
            frame->OnCommand(item.id);
        EXPECT_EQ(recorder.calls, Expected(item.target, item.id));
    }
}

TEST_F(CommandRoutingTest, ToolbarHasSixteenButtonsInOrderEachRoutedOrDisabled) {
    auto frame = MakeFrame();
    const QList<QAction*> actions = frame->ToolBar()->actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(kToolBar.size()));
    int buttons = 0;
    Recorder recorder;
    recorder.Attach(*frame);
    for (std::size_t i = 0; i < kToolBar.size(); ++i) {
        const ExpectedButton& expected = kToolBar[i];
        QAction* action = actions[static_cast<qsizetype>(i)];
        SCOPED_TRACE(i);
        ASSERT_EQ(action->isSeparator(), expected.id == 0);
        if (expected.id == 0)
            continue;
        ++buttons;
        EXPECT_EQ(action->data().toInt(), expected.id);
        const bool blank = QString::fromUtf8(expected.toolTip).isEmpty();
        if (!blank) {
            EXPECT_EQ(action->toolTip(), QString::fromUtf8(expected.toolTip));
        }
        EXPECT_EQ(action->icon().isNull(), blank);
        EXPECT_EQ(action->isEnabled(), expected.target != Target::Nobody);
        recorder.calls.clear();
        if (action->isEnabled())
            action->trigger();
        else
            frame->OnCommand(expected.id);
        EXPECT_EQ(recorder.calls, Expected(expected.target, expected.id));
    }
    EXPECT_EQ(buttons, 16);
}

TEST_F(CommandRoutingTest, OnlyTheShellsOwnCommandsAreEnabledBeforeOtherPartsRegister) {
    auto frame = MakeFrame();
    frame->UpdateCommandStates();
    for (const CommandRouteEntry& entry : CommandRoutes()) {
        for (QAction* action : frame->ActionsFor(entry.id)) {
            SCOPED_TRACE(entry.id);
            EXPECT_EQ(action->isEnabled(), kEnabledAtStart.contains(entry.id));
        }
        EXPECT_EQ(frame->IsCommandEnabled(entry.id), kEnabledAtStart.contains(entry.id)) << entry.id;
    }
    // A handler registered later makes its command available, and removing it takes it away.
    bool ran = false;
    frame->Handlers().Set(32786, [&ran] { ran = true; });
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->ActionsFor(32786).front()->isEnabled());
    frame->ActionsFor(32786).front()->trigger();
    EXPECT_TRUE(ran);
    frame->Handlers().Remove(32786);
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->ActionsFor(32786).front()->isEnabled());
}

TEST_F(CommandRoutingTest, BackAndForwardArePostedToThePictureView) {
    auto frame = MakeFrame();
    std::vector<int> viewCommands;
    for (int id : {32793, 32794})
        frame->View()->Handlers().Set(id, [&viewCommands, id] { viewCommands.push_back(id); });
    frame->OnCommand(32793);
    frame->OnCommand(32794);
    // Posted: nothing runs until the event loop delivers them.
    EXPECT_TRUE(viewCommands.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(viewCommands, (std::vector<int>{32793, 32794}));
}

// Counts the queued calls that reach one object: a posted message arrives as one, a sent one
// runs at once without any.
class QueuedCallCounter : public QObject {
public:
    explicit QueuedCallCounter(QObject* watched) : m_watched(watched) { watched->installEventFilter(this); }
    ~QueuedCallCounter() override { m_watched->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_watched && event->type() == QEvent::MetaCall)
            ++count;
        return false;
    }

private:
    QObject* m_watched;
};

TEST_F(CommandRoutingTest, SlideshowStartAndStopArePostedToTheFolderTree) {
    auto frame = MakeFrame();
    // The new tree lays itself out from the event loop (its column follows its labels) in a few
    // rounds; the count starts once it is still.
    for (int round = 0; round < 10; ++round) {
        QueuedCallCounter layout(frame->LeftView());
        QCoreApplication::processEvents();
        if (layout.count == 0)
            break;
    }
    for (int id : {32799, 32801}) {
        SCOPED_TRACE(id);
        QueuedCallCounter tree(frame->LeftView());
        EXPECT_TRUE(frame->IsCommandEnabled(id));
        frame->OnCommand(id);
        EXPECT_EQ(tree.count, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(tree.count, 1);
    }
}

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    Target target;
    int id;
};

// The accelerator table, and the keys that menu labels only mention.
const std::vector<KeyCase> kKeys = {
    {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, Target::Frame, 57600},
    {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, Target::Nobody, 57603},
    {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, Target::Nobody, 57643},
    {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, Target::Nobody, 57643},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, Target::Nobody, 57635},
    {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, Target::Nobody, 57635},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, Target::Tree, 57634},
    {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, Target::Tree, 57634},
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, Target::Nobody, 57637},
    {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, Target::Nobody, 57637},
    {"F6", Qt::Key_F6, Qt::NoModifier, Target::Frame, 57680},
    {"Shift+F6", Qt::Key_F6, Qt::ShiftModifier, Target::Frame, 57681},
    // Shown in menu labels, but not accelerators.
    {"Ctrl+T", Qt::Key_T, Qt::ControlModifier, Target::Nobody, 32775},
    {"Ctrl+D", Qt::Key_D, Qt::ControlModifier, Target::Nobody, 32781},
    {"Ctrl+F", Qt::Key_F, Qt::ControlModifier, Target::Nobody, 32786},
    {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, Target::Nobody, 32788},
    {"Ctrl+R", Qt::Key_R, Qt::ControlModifier, Target::Nobody, 32772},
    {"Ctrl+M", Qt::Key_M, Qt::ControlModifier, Target::Nobody, 32819},
    {"Ctrl+L", Qt::Key_L, Qt::ControlModifier, Target::Nobody, 32771},
};

TEST_F(CommandRoutingTest, OnlyTheAcceleratorTableKeysAct) {
    auto frame = MakeFrame();
    ASSERT_TRUE(ShowActive(*frame));
    Recorder recorder;
    recorder.Attach(*frame);
    for (const KeyCase& key : kKeys) {
        SCOPED_TRACE(key.name);
        recorder.calls.clear();
        QTest::keyClick(frame->View(), static_cast<Qt::Key>(key.key), key.modifiers);
        EXPECT_EQ(recorder.calls, Expected(key.target, key.id));
    }
}

TEST_F(CommandRoutingTest, CtrlOOpensInTheTreeOnlyWhileTheTreeHasTheFocus) {
    auto frame = MakeFrame();
    ASSERT_TRUE(ShowActive(*frame));
    Recorder recorder;
    recorder.Attach(*frame);

    frame->View()->setFocus();
    QTest::keyClick(frame->View(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(recorder.calls.empty());

    frame->LeftView()->setFocus();
    ASSERT_TRUE(frame->LeftView()->hasFocus());
    QTest::keyClick(frame->LeftView(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(recorder.calls, Expected(Target::Tree, 57601));
}

TEST_F(CommandRoutingTest, F6MovesTheFocusToTheOtherPane) {
    auto frame = MakeFrame();
    ASSERT_TRUE(ShowActive(*frame));
    frame->LeftView()->setFocus();
    QTest::keyClick(frame->LeftView(), Qt::Key_F6);
    EXPECT_TRUE(frame->View()->hasFocus());
    QTest::keyClick(frame->View(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(frame->LeftView()->hasFocus());
}

struct WorkBarCase {
    const char* elementId;
    const char* text;
    const char* colour;
    int command;
};

const std::vector<WorkBarCase> kWorkBar = {
    {"Button1", "写真の取込", "red", 32775},
    {"Button2", "写真の整理", "Green", 32776},
    {"Button3", "写真のレタッチ", "blue", 32819},
    {"Button4", "写真の縮小", "red", 32786},
    {"Button5", "Exif表示", "Green", 32788},
    {"Button6", "写真の回転", "blue", 32807},
};

TEST_F(CommandRoutingTest, WorkBarButtonsPostTheirCommandsToTheFrame) {
    auto frame = MakeFrame();
    Recorder recorder;
    recorder.Attach(*frame);
    platform::HtmlDialogHost* host = frame->WorkBar()->Host();
    ASSERT_EQ(host->Page().buttons.size(), kWorkBar.size());
    EXPECT_EQ(host->Page().bodyId, QStringLiteral("CWorkBar"));
    for (std::size_t i = 0; i < kWorkBar.size(); ++i) {
        const WorkBarCase& expected = kWorkBar[i];
        SCOPED_TRACE(expected.text);
        const platform::HtmlButtonElement& element = host->Page().buttons[i];
        EXPECT_EQ(element.id, QString::fromLatin1(expected.elementId));
        EXPECT_EQ(element.text, QString::fromUtf8(expected.text));
        EXPECT_EQ(platform::StyleValue(element.declarations, u"color"), QString::fromLatin1(expected.colour));
        EXPECT_EQ(platform::StyleValue(element.declarations, u"border"), QStringLiteral("3px solid rgb(189,187,144)"));
        EXPECT_EQ(platform::StyleValue(element.declarations, u"background-color"), QStringLiteral("rgb(232,233,249)"));
        EXPECT_EQ(platform::StyleValue(element.declarations, u"width"), QStringLiteral("80px"));

        QPushButton* button = host->Button(element.id);
        ASSERT_NE(button, nullptr);
        recorder.calls.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // The click has returned before the command runs.
        EXPECT_TRUE(recorder.calls.empty());
        QCoreApplication::processEvents();
        EXPECT_EQ(recorder.calls, Expected(Target::Frame, expected.command));
    }
}

TEST_F(CommandRoutingTest, TreeContextMenuHoldsItsFourCommands) {
    const Menu& menu = TreeContextMenu();
    EXPECT_EQ(menu.title, QStringLiteral("pop"));
    const std::vector<std::pair<int, QString>> expected = {
        {32771, QStringLiteral("プロパティ")},
        {32772, QStringLiteral("リネーム")},
        {32773, QStringLiteral("消去")},
        {32774, QStringLiteral("リフレッシュ")}};
    ASSERT_EQ(menu.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(menu.entries[i].id, expected[i].first);
        EXPECT_EQ(menu.entries[i].label, expected[i].second);
        EXPECT_EQ(RouteOf(menu.entries[i].id), CommandRoute::FolderTree);
    }
}

}  // namespace
}  // namespace snapkeep::testing
