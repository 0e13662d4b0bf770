/*
 * Flattens a record into the fixed array that DuplicateFinder hashes and compares: for a program
 * the globals, then group a, then group b.
 */
#include "model/SoundValues.h"

#include <algorithm>

namespace sondrel {

ProgramSoundValues soundValues(const Program& program)
{
    ProgramSoundValues values;
    auto out = std::copy(program.global.begin(), program.global.end(), values.begin());
    for (const auto& group : program.group) {
        out = std::copy(group.begin(), group.end(), out);
    }
    return values;
}

CombiSoundValues soundValues(const Combiprogram& combi)
{
    CombiSoundValues values;
    auto out = values.begin();
    *out++ = combi.used;
    out = std::copy(combi.bank.begin(), combi.bank.end(), out);
    *out++ = combi.kbm;
    *out++ = combi.leadByte;
    *out++ = combi.multi;
    // The order of the writes must stay the same for every record, because equal arrays are what
    // make two records duplicates.
    for (const CombiGroup& group : combi.groups) {
        *out++ = group.bk;
        *out++ = group.det;
        out = std::copy(group.spl.begin(), group.spl.end(), out);
    }
    return values;
}

} // namespace sondrel
