// A clipboard block: the bank stream of a temporary bank that holds only the
// copied records, programs or combiprograms, in the order they were copied. Its
// name is empty and its isWave2V clear, so a block of n records is
// 224 + 628 * n bytes (programs) or 224 + 176 * n bytes (combiprograms). Readers
// ignore anything after the stream and the records of the other kind.
#pragma once

#include <span>

#include <QByteArray>
#include <QString>
#include <QStringList>

struct RecordKind;

namespace sondrel {
class Bank;
}

// The block of the records of that kind at these positions of bank, in this order;
// raises sondrel::Failure or std::bad_alloc when memory runs out.
QByteArray makeBlock(const RecordKind& kind, const sondrel::Bank& bank,
                     std::span<const int> positions);

// The bank a block holds. A block that is not a bank stream raises sondrel::Failure
// with the bank stream's reading code; nothing is allocated beyond what the block's
// bytes hold.
sondrel::Bank readBlock(const QByteArray& block);

// The first format that a clipboard lists, as Paste decides on it: the X11
// bookkeeping targets (TARGETS, MULTIPLE, TIMESTAMP, SAVE_TARGETS), which come
// first when a non-Qt program owns the clipboard, and the format that Qt adds on
// its own for any image are skipped. Empty when nothing else is listed.
QString firstListedFormat(const QStringList& formats);
