#pragma once

#include <functional>
#include <map>
#include <utility>

namespace snapkeep {

// The commands one window carries out. A command without a handler is shown disabled, the way
// menus and toolbars treat commands that nothing handles; a window registers its handlers when
// it is built, so a command becomes available as soon as the code behind it exists.
class CommandHandlers {
public:
    using Action = std::function<void()>;
    using EnabledRule = std::function<bool()>;

    // Replaces any handler the command had. Without a rule the command is always enabled. Menus
    // and buttons ask the rule again whenever the application announces a change (selection,
    // settings saved, camera count) and when a menu opens, so a rule should read only that state.
    void Set(int id, Action action, EnabledRule enabled = {});
    void Remove(int id);
    // Called after every Set and Remove, so whoever shows the commands can show the change.
    void SetChangeListener(std::function<void()> listener) { m_changed = std::move(listener); }

    bool Has(int id) const;
    // Has a handler and its rule allows it now.
    bool IsEnabled(int id) const;
    // Runs the handler when the command is enabled; false otherwise.
    bool Run(int id) const;

private:
    struct Handler {
        Action action;
        EnabledRule enabled;
    };
    void Changed() const;

    std::map<int, Handler> m_handlers;
    std::function<void()> m_changed;
};

}  // namespace snapkeep
