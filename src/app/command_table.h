#pragma once

#include <QKeySequence>
#include <QString>

#include <vector>

namespace snapkeep {

// Who carries out a command that reaches the main frame.
enum class CommandRoute {
    MainFrame,         // the frame's own handlers (pads, wizards, dialogs, framework commands)
    FolderTree,        // forwarded to the folder tree
    FolderTreeActive,  // forwarded to the folder tree while it has the focus, else nothing handles it
    Nobody,            // no handler anywhere: shown disabled
};

struct CommandRouteEntry {
    int id;
    CommandRoute route;
};

// Every command the main frame can receive and where it goes.
const std::vector<CommandRouteEntry>& CommandRoutes();
// The route of a command; Nobody for numbers the table does not hold.
CommandRoute RouteOf(int id);

// One entry of a menu: a command with its label, or a separator (id 0). The text after a tab is
// only a key hint shown beside the label.
struct MenuEntry {
    int id;
    QString label;
};

struct Menu {
    QString title;
    std::vector<MenuEntry> entries;
};

// Menu 128, the main menu, in order.
const std::vector<Menu>& MainMenu();
// Menu 131, the folder tree's context menu.
const Menu& TreeContextMenu();

// One toolbar button (id 0 is a separator). The icon is a file in the resources; blank buttons
// have none.
struct ToolBarEntry {
    int id;
    QString icon;
    QString toolTip;
};

// Toolbar 128, in order.
const std::vector<ToolBarEntry>& MainToolBar();

struct AcceleratorEntry {
    QKeySequence key;
    int id;
};

// Accelerator table 128: the only keys of the main frame that act.
const std::vector<AcceleratorEntry>& Accelerators();

}  // namespace snapkeep
