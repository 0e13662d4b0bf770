// The lock keys' indicators (Caps Lock, Num Lock, Scroll Lock), which the status
// bar shows in its "CAP", "NUM" and "SCRL" panes.
#pragma once

#include <functional>
#include <optional>

struct LockKeyState {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// Reads the indicators; nothing where the platform does not tell them.
using LockKeyReader = std::function<std::optional<LockKeyState>()>;

// The indicators as the X server's keyboard extension (XKB) has them on the xcb
// platform; nothing on any other platform (offscreen among them).
std::optional<LockKeyState> readLockKeys();
