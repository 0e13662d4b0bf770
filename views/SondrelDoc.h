// A bank document: owns one Bank of 87 programs and 20 combiprograms for its
// whole life, stores it in the native ".sdr" file (the bank stream), and is shown
// in at most one program list and one combiprogram list.
//
// Every change of the bank goes through the document's few edits: each is one
// call with all it needs (the place where an undo stack would record it), marks
// the document modified and tells the lists once through bankChanged.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "shell/Document.h"

struct RecordKind;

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

    // Gives the record at position the name (Latin-1, at most 27 characters kept).
    void RenameRecord(const RecordKind& kind, int position, std::string_view latin1);
    // Removes the records at these positions, each once, in one pass.
    void DeleteRecords(const RecordKind& kind, std::span<const int> positions);
    // Inserts every record of that kind in source, in order, from position on. Raises
    // Failure when memory runs out; records that moved by then are still reported.
    void InsertRecords(const RecordKind& kind, int position, const sondrel::Bank& source);
    // Moves the records at these positions, in this order, to stand together before
    // the first record at or after destination that stays (the end when none does),
    // in one step; returns the position of the first moved record. Records that stand
    // there already change nothing. Raises Failure when memory runs out, and then
    // nothing has changed.
    int MoveRecords(const RecordKind& kind, std::span<const int> positions, int destination);
    // Becomes a copy of bank (its isWave2V stays); raises Failure when memory runs out,
    // and then nothing is reported.
    void ReplaceBank(const sondrel::Bank& bank);

    void Serialize(sondrel::Archive& archive) override;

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

signals:
    // The records of that kind changed (null: the whole bank): the lists rebuild.
    void bankChanged(const RecordKind* kind);

private:
    // Marks the document modified and tells the lists.
    void Changed(const RecordKind* kind);

    CDocTemplate* m_pCombiTemplate;
    std::unique_ptr<sondrel::Bank> m_pBank;
};
