// Edit > Copy, Cut and Paste of one list view. The program list moves programs in
// the application's program format, the combiprogram list combiprograms in its
// combiprogram format; records of the other kind in a block are ignored.
//   Copy  the selected records, top to bottom as shown      enabled: a row selected
//   Cut   Copy, and only when it succeeded Delete            enabled: a row selected
//   Paste before the one selected row, otherwise at the end  enabled: fewer than two
//         rows selected and the clipboard's first listed format is the view's
#pragma once

#include <optional>

#include <QString>

class CBankListView;

class ClipboardCommands {
public:
    enum class Kind { Programs, Combis };

    // Follows the clipboard, so the view's command state changes with it.
    ClipboardCommands(CBankListView& view, Kind kind);

    // Runs Copy, Cut or Paste; false for any other command.
    bool OnCmdMsg(int id);
    // Copy, Cut and Paste's enabled state; nothing for any other command.
    std::optional<bool> OnUpdateCmdUI(int id);

    // Places the selected records on the clipboard; false when none is selected or
    // the copy failed (the failure has been shown).
    bool CopySelection();
    void Paste();

private:
    [[nodiscard]] QString Format() const;
    [[nodiscard]] int RecordCount() const;

    CBankListView& m_view;
    Kind m_kind;
};
