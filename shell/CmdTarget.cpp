/*
 * Stores a target's command rows and answers run and enable queries by id through a linear search.
 */
#include "shell/CmdTarget.h"

bool CCmdTarget::OnCmdMsg(int id)
{
    const Command* command = FindCommand(id);
    if (command == nullptr) {
        return false;
    }
    // The action may drop this target's commands (a window that closes itself).
    const std::function<void()> action = command->action;
    action();
    return true;
}

std::optional<bool> CCmdTarget::OnUpdateCmdUI(int id) const
{
    const Command* command = FindCommand(id);
    if (command == nullptr) {
        // Nothing rather than false lets the caller offer the id to the next target in the chain.
        return std::nullopt;
    }
    return !command->enabled || command->enabled();
}

void CCmdTarget::AddCommands(std::initializer_list<Command> commands)
{
    m_commands.insert(m_commands.end(), commands);
}

const CCmdTarget::Command* CCmdTarget::FindCommand(int id) const
{
    // The first row with the id wins, so a duplicate id added later is never reached.
    for (const Command& command : m_commands) {
        if (command.id == id) {
            return &command;
        }
    }
    return nullptr;
}
