// What the program list and the combiprogram list share: one report-style list
// over a table model of the document's bank, the column widths and sort state kept
// in the settings, click-to-sort, selection queries, Delete, Rename with in-place
// editing, View..., Copy, Cut and Paste, the context menu, the switch to the other
// list, and printing.
// Every change through the list marks the document modified and rebuilds the rows.
#pragma once

#include <memory>
#include <vector>

#include "shell/View.h"
#include "views/ClipboardCommands.h"
#include "views/ListSettings.h"

class BankTableModel;
class CMDIFrameWnd;
class CSondrelDoc;
class QPrinter;
class QTreeView;

namespace sondrel {
class Bank;
}

class CBankListView : public CView {
    Q_OBJECT

public:
    ~CBankListView() override;

    CSondrelDoc* GetDocument() const;
    sondrel::Bank& GetBank() const;

    void OnInitialUpdate() override;
    // Every document update rebuilds the whole list.
    void OnUpdate(CView* sender) override;

    // Edit > Copy, Cut and Paste come first, then the commands every list has.
    bool OnCmdMsg(int id) override;
    std::optional<bool> OnUpdateCmdUI(int id) override;

    // Re-reads the records of the bank and sorts them; the selection is cleared.
    void RebuildRows();
    // The bank positions of the selected rows, top to bottom as shown.
    [[nodiscard]] std::vector<int> GetSelectedPositions() const;
    // The bank position of the one selected row; -1 unless exactly one row is selected.
    [[nodiscard]] int GetSingleSelectionPosition() const;
    // Removes every selected record from the bank in one pass, marks the document
    // modified and rebuilds.
    void DeleteSelection();
    // Writes the current width of every column to the settings.
    void SaveColumnWidths();
    // Selects the rows that show these bank positions and makes the first current.
    void SelectPositions(const std::vector<int>& positions);

    // Prints the list as a table on the printer (on every page the document's title).
    int PrintList(QPrinter& printer) const;

    QTreeView* GetListCtrl() const { return m_list; }
    BankTableModel* GetModel() const { return m_model; }
    [[nodiscard]] SortState GetSortState() const;

protected:
    struct Kind {
        const ListSettingsNames* settings;
        int viewCommand;   // Edit > View... of this list
        int switchCommand; // View > Programs... / Combiprograms...
        ClipboardCommands::Kind records;
    };

    // model: the list's rows (the view takes ownership).
    CBankListView(CDocument* document, BankTableModel* model, const Kind& kind);

    // Removes the records at these bank positions (each once, any order) in one pass.
    virtual void DeleteRecords(const std::vector<int>& positions) = 0;
    // Opens the parameter dialog of the record at this position.
    virtual void ViewRecord(int position) = 0;
    // Opens or activates the document's other list.
    virtual void ShowOtherView() = 0;
    // Sets or clears the document's pointer to its list of this kind.
    virtual void RegisterWithDocument(bool registered) = 0;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] std::vector<int> SelectedRows() const;
    [[nodiscard]] int SelectedRowCountUpToTwo() const;
    void OnColumnClick(int column);
    void OnNameEdited(int row);
    void ApplyColumnWidths();
    void Rename();
    void ViewSelected();
    void Print(int id);
    // The main frame of the list's window; null outside one.
    [[nodiscard]] CMDIFrameWnd* MainFrame() const;

    BankTableModel* m_model;
    QTreeView* m_list;
    Kind m_kind;
    ClipboardCommands m_clipboard;
    bool m_widthsPending = false;
    bool m_headerPressed = false;
    bool m_headerResized = false;
};
