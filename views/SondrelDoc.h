// A bank document: owns one Bank of 87 programs and 20 combiprograms for its
// whole life, stores it in the native ".sdr" file (the bank stream), and is shown
// in at most one program list and one combiprogram list.
#pragma once

#include <memory>

#include "shell/Document.h"

namespace sondrel {
class Bank;
}

class CSondrelDoc : public CDocument {
    Q_OBJECT
public:
    // combiTemplate opens the document's combiprogram window (not owned; may be null).
    explicit CSondrelDoc(CDocTemplate* combiTemplate = nullptr);
    ~CSondrelDoc() override;

    // The document's bank; never null, the same object for the document's life.
    sondrel::Bank* GetBank() const { return m_pBank.get(); }

    void Serialize(sondrel::Archive& archive) override;

    bool OnCmdMsg(int id) override;
    std::optional<bool> OnUpdateCmdUI(int id) override;

    // File > Import... and File > Export... (views/BankFileCommands.h).
    void OnFileImport();
    void OnFileExport();

    // Activate the document's window of that kind, or open one.
    void ShowProgramView();
    void ShowCombiView();

    // The registered views of each kind, or null; not owned. Each view sets its
    // pointer in OnInitialUpdate and clears it when it goes away.
    CView* m_pProgramView = nullptr;
    CView* m_pCombiView = nullptr;

private:
    CDocTemplate* m_pCombiTemplate;
    std::unique_ptr<sondrel::Bank> m_pBank;
};
