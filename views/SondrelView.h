// The program list of a document: the first window of every document.
#pragma once

#include <vector>

#include "views/BankListView.h"
#include "views/ClipboardCommands.h"

namespace sondrel {
class Program;
}

class CSondrelView : public CBankListView {
    Q_OBJECT

public:
    explicit CSondrelView(CDocument* document);
    ~CSondrelView() override;

    // The one selected program, or null unless exactly one row is selected.
    sondrel::Program* GetSingleSelection() const;
    // The selected programs, top to bottom as shown; valid until the bank changes.
    void GetSelectedRecords(std::vector<sondrel::Program*>& records) const;

    // Edit > Copy, Cut and Paste come first, then the shared commands.
    bool OnCmdMsg(int id) override;
    std::optional<bool> OnUpdateCmdUI(int id) override;

protected:
    void DeleteRecords(const std::vector<int>& positions) override;
    void ViewRecord(int position) override;
    void ShowOtherView() override;
    void RegisterWithDocument(bool registered) override;

private:
    ClipboardCommands m_clipboard{*this, ClipboardCommands::Kind::Programs};
};
