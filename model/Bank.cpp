#include "model/Bank.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "model/Failure.h"

namespace sondrel {
namespace {

const Program& defaultProgram()
{
    static const Program prototype;
    return prototype;
}

// Grows a record array so that the slots past the old count hold fresh defaults,
// even where an earlier shrink left older records behind.
template <typename Record>
void growTo(std::vector<Record>& records, std::int32_t& count, int wanted, const Record& prototype)
{
    if (wanted > count) {
        records.resize(static_cast<std::size_t>(count));
        records.resize(static_cast<std::size_t>(wanted), prototype);
    }
    count = wanted;
}

template <typename Record>
void removeRange(std::vector<Record>& records, std::int32_t& count, int start, int n)
{
    if (start < 0 || n <= 0 || start >= count) {
        return;
    }
    const int removed = std::min(n, count - start);
    auto first = records.begin() + start;
    std::move(first + removed, records.begin() + count, first);
    count -= removed;
}

// Keeps every record whose position is not listed, in order, in one pass.
template <typename Record>
void removePositions(std::vector<Record>& records, std::int32_t& count,
                     std::span<const int> positions)
{
    std::vector<char> doomed(static_cast<std::size_t>(count), 0);
    bool any = false;
    for (int p : positions) {
        if (p >= 0 && p < count) {
            doomed[static_cast<std::size_t>(p)] = 1;
            any = true;
        }
    }
    if (!any) {
        return;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        if (!doomed[i]) {
            if (kept != i) {
                records[kept] = std::move(records[i]);
            }
            ++kept;
        }
    }
    count = static_cast<std::int32_t>(kept);
}

template <typename Record>
bool aliases(const std::vector<Record>& records, std::span<const Record> span)
{
    if (span.empty() || records.empty()) {
        return false;
    }
    const Record* begin = records.data();
    const Record* end = begin + records.size();
    return !(span.data() + span.size() <= begin || span.data() >= end);
}

} // namespace

Bank::Bank(int programs, int combis)
{
    std::memset(name, 0, sizeof name);
    resize(programs, combis);
}

bool Bank::resize(int programs, int combis)
{
    if (programs < 0 || combis < 0) {
        throw Failure(1, "negative record count");
    }
    try {
        growTo(m_programs, m_programCount, programs, defaultProgram());
        growTo(m_combis, m_combiCount, combis, Combiprogram{});
    } catch (const std::bad_alloc&) {
        throw Failure(1, "out of memory");
    } catch (const std::length_error&) {
        throw Failure(1, "out of memory");
    }
    return true;
}

void Bank::assign(const Bank& other)
{
    if (&other == this) {
        return;
    }
    resize(other.m_programCount, other.m_combiCount);
    std::memcpy(name, other.name, sizeof name);
    std::copy_n(other.m_programs.begin(), other.m_programCount, m_programs.begin());
    std::copy_n(other.m_combis.begin(), other.m_combiCount, m_combis.begin());
}

int Bank::insertProgram(const Program* program, int index)
{
    if (program == nullptr) {
        return -1;
    }
    insertPrograms(std::span<const Program>(program, 1), index);
    return index;
}

int Bank::insertCombi(const Combiprogram* combi, int index)
{
    if (combi == nullptr) {
        return -1;
    }
    insertCombis(std::span<const Combiprogram>(combi, 1), index);
    return index;
}

void Bank::insertPrograms(std::span<const Program> programs, int index)
{
    if (programs.empty()) {
        return;
    }
    const std::vector<Program> own = aliases(m_programs, programs)
                                         ? std::vector<Program>(programs.begin(), programs.end())
                                         : std::vector<Program>{};
    const std::span<const Program> source = own.empty() ? programs : std::span<const Program>(own);
    if (index > m_programCount) {
        resize(index, m_combiCount);
    }
    try {
        m_programs.resize(static_cast<std::size_t>(m_programCount));
        m_programs.insert(m_programs.begin() + index, source.begin(), source.end());
    } catch (const std::bad_alloc&) {
        throw Failure(1, "out of memory");
    }
    m_programCount = static_cast<std::int32_t>(m_programs.size());
}

void Bank::insertCombis(std::span<const Combiprogram> combis, int index)
{
    if (combis.empty()) {
        return;
    }
    const std::vector<Combiprogram> own =
        aliases(m_combis, combis) ? std::vector<Combiprogram>(combis.begin(), combis.end())
                                  : std::vector<Combiprogram>{};
    const std::span<const Combiprogram> source =
        own.empty() ? combis : std::span<const Combiprogram>(own);
    if (index > m_combiCount) {
        resize(m_programCount, index);
    }
    try {
        m_combis.resize(static_cast<std::size_t>(m_combiCount));
        m_combis.insert(m_combis.begin() + index, source.begin(), source.end());
    } catch (const std::bad_alloc&) {
        throw Failure(1, "out of memory");
    }
    m_combiCount = static_cast<std::int32_t>(m_combis.size());
}

void Bank::deletePrograms(int start, int count)
{
    removeRange(m_programs, m_programCount, start, count);
}

void Bank::deleteCombis(int start, int count)
{
    removeRange(m_combis, m_combiCount, start, count);
}

void Bank::deleteProgramsAt(std::span<const int> positions)
{
    removePositions(m_programs, m_programCount, positions);
}

void Bank::deleteCombisAt(std::span<const int> positions)
{
    removePositions(m_combis, m_combiCount, positions);
}

int Bank::positionOf(const Program* program) const
{
    const Program* begin = m_programs.data();
    if (program == nullptr || begin == nullptr || program < begin ||
        program >= begin + m_programCount) {
        return -1;
    }
    return static_cast<int>(program - begin);
}

int Bank::positionOf(const Combiprogram* combi) const
{
    const Combiprogram* begin = m_combis.data();
    if (combi == nullptr || begin == nullptr || combi < begin || combi >= begin + m_combiCount) {
        return -1;
    }
    return static_cast<int>(combi - begin);
}

} // namespace sondrel
