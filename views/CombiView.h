// The combiprogram list of a document, opened from its program list.
#pragma once

#include <vector>

#include "views/BankListView.h"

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

protected:
    void DeleteRecords(const std::vector<int>& positions) override;
    void ViewRecord(int position) override;
    void ShowOtherView() override;
    void RegisterWithDocument(bool registered) override;
};
