// Command ids, menu and template resource numbers. The numbers are those the
// menus, accelerators and settings of the program have always used; ids of 57344
// and above are the windowing framework's standard commands.
#pragma once

enum CommandId : int {
    // The program's own commands.
    ID_FILE_IMPORT = 32772,
    ID_FILE_EXPORT = 32773,
    ID_EDIT_VIEW_PROGRAM = 32774,
    ID_VIEW_COMBIPROGRAMS = 32775,
    ID_VIEW_PROGRAMS = 32776,
    ID_EDIT_VIEW_COMBI = 32777,
    ID_EDIT_DELETE = 32778,
    ID_EDIT_INSERT = 32779,
    ID_EDIT_RENAME = 32780,

    // Standard framework commands.
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_LAST = 57631,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

// Menu resources: the main frame's menu while no document window is open, and
// the menus of the two document templates.
enum MenuId : int {
    IDR_MAINFRAME = 128,
    IDR_SONDRLTYPE = 129,
    IDR_COMBITYPE = 133,
};

// Number of entries in the recent-file list.
inline constexpr int kRecentFileCount = 5;

// The status bar's lock-key panes, left to right after the message pane.
enum IndicatorId : int {
    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,
};
