// A receiver of menu, toolbar and accelerator commands. The main frame offers a
// command to the active view, its document, its document window, the main frame
// and the application, in that order; the first that handles it runs it and
// decides whether it is enabled. A command nobody handles is disabled.
#pragma once

#include <optional>

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Runs the command; false when this target does not handle it.
    virtual bool OnCmdMsg(int id)
    {
        static_cast<void>(id);
        return false;
    }

    // Whether the command is enabled now; nothing when this target does not handle it.
    // A target that answers here must also run the command in OnCmdMsg.
    virtual std::optional<bool> OnUpdateCmdUI(int id)
    {
        static_cast<void>(id);
        return std::nullopt;
    }
};
