/*
 * Wires one list view's Copy, Cut and Paste to the shared Clipboard, taking the program or
 * combiprogram path from m_kind. OnCmdMsg runs a command and OnUpdateCmdUI reports whether it is
 * enabled. The view asks again whenever the clipboard's first format changes. CopySelection
 * gathers pointers to the selected records for Clipboard::copy. Paste inserts at the single
 * selected position or at the end, then marks the document modified when records changed and
 * rebuilds the rows. Format and RecordCount keep the choice between the two kinds in one place.
 */
#include "views/ClipboardCommands.h"

#include <vector>

#include "model/Bank.h"
#include "shell/CommandIds.h"
#include "views/BankListView.h"
#include "views/Clipboard.h"
#include "views/SondrelDoc.h"

ClipboardCommands::ClipboardCommands(CBankListView& view, Kind kind) : m_view(view), m_kind(kind)
{
    // Because the view is the context object, Qt drops this connection when the view is destroyed.
    QObject::connect(&Clipboard::instance(), &Clipboard::firstFormatChanged, &view,
                     &CView::commandStateChanged);
}

bool ClipboardCommands::OnCmdMsg(int id)
{
    switch (id) {
    case ID_EDIT_COPY:
        CopySelection();
        return true;
    case ID_EDIT_CUT:
        // Deletion depends on the copy's result, so a failed copy never loses the selected
        // records.
        if (CopySelection()) {
            m_view.DeleteSelection();
        }
        // The command counts as handled whether or not anything was copied.
        return true;
    case ID_EDIT_PASTE:
        Paste();
        return true;
    default:
        return false;
    }
}

std::optional<bool> ClipboardCommands::OnUpdateCmdUI(int id)
{
    switch (id) {
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
        return !m_view.GetSelectedPositions().empty();
    case ID_EDIT_PASTE:
        // With two or more rows selected there is no single insertion point, so Paste is disabled.
        return m_view.GetSelectedPositions().size() < 2 && Clipboard::instance().holds(Format());
    default:
        return std::nullopt;
    }
}

bool ClipboardCommands::CopySelection()
{
    sondrel::Bank& bank = m_view.GetBank();
    const std::vector<int> positions = m_view.GetSelectedPositions();
    if (m_kind == Kind::Programs) {
        std::vector<const sondrel::Program*> programs;
        for (const int position : positions) {
            // These pointers refer to the bank's own records, and nothing here changes the bank
            // before copy uses them.
            programs.push_back(&bank.program(position));
        }
        return Clipboard::instance().copy(&m_view, Format(), programs);
    }
    std::vector<const sondrel::Combiprogram*> combis;
    for (const int position : positions) {
        combis.push_back(&bank.combi(position));
    }
    return Clipboard::instance().copy(&m_view, Format(), combis);
}

void ClipboardCommands::Paste()
{
    sondrel::Bank& bank = m_view.GetBank();
    // A negative value sends the paste to the end. For example, with 64 programs and no single
    // selected row, position becomes 64.
    const int selected = m_view.GetSingleSelectionPosition();
    const int countBefore = RecordCount();
    const int position = selected >= 0 ? selected : countBefore;
    Clipboard& clipboard = Clipboard::instance();
    const Clipboard::PasteResult result =
        m_kind == Kind::Programs ? clipboard.pastePrograms(&m_view, Format(), bank, position)
                                 : clipboard.pasteCombis(&m_view, Format(), bank, position);
    // A refused paste leaves the bank as it was, so the modified flag and the rows stay untouched.
    if (result == Clipboard::PasteResult::Refused) {
        return;
    }
    // A failed insertion may still have moved records: the rows are built afresh.
    if (result == Clipboard::PasteResult::Inserted || RecordCount() != countBefore) {
        m_view.GetDocument()->SetModifiedFlag(true);
    }
    // Every result other than Refused rebuilds the rows, including a failed insertion.
    m_view.RebuildRows();
}

QString ClipboardCommands::Format() const
{
    return QLatin1String(m_kind == Kind::Programs ? kProgramClipboardFormat
                                                  : kCombiClipboardFormat);
}

int ClipboardCommands::RecordCount() const
{
    const sondrel::Bank& bank = m_view.GetBank();
    return m_kind == Kind::Programs ? bank.programCount() : bank.combiCount();
}
