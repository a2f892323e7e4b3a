#include "app/command_handlers.h"

#include <utility>

namespace snapkeep {

void CommandHandlers::Set(int id, Action action, EnabledRule enabled) {
    m_handlers[id] = Handler{std::move(action), std::move(enabled)};
    Changed();
}

void CommandHandlers::Remove(int id) {
    m_handlers.erase(id);
    Changed();
}

void CommandHandlers::Changed() const {
    if (m_changed)
        m_changed();
}

bool CommandHandlers::Has(int id) const {
    return m_handlers.contains(id);
}

bool CommandHandlers::IsEnabled(int id) const {
    const auto found = m_handlers.find(id);
    if (found == m_handlers.end())
        return false;
    return !found->second.enabled || found->second.enabled();
}

bool CommandHandlers::Run(int id) const {
    if (!IsEnabled(id))
        return false;
    // A copy: the handler may replace itself while it runs.
    const Action action = m_handlers.at(id).action;
    action();
    return true;
}

}  // namespace snapkeep
