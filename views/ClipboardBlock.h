// A clipboard block: the bank stream of a temporary bank that holds only the
// copied records, programs or combiprograms, in the order they were copied. Its
// name is empty and its isWave2V clear, so a block of n records is
// 224 + 628 * n bytes (programs) or 224 + 176 * n bytes (combiprograms). Readers
// ignore anything after the stream and the records of the other kind.
#pragma once

#include <span>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sondrel {
class Combiprogram;
class Program;
} // namespace sondrel

// The block of these records; raises sondrel::Failure or std::bad_alloc when memory runs out.
QByteArray makeProgramBlock(std::span<const sondrel::Program* const> programs);
QByteArray makeCombiBlock(std::span<const sondrel::Combiprogram* const> combis);

// The programs (combiprograms) of a block. A block that is not a bank stream raises
// sondrel::Failure with the bank stream's reading code; nothing is allocated beyond
// what the block's bytes hold.
std::vector<sondrel::Program> readProgramBlock(const QByteArray& block);
std::vector<sondrel::Combiprogram> readCombiBlock(const QByteArray& block);

// The first format that a clipboard lists, as Paste decides on it: the X11
// bookkeeping targets (TARGETS, MULTIPLE, TIMESTAMP, SAVE_TARGETS), which come
// first when a non-Qt program owns the clipboard, and the format that Qt adds on
// its own for any image are skipped. Empty when nothing else is listed.
QString firstListedFormat(const QStringList& formats);
