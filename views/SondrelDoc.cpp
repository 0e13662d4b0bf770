/*
 * Implements the bank document's edits: each forwards to the matching RecordKind function on the
 * owned bank, then calls Changed, which sets the modified flag and emits bankChanged once. The
 * constructor registers the import and export commands, which hand the document to the bank file
 * helpers. The Show functions bring a view of each kind forward, or open one through its template.
 */
#include "views/SondrelDoc.h"

#include <algorithm>

#include "files/BankStream.h"
#include "model/Bank.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocTemplate.h"
#include "shell/MDIFrameWnd.h"
#include "shell/View.h"
#include "views/BankFileCommands.h"
#include "views/RecordKind.h"

namespace {

void activateOrOpen(CSondrelDoc* document, CView* view, CDocTemplate* docTemplate)
{
    // Without a template or a main frame there is nowhere to show a window.
    if (!docTemplate || !docTemplate->GetMainFrame()) {
        return;
    }
    if (view && view->GetParentFrame()) {
        docTemplate->GetMainFrame()->MDIActivate(view->GetParentFrame());
        return;
    }
    docTemplate->InitialUpdateFrame(docTemplate->CreateNewFrame(document));
}

} // namespace

CSondrelDoc::CSondrelDoc(CDocTemplate* combiTemplate)
    : m_pCombiTemplate(combiTemplate),
      m_pBank(std::make_unique<sondrel::Bank>(sondrel::kDocumentPrograms, sondrel::kDocumentCombis))
{
    AddCommands({
        {ID_FILE_IMPORT, [this] { OnFileImport(); }, {}},
        {ID_FILE_EXPORT, [this] { OnFileExport(); }, {}},
    });
}

CSondrelDoc::~CSondrelDoc() = default;

void CSondrelDoc::Serialize(sondrel::Archive& archive)
{
    sondrel::serialize(*m_pBank, archive);
}

void CSondrelDoc::RenameRecord(const RecordKind& kind, int position, std::string_view latin1)
{
    kind.rename(*m_pBank, position, latin1);
    Changed(&kind);
}

void CSondrelDoc::DeleteRecords(const RecordKind& kind, std::span<const int> positions)
{
    kind.remove(*m_pBank, positions);
    Changed(&kind);
}

void CSondrelDoc::InsertRecords(const RecordKind& kind, int position, const sondrel::Bank& source)
{
    const int countBefore = kind.count(*m_pBank);
    try {
        kind.insert(*m_pBank, source, position);
    } catch (...) {
        // A failed insertion may have moved records: the lists are built afresh.
        if (kind.count(*m_pBank) != countBefore) {
            SetModifiedFlag(true);
        }
        emit bankChanged(&kind);
        throw;
    }
    Changed(&kind);
}

// Records that already stand together, in order, where they would go are left alone:
// a drop of a run onto itself changes nothing.
int CSondrelDoc::MoveRecords(const RecordKind& kind, std::span<const int> positions,
                             int destination)
{
    // The positions form a run when each is one more than the one before, as in {3, 4, 5}; an
    // empty or single-element span also counts as a run.
    const bool run = std::adjacent_find(positions.begin(), positions.end(),
                                        [](int a, int b) { return b != a + 1; }) == positions.end();
    // For the run {3, 4, 5}, any destination from 3 to 6 leaves it where it stands: no move, no
    // modified flag and no signal. An empty selection returns destination unchanged.
    if (positions.empty() ||
        (run && destination >= positions.front() && destination <= positions.back() + 1)) {
        return positions.empty() ? destination : positions.front();
    }
    const int first = kind.move(*m_pBank, positions, destination);
    Changed(&kind);
    return first;
}

void CSondrelDoc::ReplaceBank(const sondrel::Bank& bank)
{
    m_pBank->assign(bank);
    Changed(nullptr);
}

void CSondrelDoc::Changed(const RecordKind* kind)
{
    SetModifiedFlag(true);
    emit bankChanged(kind);
}

void CSondrelDoc::OnFileImport()
{
    ImportBankFile(*this);
}

void CSondrelDoc::OnFileExport()
{
    ExportBankFile(*this);
}

void CSondrelDoc::ShowProgramView()
{
    activateOrOpen(this, m_pProgramView, GetDocTemplate());
}

void CSondrelDoc::ShowCombiView()
{
    activateOrOpen(this, m_pCombiView, m_pCombiTemplate);
}
