// The program list of a document: the first window of every document.
#pragma once

#include <vector>

#include "views/BankListView.h"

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

protected:
    void DeleteRecords(const std::vector<int>& positions) override;
    void ViewRecord(int position) override;
    void ShowOtherView() override;
    void RegisterWithDocument(bool registered) override;
};
