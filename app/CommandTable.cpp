/*
 * Holds the command, accelerator, standard-key, menu and toolbar tables as constexpr arrays and
 * hands each one out as a read-only span through its own accessor. The main frame reads them in
 * order. It makes one action per command, adds the accelerators and standard keys to those
 * actions, then fills popups and toolbar buttons by looking each id up among those actions. Menus,
 * accelerators and the toolbar name commands only by id. In item lists, kSeparator and
 * kRecentFiles are the only values that are not command ids.
 */
#include "app/CommandTable.h"

#include <array>

#include "shell/CommandIds.h"

namespace {

// The main frame splits each prompt at '\n'. For example, "Save the active document\nSave" gives
// the status tip "Save the active document" and the tooltip "Save". The text after '\t' is only
// shown; keys come from the two tables below. An entry whose menu text has no '\t' but that has
// shortcuts gets a bare '\t' added, so Rename shows no F2. Entries with empty menu text, such as
// the pane switches, are reached by their keys alone.
constexpr std::array kCommands{
    CommandSpec{ID_FILE_NEW, "&New\tCtrl+N", "Create a new document\nNew"},
    CommandSpec{ID_FILE_OPEN, "&Open...\tCtrl+O", "Open an existing document\nOpen"},
    CommandSpec{ID_FILE_CLOSE, "&Close", "Close the active document\nClose"},
    CommandSpec{ID_FILE_SAVE, "&Save\tCtrl+S", "Save the active document\nSave"},
    CommandSpec{ID_FILE_SAVE_AS, "Save &As...",
                "Save the active document with a new name\nSave As"},
    CommandSpec{ID_FILE_IMPORT, "&Import...", "Imports a file of another type\nImport"},
    CommandSpec{ID_FILE_EXPORT, "&Export...", "Exports bank to given type\nExport"},
    CommandSpec{ID_FILE_PRINT, "&Print...\tCtrl+P", "Print the active document\nPrint"},
    CommandSpec{ID_FILE_PRINT_DIRECT, "", ""},
    CommandSpec{ID_FILE_PRINT_PREVIEW, "Print Pre&view", "Display full pages\nPrint Preview"},
    CommandSpec{ID_FILE_PRINT_SETUP, "P&rint Setup...",
                "Change the printer and printing options\nPrint Setup"},
    CommandSpec{ID_APP_EXIT, "E&xit", "Quit the application; prompts to save documents\nExit"},
    CommandSpec{ID_EDIT_VIEW_PROGRAM, "&View...", "View Program Parameters\nView"},
    CommandSpec{ID_EDIT_VIEW_COMBI, "&View...", "View Combiprogram Parameters\nView"},
    CommandSpec{ID_EDIT_INSERT, "&Insert\tIns", "Inserts a new item\nInsert"},
    CommandSpec{ID_EDIT_DELETE, "&Delete\tDel", "Delete the selected item(s)\nDelete"},
    CommandSpec{ID_EDIT_RENAME, "&Rename", "Rename the current item\nRename"},
    CommandSpec{ID_EDIT_UNDO, "&Undo\tCtrl+Z", "Undo the last action\nUndo"},
    CommandSpec{ID_EDIT_CUT, "Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard\nCut"},
    CommandSpec{ID_EDIT_COPY, "&Copy\tCtrl+C",
                "Copy the selection and put it on the Clipboard\nCopy"},
    CommandSpec{ID_EDIT_PASTE, "&Paste\tCtrl+V", "Insert Clipboard contents\nPaste"},
    CommandSpec{ID_VIEW_COMBIPROGRAMS, "&Combiprograms...", "View Combiprograms\nCombiprograms"},
    CommandSpec{ID_VIEW_PROGRAMS, "&Programs...", "View Programs\nPrograms"},
    CommandSpec{ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar\nToggle ToolBar"},
    CommandSpec{ID_VIEW_STATUS_BAR, "&Status Bar", "Show or hide the status bar\nToggle StatusBar"},
    CommandSpec{ID_WINDOW_CASCADE, "&Cascade", "Arrange windows so they overlap\nCascade Windows"},
    CommandSpec{ID_WINDOW_TILE_HORZ, "&Tile",
                "Arrange windows as non-overlapping tiles\nTile Windows"},
    CommandSpec{ID_WINDOW_ARRANGE, "&Arrange Icons",
                "Arrange icons at the bottom of the window\nArrange Icons"},
    CommandSpec{ID_APP_ABOUT, "&About Sondrel...",
                "Display program information, version number and copyright\nAbout"},
    CommandSpec{ID_NEXT_PANE, "", "Switch to the next window pane\nNext Pane"},
    CommandSpec{ID_PREV_PANE, "", "Switch back to the previous window pane\nPrevious Pane"},
};

// Each entry appends one key to its command's shortcuts, so a command listed twice gets both keys;
// Copy answers to Ctrl+C and Ctrl+Ins. This loop adds keys without checking for ones already
// present. The strings are parsed as QKeySequence portable text.
constexpr std::array kAccelerators{
    AcceleratorSpec{"Ctrl+C", ID_EDIT_COPY},
    AcceleratorSpec{"Ctrl+N", ID_FILE_NEW},
    AcceleratorSpec{"Ctrl+O", ID_FILE_OPEN},
    AcceleratorSpec{"Ctrl+P", ID_FILE_PRINT},
    AcceleratorSpec{"Ctrl+S", ID_FILE_SAVE},
    AcceleratorSpec{"Ctrl+V", ID_EDIT_PASTE},
    AcceleratorSpec{"Alt+Backspace", ID_EDIT_UNDO},
    AcceleratorSpec{"Del", ID_EDIT_DELETE},
    AcceleratorSpec{"Shift+Del", ID_EDIT_CUT},
    AcceleratorSpec{"F2", ID_EDIT_RENAME},
    AcceleratorSpec{"F6", ID_NEXT_PANE},
    AcceleratorSpec{"Shift+F6", ID_PREV_PANE},
    AcceleratorSpec{"Ins", ID_EDIT_INSERT},
    AcceleratorSpec{"Ctrl+Ins", ID_EDIT_COPY},
    AcceleratorSpec{"Shift+Ins", ID_EDIT_PASTE},
    AcceleratorSpec{"Ctrl+X", ID_EDIT_CUT},
    AcceleratorSpec{"Ctrl+Z", ID_EDIT_UNDO},
};

// These are merged after the accelerators, and a platform binding that the command already has is
// skipped. So Ctrl+C, which comes from both tables on most platforms, appears once in Copy's
// shortcut list.
constexpr std::array kStandardKeys{
    StandardKeySpec{ID_FILE_NEW, QKeySequence::New},
    StandardKeySpec{ID_FILE_OPEN, QKeySequence::Open},
    StandardKeySpec{ID_FILE_SAVE, QKeySequence::Save},
    StandardKeySpec{ID_FILE_PRINT, QKeySequence::Print},
    StandardKeySpec{ID_EDIT_COPY, QKeySequence::Copy},
    StandardKeySpec{ID_EDIT_CUT, QKeySequence::Cut},
    StandardKeySpec{ID_EDIT_PASTE, QKeySequence::Paste},
    StandardKeySpec{ID_EDIT_DELETE, QKeySequence::Delete},
    StandardKeySpec{ID_EDIT_UNDO, QKeySequence::Undo},
};

// The File menu used while no document window is active holds only commands that need no document.
// kRecentFiles expands into every recent-file slot action, followed by the "Recent File"
// placeholder.
constexpr std::array kFileNoDocument{
    int{ID_FILE_NEW},         int{ID_FILE_OPEN}, int{ID_FILE_IMPORT}, kSeparator,
    int{ID_FILE_PRINT_SETUP}, kSeparator,        kRecentFiles,        kSeparator,
    int{ID_APP_EXIT},
};
// The File menu shared by both list menus. Its recent-file actions are the same QAction objects as
// in kFileNoDocument, so one update shows in every menu.
constexpr std::array kFile{
    int{ID_FILE_NEW},
    int{ID_FILE_OPEN},
    int{ID_FILE_CLOSE},
    int{ID_FILE_SAVE},
    int{ID_FILE_SAVE_AS},
    int{ID_FILE_IMPORT},
    int{ID_FILE_EXPORT},
    kSeparator,
    int{ID_FILE_PRINT},
    int{ID_FILE_PRINT_PREVIEW},
    int{ID_FILE_PRINT_SETUP},
    kSeparator,
    kRecentFiles,
    kSeparator,
    int{ID_APP_EXIT},
};
// The two Edit menus differ only in their first item, the view command for their list kind. Insert
// through Paste are the same actions in both.
constexpr std::array kEditPrograms{
    int{ID_EDIT_VIEW_PROGRAM}, kSeparator,         int{ID_EDIT_INSERT}, int{ID_EDIT_DELETE},
    int{ID_EDIT_RENAME},       int{ID_EDIT_UNDO},  kSeparator,          int{ID_EDIT_CUT},
    int{ID_EDIT_COPY},         int{ID_EDIT_PASTE},
};
constexpr std::array kEditCombis{
    int{ID_EDIT_VIEW_COMBI}, kSeparator,         int{ID_EDIT_INSERT}, int{ID_EDIT_DELETE},
    int{ID_EDIT_RENAME},     int{ID_EDIT_UNDO},  kSeparator,          int{ID_EDIT_CUT},
    int{ID_EDIT_COPY},       int{ID_EDIT_PASTE},
};
constexpr std::array kViewNoDocument{int{ID_VIEW_TOOLBAR}, int{ID_VIEW_STATUS_BAR}};
// Each list's View menu offers the other list first, so the program menu opens combiprograms and
// the combi menu opens programs.
constexpr std::array kViewPrograms{int{ID_VIEW_COMBIPROGRAMS}, kSeparator, int{ID_VIEW_TOOLBAR},
                                   int{ID_VIEW_STATUS_BAR}};
constexpr std::array kViewCombis{int{ID_VIEW_PROGRAMS}, kSeparator, int{ID_VIEW_TOOLBAR},
                                 int{ID_VIEW_STATUS_BAR}};
// ID_WINDOW_CASCADE must stay first. The main frame recognises the Window popup by its first item
// and only then appends the open-window list when the popup shows.
constexpr std::array kWindow{int{ID_WINDOW_CASCADE}, int{ID_WINDOW_TILE_HORZ},
                             int{ID_WINDOW_ARRANGE}};
constexpr std::array kHelp{int{ID_APP_ABOUT}};

constexpr std::array kMainFrameMenu{
    PopupSpec{"&File", kFileNoDocument},
    PopupSpec{"&View", kViewNoDocument},
    PopupSpec{"&Help", kHelp},
};
constexpr std::array kProgramMenu{
    PopupSpec{"&File", kFile},         PopupSpec{"&Edit", kEditPrograms},
    PopupSpec{"&View", kViewPrograms}, PopupSpec{"&Window", kWindow},
    PopupSpec{"&Help", kHelp},
};
constexpr std::array kCombiMenu{
    PopupSpec{"&File", kFile},     PopupSpec{"&Edit", kEditCombis}, PopupSpec{"&View", kViewCombis},
    PopupSpec{"&Window", kWindow}, PopupSpec{"&Help", kHelp},
};

// The main frame keys its menu bars by these ids. It shows the one matching the active window's
// template resource id, or IDR_MAINFRAME when no window is active. An id missing here gives an
// empty menu bar.
constexpr std::array kMenus{
    MenuSpec{IDR_MAINFRAME, kMainFrameMenu},
    MenuSpec{IDR_SONDRLTYPE, kProgramMenu},
    MenuSpec{IDR_COMBITYPE, kCombiMenu},
};

// Separator entries carry a null icon, which is never read because the toolbar builder tests the
// id against kSeparator before using the icon.
constexpr std::array kToolBar{
    ToolButtonSpec{ID_FILE_NEW, ":/icons/new.xpm"},
    ToolButtonSpec{ID_FILE_OPEN, ":/icons/open.xpm"},
    ToolButtonSpec{ID_FILE_SAVE, ":/icons/save.xpm"},
    ToolButtonSpec{kSeparator, nullptr},
    ToolButtonSpec{ID_EDIT_CUT, ":/icons/cut.xpm"},
    ToolButtonSpec{ID_EDIT_COPY, ":/icons/copy.xpm"},
    ToolButtonSpec{ID_EDIT_PASTE, ":/icons/paste.xpm"},
    ToolButtonSpec{kSeparator, nullptr},
    ToolButtonSpec{ID_FILE_PRINT, ":/icons/print.xpm"},
    ToolButtonSpec{kSeparator, nullptr},
    ToolButtonSpec{ID_APP_ABOUT, ":/icons/about.xpm"},
};

} // namespace

// Each accessor returns a span over an array with static storage, so the span stays valid for the
// whole run and no entries are copied.
std::span<const CommandSpec> commandTable()
{
    return kCommands;
}

std::span<const AcceleratorSpec> acceleratorTable()
{
    return kAccelerators;
}

std::span<const StandardKeySpec> standardKeyTable()
{
    return kStandardKeys;
}

std::span<const MenuSpec> menuTable()
{
    return kMenus;
}

std::span<const ToolButtonSpec> toolBarButtons()
{
    return kToolBar;
}
