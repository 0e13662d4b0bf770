// The command table, the accelerator table and the three menus (128 while no
// document window is open, 129 for a program list, 133 for a combiprogram list),
// held as data. The main frame builds its actions and menus from them.
#pragma once

#include <span>

#include <QKeySequence>

// One command: its menu text ('&' before the mnemonic, '\t' before the shortcut
// shown at the right) and its prompt (status-bar text, '\n', tooltip).
struct CommandSpec {
    int id;
    const char* menuText;
    const char* prompt;
};

struct AcceleratorSpec {
    const char* keys; // QKeySequence's portable text
    int id;
};

// A command that also answers to the platform's standard keys for it, besides
// its accelerators.
struct StandardKeySpec {
    int id;
    QKeySequence::StandardKey key;
};

// A menu item: a command id, kSeparator, or kRecentFiles (where the recent
// files appear).
inline constexpr int kSeparator = 0;
inline constexpr int kRecentFiles = -1;

struct PopupSpec {
    const char* title;
    std::span<const int> items;
};

struct MenuSpec {
    int menuId;
    std::span<const PopupSpec> popups;
};

std::span<const CommandSpec> commandTable();
std::span<const AcceleratorSpec> acceleratorTable();
std::span<const StandardKeySpec> standardKeyTable();
std::span<const MenuSpec> menuTable();
// A toolbar button: a command and its icon resource; kSeparator (no icon) between groups.
struct ToolButtonSpec {
    int id;
    const char* icon;
};

// The toolbar's buttons, left to right.
std::span<const ToolButtonSpec> toolBarButtons();
