#pragma once

#include <Qt>

namespace snapkeep {

// What a key pressed in the folder tree does. The tree looks each key up here before anything
// else sees it (the menus' shortcuts included); None leaves the key to the tree control.
enum class TreeKeyAction {
    None,
    ContextMenu,       // Shift+F10, the menu key
    Properties,        // Alt+Enter
    Open,              // Enter
    DeleteAndRefresh,  // Delete
    SelectParent,      // Backspace
    Rename,            // F2
    Refresh,           // F5
    ZoomIn,            // keypad plus; the tree control still expands the item afterwards
    ZoomOut,           // keypad minus; the tree control still collapses the item afterwards
};

TreeKeyAction TreeKeyActionFor(int key, Qt::KeyboardModifiers modifiers);

// Whether the tree control goes on to handle the key after the action.
bool TreeKeyPassesOn(TreeKeyAction action);

}  // namespace snapkeep
