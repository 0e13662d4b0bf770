// What differs between the two kinds of record a bank lists, programs and
// combiprograms, as one description each. The one list view, table model,
// clipboard path and parameter dialog that serve both read it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "listings/CellTexts.h"
#include "views/ListIcons.h"
#include "views/ListSettings.h"

class QWidget;

namespace sondrel {
class Bank;
}

// How a column orders the rows: by name, by position in the bank, by a number,
// or by its cell text.
enum class SortKey { Name, Position, Number, Text };

struct RecordKind {
    // The list: columns, where its layout is kept, sort keys, row icons, cell texts.
    std::span<const sondrel::ColumnSpec> columns;
    ListSettingsNames settings;
    SortKey (*sortKey)(int column);
    // The key of a SortKey::Number column.
    std::int32_t (*numberKey)(const sondrel::Bank& bank, int position, int column);
    RowIcon (*icon)(const sondrel::Bank& bank, int position);
    std::string (*cellText)(const sondrel::Bank& bank, int position, int column);

    // The records of the bank.
    int (*count)(const sondrel::Bank& bank);
    std::string_view (*name)(const sondrel::Bank& bank, int position);
    void (*rename)(sondrel::Bank& bank, int position, std::string_view latin1);
    // Each listed position once, in one pass.
    void (*remove)(sondrel::Bank& bank, std::span<const int> positions);
    // Every record of this kind in source, in order, from position on; raises Failure
    // when memory runs out.
    void (*insert)(sondrel::Bank& bank, const sondrel::Bank& source, int position);
    // The records at these positions, in this order, put back together before the
    // first record at or after destination that stays; returns where the first one
    // went. Raises Failure when memory runs out, and then nothing has changed.
    int (*move)(sondrel::Bank& bank, std::span<const int> positions, int destination);
    // A bank that holds copies of the records at these positions, in this order, and
    // nothing else: empty name, isWave2V clear, no records of the other kind.
    sondrel::Bank (*extract)(const sondrel::Bank& bank, std::span<const int> positions);

    // The clipboard format of a block of these records.
    const char* clipboardFormat;
    // Edit > View... and the switch to the other list (View > Combiprograms... / Programs...).
    int viewCommand;
    int switchCommand;
    // Runs the parameter dialog of the record at position.
    void (*viewParameters)(QWidget* parent, const sondrel::Bank& bank, int position);
};

extern const RecordKind kProgramRecords;
extern const RecordKind kCombiRecords;
