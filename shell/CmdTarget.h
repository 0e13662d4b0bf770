// A receiver of menu, toolbar and accelerator commands. The main frame offers a
// command to the active view, its document, its document window, the main frame
// and the application, in that order; the first that handles it runs it and
// decides whether it is enabled. A command nobody handles is disabled.
//
// Each target lists the commands it handles as rows: the id, what it does, and
// when it is enabled.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class CCmdTarget {
public:
    struct Command {
        int id;
        std::function<void()> action;
        // Empty: always enabled.
        std::function<bool()> enabled;
    };

    virtual ~CCmdTarget() = default;

    // Runs the command; false when this target does not handle it.
    bool OnCmdMsg(int id);
    // Whether the command is enabled now; nothing when this target does not handle it.
    std::optional<bool> OnUpdateCmdUI(int id) const;

protected:
    // Adds rows to the target's commands, usually in the constructor of each class.
    void AddCommands(std::initializer_list<Command> commands);

private:
    const Command* FindCommand(int id) const;

    std::vector<Command> m_commands;
};
