/*
 * Fills the two RecordKind tables, one for programs and one for combiprograms, that let the shared
 * list, model, clipboard and dialog code treat both kinds alike. Each entry fills the field in the
 * order RecordKind declares them, so two swapped entries of the same type still compile. The
 * lambdas capture nothing, which lets them convert to the plain function pointers the struct
 * holds. Both tables are constexpr and built at compile time.
 */
#include "views/RecordKind.h"

#include <vector>

#include "dialogs/CombiParamsDialog.h"
#include "dialogs/ProgramParamsDialog.h"
#include "model/Bank.h"
#include "shell/CommandIds.h"
#include "shell/UserPrompts.h"

using namespace sondrel;

namespace {

// The dialog gets pointers to the bank and the record, not copies; both outlive the modal run,
// which ends before this function returns.
template <class Dialog, class Record>
void runParamsDialog(QWidget* parent, const Bank& bank, const Record& record)
{
    Dialog dialog(parent);
    dialog.m_bank = &bank;
    dialog.m_record = &record;
    UserPrompts::instance().runModal(dialog);
}

SortKey programSortKey(int column)
{
    switch (column) {
    case kProgramName:
        return SortKey::Name;
    case kProgramWavetable:
    case kProgramKbdMode:
    case kProgramSplit:
    case kProgramTruePpg:
        return SortKey::Number;
    default:
        return SortKey::Position;
    }
}

// The split key is the stored value also for Wave 2.V programs, which show "--".
std::int32_t programNumberKey(const Bank& bank, int position, int column)
{
    const Program& p = bank.program(position);
    switch (column) {
    case kProgramWavetable:
        return p.global[kWavetable];
    case kProgramKbdMode:
        return p.global[kKeyboardMode];
    case kProgramSplit:
        return p.global[kKeyboardSplit];
    case kProgramTruePpg:
        return p.global[kTruePpg] != 0 ? 1 : 0;
    default:
        return 0;
    }
}

// Bank A and Bank B are the only Number columns, so combiNumberKey is reached only for those two.
SortKey combiSortKey(int column)
{
    switch (column) {
    case kCombiName:
        return SortKey::Name;
    case kCombiBanks:
        return SortKey::Text;
    case kCombiBankA:
    case kCombiBankB:
        return SortKey::Number;
    default:
        return SortKey::Position;
    }
}

// Any column other than Bank A reads the second group's bk, which is why callers must use it only
// for the Number columns.
std::int32_t combiNumberKey(const Bank& bank, int position, int column)
{
    const Combiprogram& c = bank.combi(position);
    return column == kCombiBankA ? c.groups[0].bk : c.groups[1].bk;
}

} // namespace

constexpr RecordKind kProgramRecords{
    kProgramColumns,
    kProgramListSettings,
    programSortKey,
    programNumberKey,
    [](const Bank& bank, int position) {
        return bank.program(position).isWave2V ? RowIcon::Wave2VProgram : RowIcon::PpgProgram;
    },
    programCellText,
    [](const Bank& bank) { return bank.programCount(); },
    [](const Bank& bank, int position) { return bank.program(position).nameText(); },
    [](Bank& bank, int position, std::string_view latin1) {
        bank.program(position).setName(latin1);
    },
    [](Bank& bank, std::span<const int> positions) { bank.deleteProgramsAt(positions); },
    [](Bank& bank, const Bank& source, int position) {
        // The records are gathered first so the bank receives them in one insertPrograms call, in
        // source order; for a source with three programs they land at position, position + 1 and
        // position + 2.
        std::vector<Program> programs;
        programs.reserve(static_cast<std::size_t>(source.programCount()));
        for (int i = 0; i < source.programCount(); ++i) {
            programs.push_back(source.program(i));
        }
        bank.insertPrograms(programs, position);
    },
    [](Bank& bank, std::span<const int> positions, int destination) {
        return bank.movePrograms(positions, destination);
    },
    [](const Bank& bank, std::span<const int> positions) {
        // The copy is sized to exactly the selected programs and no combis, so for positions {5,
        // 2} it holds program 5 at index 0 and program 2 at index 1.
        Bank copy(static_cast<int>(positions.size()), 0);
        for (std::size_t k = 0; k < positions.size(); ++k) {
            copy.program(static_cast<int>(k)) = bank.program(positions[k]);
        }
        return copy;
    },
    "CF_SondrelProgram",
    ID_EDIT_VIEW_PROGRAM,
    ID_VIEW_COMBIPROGRAMS,
    [](QWidget* parent, const Bank& bank, int position) {
        runParamsDialog<CProgramParamsDialog>(parent, bank, bank.program(position));
    },
};

constexpr RecordKind kCombiRecords{
    kCombiColumns,
    kCombiListSettings,
    combiSortKey,
    combiNumberKey,
    [](const Bank& bank, int position) {
        // A combi whose used field is nonzero gets a check mark; otherwise a blank icon.
        return bank.combi(position).used != 0 ? RowIcon::CheckMark : RowIcon::Blank;
    },
    combiCellText,
    [](const Bank& bank) { return bank.combiCount(); },
    [](const Bank& bank, int position) { return bank.combi(position).nameText(); },
    [](Bank& bank, int position, std::string_view latin1) { bank.combi(position).setName(latin1); },
    [](Bank& bank, std::span<const int> positions) { bank.deleteCombisAt(positions); },
    [](Bank& bank, const Bank& source, int position) {
        std::vector<Combiprogram> combis;
        combis.reserve(static_cast<std::size_t>(source.combiCount()));
        for (int i = 0; i < source.combiCount(); ++i) {
            combis.push_back(source.combi(i));
        }
        bank.insertCombis(combis, position);
    },
    [](Bank& bank, std::span<const int> positions, int destination) {
        return bank.moveCombis(positions, destination);
    },
    [](const Bank& bank, std::span<const int> positions) {
        // Mirrors the program extract with the counts swapped: no programs, one combi per selected
        // position.
        Bank copy(0, static_cast<int>(positions.size()));
        for (std::size_t k = 0; k < positions.size(); ++k) {
            copy.combi(static_cast<int>(k)) = bank.combi(positions[k]);
        }
        return copy;
    },
    "CF_SondrelCombi",
    ID_EDIT_VIEW_COMBI,
    ID_VIEW_PROGRAMS,
    [](QWidget* parent, const Bank& bank, int position) {
        runParamsDialog<CCombiParamsDialog>(parent, bank, bank.combi(position));
    },
};
