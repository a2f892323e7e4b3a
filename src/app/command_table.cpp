#include "app/command_table.h"

#include <algorithm>

#include "app/command_ids.h"

namespace snapkeep {

using namespace commands;

const std::vector<CommandRouteEntry>& CommandRoutes() {
    static const std::vector<CommandRouteEntry> routes = {
        {AppExit, CommandRoute::MainFrame},
        {AppAbout, CommandRoute::MainFrame},
        {FileNew, CommandRoute::MainFrame},
        {FileOpen, CommandRoute::FolderTreeActive},
        {ViewToolBar, CommandRoute::MainFrame},
        {NextPane, CommandRoute::MainFrame},
        {PreviousPane, CommandRoute::MainFrame},
        {ImportPhotos, CommandRoute::MainFrame},
        {WiaImport, CommandRoute::MainFrame},
        {ClearCamera, CommandRoute::MainFrame},
        {DuplicateCheck, CommandRoute::MainFrame},
        {ShrinkPad, CommandRoute::MainFrame},
        {ExifInfo, CommandRoute::MainFrame},
        {RotatePad, CommandRoute::MainFrame},
        {RetouchPad, CommandRoute::MainFrame},
        {RotateLeft, CommandRoute::MainFrame},
        {RotateRight, CommandRoute::MainFrame},
        {OrganizeWizard, CommandRoute::MainFrame},
        {EjectCamera, CommandRoute::MainFrame},
        {EnvironmentSettings, CommandRoute::MainFrame},
        {Back, CommandRoute::MainFrame},
        {Forward, CommandRoute::MainFrame},
        {Help, CommandRoute::MainFrame},
        {HomePage, CommandRoute::MainFrame},
        {SlideshowStart, CommandRoute::MainFrame},
        {SlideshowStop, CommandRoute::MainFrame},
        {DeletionFinished, CommandRoute::MainFrame},
        {ItemProperties, CommandRoute::FolderTree},
        {ItemRename, CommandRoute::FolderTree},
        {ItemDelete, CommandRoute::FolderTree},
        {TreeRefresh, CommandRoute::FolderTree},
        {ZoomIn, CommandRoute::FolderTree},
        {ZoomOut, CommandRoute::FolderTree},
        {ActualSize, CommandRoute::FolderTree},
        {EditCopy, CommandRoute::FolderTree},
        {FileSave, CommandRoute::Nobody},
        {EditUndo, CommandRoute::Nobody},
        {EditCut, CommandRoute::Nobody},
        {EditPaste, CommandRoute::Nobody},
        {ViewStatusBar, CommandRoute::Nobody},
        {BlankButton1, CommandRoute::Nobody},
        {BlankButton2, CommandRoute::Nobody},
        {BlankButton3, CommandRoute::Nobody},
        {BlankButton7, CommandRoute::Nobody},
        {BlankButton8, CommandRoute::Nobody},
        {BlankButton9, CommandRoute::Nobody},
    };
    return routes;
}

CommandRoute RouteOf(int id) {
    const auto& routes = CommandRoutes();
    const auto found = std::find_if(routes.begin(), routes.end(),
                                    [id](const CommandRouteEntry& entry) { return entry.id == id; });
    return found == routes.end() ? CommandRoute::Nobody : found->route;
}

const std::vector<Menu>& MainMenu() {
    static const std::vector<Menu> menu = {
        {QStringLiteral("ﾌｧｲﾙ(&F)"), {{AppExit, QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)")}}},
        {QStringLiteral("編集(&E)"),
         {{ItemProperties, QStringLiteral("プロパティ(&L)\tCtrl+L")},
          {ItemRename, QStringLiteral("リネーム(&R)\tCtrl+R")},
          {ItemDelete, QStringLiteral("切り取り(&T)\tCtrl+X")}}},
        {QStringLiteral("表示(&V)"),
         {{ViewToolBar, QStringLiteral("ﾂｰﾙ ﾊﾞｰ(&T)")},
          {ViewStatusBar, QStringLiteral("ｽﾃｰﾀｽ ﾊﾞｰ(&S)")},
          {0, {}},
          {ImportPhotos, QStringLiteral("写真の取り込み(&T)\tCtrl+T")},
          {WiaImport, QStringLiteral("WIA方式の取り込み")},
          {ClearCamera, QStringLiteral("デジカメ画像消去(&D)\tCtrl+D")},
          {DuplicateCheck, QStringLiteral("重複検索ウィザード(&S)\tCtrl+S")},
          {ShrinkPad, QStringLiteral("縮小パッド(&F)\tCtrl+F")},
          {ExifInfo, QStringLiteral("EXIF写真情報(&P)\tCtrl+P")},
          {RotatePad, QStringLiteral("回転パッド(&R)\tCtrl+R")},
          {RetouchPad, QStringLiteral("加工パッド(&M)\tCtrl+M")},
          {RotateLeft, QStringLiteral("左回転")},
          {RotateRight, QStringLiteral("右回転")},
          {OrganizeWizard, QStringLiteral("写真整理ウィザード")},
          {EjectCamera, QStringLiteral("デジカメ取り外し")},
          {0, {}},
          {EnvironmentSettings, QStringLiteral("環境設定(&K)")},
          {0, {}},
          {ZoomIn, QStringLiteral("拡大(+)")},
          {ZoomOut, QStringLiteral("縮小(-)")},
          {Back, QStringLiteral("戻る")},
          {Forward, QStringLiteral("進む")},
          {SlideshowStart, QStringLiteral("スライドショー開始")},
          {SlideshowStop, QStringLiteral("スライドショー停止")}}},
        {QStringLiteral("ﾍﾙﾌﾟ(&H)"),
         {{AppAbout, QStringLiteral("すなっぷきーぷ　ﾊﾞｰｼﾞｮﾝ情報(&A)...")},
          {Help, QStringLiteral("すなっぷきーぷのヘルプ")},
          {HomePage, QStringLiteral("すなっぷきーぷのページ")}}},
    };
    return menu;
}

const Menu& TreeContextMenu() {
    static const Menu menu = {QStringLiteral("pop"),
                              {{ItemProperties, QStringLiteral("プロパティ")},
                               {ItemRename, QStringLiteral("リネーム")},
                               {ItemDelete, QStringLiteral("消去")},
                               {TreeRefresh, QStringLiteral("リフレッシュ")}}};
    return menu;
}

const std::vector<ToolBarEntry>& MainToolBar() {
    static const std::vector<ToolBarEntry> toolBar = {
        {BlankButton1, {}, {}},
        {BlankButton2, {}, {}},
        {BlankButton3, {}, {}},
        {ZoomOut, QStringLiteral(":/icons/zoom-out.svg"), QStringLiteral("写真の縮小")},
        {ActualSize, QStringLiteral(":/icons/actual-size.svg"), QStringLiteral("写真の等倍表示")},
        {ZoomIn, QStringLiteral(":/icons/zoom-in.svg"), QStringLiteral("写真の拡大")},
        {BlankButton7, {}, {}},
        {BlankButton8, {}, {}},
        {BlankButton9, {}, {}},
        {ItemDelete, QStringLiteral(":/icons/delete.svg"), QStringLiteral("選択写真の消去")},
        {DuplicateCheck, QStringLiteral(":/icons/duplicates.svg"), QStringLiteral("重複検索")},
        {0, {}, {}},
        {RotateLeft, QStringLiteral(":/icons/rotate-left.svg"), QStringLiteral("左回転")},
        {RotateRight, QStringLiteral(":/icons/rotate-right.svg"), QStringLiteral("右回転")},
        {0, {}, {}},
        {Back, QStringLiteral(":/icons/back.svg"), QStringLiteral("戻る")},
        {Forward, QStringLiteral(":/icons/forward.svg"), QStringLiteral("進む")},
        {0, {}, {}},
        {AppAbout, QStringLiteral(":/icons/about.svg"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報")},
    };
    return toolBar;
}

const std::vector<AcceleratorEntry>& Accelerators() {
    static const std::vector<AcceleratorEntry> accelerators = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), FileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), FileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_S), FileSave},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), EditUndo},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), EditUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_X), EditCut},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), EditCut},
        {QKeySequence(Qt::CTRL | Qt::Key_C), EditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), EditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_V), EditPaste},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), EditPaste},
        {QKeySequence(Qt::Key_F6), NextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), PreviousPane},
    };
    return accelerators;
}

}  // namespace snapkeep
