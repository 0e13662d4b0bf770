// The combiprogram list of a document, opened from its program list.
#pragma once

#include <vector>

#include "views/BankListView.h"
#include "views/ClipboardCommands.h"

namespace sondrel {
class Combiprogram;
}

class CCombiView : public CBankListView {
    Q_OBJECT

public:
    explicit CCombiView(CDocument* document);
    ~CCombiView() override;

    // The one selected combiprogram, or null unless exactly one row is selected.
    sondrel::Combiprogram* GetSingleSelection() const;
    // The selected combiprograms, top to bottom as shown; valid until the bank changes.
    void GetSelectedRecords(std::vector<sondrel::Combiprogram*>& records) const;

    // Edit > Copy, Cut and Paste come first, then the shared commands.
    bool OnCmdMsg(int id) override;
    std::optional<bool> OnUpdateCmdUI(int id) override;

protected:
    void DeleteRecords(const std::vector<int>& positions) override;
    void ViewRecord(int position) override;
    void ShowOtherView() override;
    void RegisterWithDocument(bool registered) override;

private:
    ClipboardCommands m_clipboard{*this, ClipboardCommands::Kind::Combis};
};
