#include "browser/tree_keys.h"

namespace snapkeep {

TreeKeyAction TreeKeyActionFor(int key, Qt::KeyboardModifiers modifiers) {
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // With Alt held a key is the system's (the menu bar's), except these two.
    if (alt) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return TreeKeyAction::Properties;
        return key == Qt::Key_F10 && shift ? TreeKeyAction::ContextMenu : TreeKeyAction::None;
    }
    switch (key) {
        case Qt::Key_F10:
            return shift ? TreeKeyAction::ContextMenu : TreeKeyAction::None;
        case Qt::Key_Menu:
            return TreeKeyAction::ContextMenu;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return TreeKeyAction::Open;
        case Qt::Key_Delete:
            return TreeKeyAction::DeleteAndRefresh;
        case Qt::Key_Backspace:
            return TreeKeyAction::SelectParent;
        case Qt::Key_F2:
            return TreeKeyAction::Rename;
        case Qt::Key_F5:
            return TreeKeyAction::Refresh;
        case Qt::Key_Plus:
            return keypad ? TreeKeyAction::ZoomIn : TreeKeyAction::None;
        case Qt::Key_Minus:
            return keypad ? TreeKeyAction::ZoomOut : TreeKeyAction::None;
        default:
            return TreeKeyAction::None;
    }
}

bool TreeKeyPassesOn(TreeKeyAction action) {
    return action == TreeKeyAction::None || action == TreeKeyAction::ZoomIn || action == TreeKeyAction::ZoomOut;
}

}  // namespace snapkeep
