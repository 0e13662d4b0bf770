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
#pragma once

#include <vector>

#include "shell/View.h"

class BankTableModel;
class CMDIFrameWnd;
class CSondrelDoc;
class QPrinter;
class QTreeView;
struct RecordKind;

namespace sondrel {
class Bank;
}

class CBankListView : public CView {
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
    void Print(int id);
    // The main frame of the list's window; null outside one.
    [[nodiscard]] CMDIFrameWnd* MainFrame() const;

    const RecordKind& m_kind;
    BankTableModel* m_model;
    QTreeView* m_list;
    bool m_widthsPending = false;
    bool m_headerPressed = false;
    bool m_headerResized = false;
    bool m_pressedInSelection = false;
};
