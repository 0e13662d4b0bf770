// The list of a document's programs or combiprograms, as its record kind says: one
// report-style list over a table model of the document's bank, the column widths
// and sort state kept in the settings, click-to-sort, selection queries, Delete,
// Rename with in-place editing, View..., Copy, Cut and Paste, the context menu, the
// switch to the other list, and printing.
// The list changes the bank only through the document's edits and rebuilds when
// the document reports a change of its kind of records.
//   Copy   the selected records, top to bottom as shown      enabled: a row selected
//   Cut    Copy, and only when it succeeded Delete            enabled: a row selected
//   Paste  before the one selected row, otherwise at the end  enabled: fewer than two
//          rows selected and the clipboard's first listed format is the list's
// Selected rows drag as a clipboard block under the list's format; a list takes a
// drop of its format before the row under the drop point (below the last row: at the
// end), as Paste does. A drop into the list the drag came from moves the records
// (with Ctrl held: copies them); any other drop copies. Other data is refused.
#pragma once

#include <vector>

#include "shell/View.h"
#include "views/BankTreeView.h"

class BankTableModel;
class CMDIFrameWnd;
class CSondrelDoc;
class QMimeData;
class QPrinter;
struct RecordKind;

namespace sondrel {
class Bank;
}

class CBankListView : public CView, private BankTreeView::RecordDragDrop {
    Q_OBJECT

public:
    ~CBankListView() override;

    CSondrelDoc* GetDocument() const;
    const sondrel::Bank& GetBank() const;

    void OnInitialUpdate() override;
    // Rebuilds the whole list.
    void OnUpdate() override;

    // Re-reads the records of the bank and sorts them; the selection is cleared.
    void RebuildRows();
    // The bank positions of the selected rows, top to bottom as shown.
    [[nodiscard]] std::vector<int> GetSelectedPositions() const;
    // The bank position of the one selected row; -1 unless exactly one row is selected.
    [[nodiscard]] int GetSingleSelectionPosition() const;
    // Has the document remove every selected record.
    void DeleteSelection();
    // Places the selected records on the clipboard; false when none is selected or
    // the copy failed (the failure has been shown).
    bool CopySelection();
    // Selects the rows that show these bank positions and makes the first current.
    void SelectPositions(const std::vector<int>& positions);

    // Prints the list as a table on the printer (on every page the document's title).
    int PrintList(QPrinter& printer) const;

    QTreeView* GetListCtrl() const { return m_list; }
    BankTableModel* GetModel() const { return m_model; }

protected:
    CBankListView(CDocument* document, const RecordKind& kind);

    // Opens or activates the document's other list.
    virtual void ShowOtherView() = 0;
    // Sets or clears the document's pointer to its list of this kind.
    virtual void RegisterWithDocument(bool registered) = 0;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] std::vector<int> SelectedRows() const;
    [[nodiscard]] int SelectedRowCountUpToTwo() const;
    void OnBankChanged(const RecordKind* kind);
    void OnColumnClick(int column);
    void OnNameEdited(int row, int position, const QByteArray& latin1);
    void ApplyColumnWidths();
    // The least width a column gets when none is stored: its heading with room for
    // the sort arrow, and its widest cell.
    [[nodiscard]] int MinimumDefaultWidth(int column) const;
    void SaveColumnWidths();
    void Rename();
    void ViewSelected();
    void Paste();
    // Where records go in before the row: the bank position it shows, or the end when
    // it is no row.
    [[nodiscard]] int InsertionPosition(int row) const;
    void DragSelection() override;
    [[nodiscard]] Qt::DropAction DropActionFor(const QDropEvent& event) const override;
    bool DropRecords(const QDropEvent& event, Qt::DropAction action, int row) override;
    void Print(int id);
    // The main frame of the list's window; null outside one.
    [[nodiscard]] CMDIFrameWnd* MainFrame() const;

    const RecordKind& m_kind;
    BankTableModel* m_model;
    BankTreeView* m_list;
    // While records are dragged out of this list: their bank positions, as long as
    // they are still there, and the drag's data, which a drop back into the list carries.
    std::vector<int> m_draggedPositions;
    const QMimeData* m_dragData = nullptr;
    bool m_widthsPending = false;
    bool m_headerPressed = false;
    bool m_headerResized = false;
    bool m_pressedInSelection = false;
};
