// A bank's program names as Qt strings, for tests that compare what a list or a bank
// holds after an edit.
#pragma once

#include <QString>
#include <QStringList>

#include <string_view>

#include "model/Bank.h"
#include "model/Program.h"

inline QString programName(const sondrel::Program& program)
{
    const std::string_view text = program.nameText();
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline QStringList programNames(const sondrel::Bank& bank)
{
    QStringList names;
    for (int i = 0; i < bank.programCount(); ++i) {
        names.append(programName(bank.program(i)));
    }
    return names;
}
