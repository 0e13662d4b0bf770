/*
 * Keeps a bank's programs and combiprograms in two vectors with separate live counts, and
 * implements growing, inserting, deleting and reordering through templates shared by both record
 * types. A vector may hold stale records past its count after a delete or shrink; growTo and
 * insertRecords trim those before adding slots, so new slots never expose them. Allocation
 * failures inside these operations surface as Failure code 1. positionOf turns a record's address
 * back into its number, which the listings print.
 */
#include "model/Bank.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <numeric>
#include <stdexcept>

#include "model/Failure.h"

namespace sondrel {
namespace {

// One shared default program, built on first use, from which every grown or padded program slot is
// copied.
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
    // Shrinking the vector to count first drops stale records, so the second resize fills every
    // new slot from prototype: count 5 over a vector of 8, wanted 7, resizes to 5 and then to 7
    // with defaults.
    if (wanted > count) {
        records.resize(static_cast<std::size_t>(count));
        records.resize(static_cast<std::size_t>(wanted), prototype);
    }
    // Without growth only the count drops; the records past it stay in the vector until a later
    // grow trims them.
    count = wanted;
}

// The positions start, start + 1, ... of at most count records that lie in the bank;
// none when start is negative or count not positive.
std::vector<int> positionsFrom(int start, int count, std::int32_t size)
{
    std::vector<int> positions;
    // Clamps count to what lies from start on: start 85, count 10, size 87 gives positions 85 and
    // 86.
    if (start >= 0 && count > 0 && start < size) {
        positions.resize(static_cast<std::size_t>(std::min(count, size - start)));
        std::iota(positions.begin(), positions.end(), start);
    }
    return positions;
}

// Keeps every record whose position is not listed, in order, in one pass.
template <typename Record>
void removePositions(std::vector<Record>& records, std::int32_t& count,
                     std::span<const int> positions)
{
    // One mark per live record, so a position listed twice is removed once and positions outside
    // the bank are ignored.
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
    // Compacts kept records toward the front in their order; the vector is not shrunk, so
    // moved-from records remain past the new count.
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

// Whether p lies in [begin, begin + n); std::less orders unrelated pointers too.
template <typename Record> bool within(const Record* p, const Record* begin, std::size_t n)
{
    // std::less gives a total order even for pointers into different arrays, where the built-in <
    // is unspecified.
    const std::less<const Record*> before;
    return begin != nullptr && !before(p, begin) && before(p, begin + n);
}

// Inserts copies of source at index, padding with defaults up to index. A source
// that lies in the array itself is copied out before the array can move.
template <typename Record>
void insertRecords(std::vector<Record>& records, std::int32_t& count,
                   std::span<const Record> source, int index, const Record& prototype)
{
    if (source.empty()) {
        return;
    }
    try {
        // When source points into records itself, growing or inserting could reallocate and leave
        // it dangling, so those records are copied out first; otherwise own stays empty and source
        // is read directly.
        const std::vector<Record> own = within(source.data(), records.data(), records.size())
                                            ? std::vector<Record>(source.begin(), source.end())
                                            : std::vector<Record>{};
        const std::span<const Record> from = own.empty() ? source : std::span<const Record>(own);
        // Pads with defaults when index lies past the end, then trims stale records beyond count:
        // inserting at 90 into 87 records first makes 90 slots, so the new record becomes number
        // 90.
        growTo(records, count, std::max(count, index), prototype);
        records.resize(static_cast<std::size_t>(count));
        records.insert(records.begin() + index, from.begin(), from.end());
    } catch (const std::bad_alloc&) {
        throw Failure(1, "out of memory");
    }
    // After insertion the vector holds exactly the live records, so its size is the new count.
    count = static_cast<std::int32_t>(records.size());
}

// Builds the new order aside and swaps it in, so that a failure changes nothing.
template <typename Record>
int moveRecords(std::vector<Record>& records, std::int32_t count, std::span<const int> positions,
                int destination)
{
    // Clamped into [0, count]: a negative destination means the front and one past the end means
    // the end.
    destination = std::clamp(destination, 0, static_cast<int>(count));
    try {
        std::vector<char> moving(static_cast<std::size_t>(count), 0);
        std::vector<int> order;
        order.reserve(positions.size());
        for (int p : positions) {
            if (p >= 0 && p < count && moving[static_cast<std::size_t>(p)] == 0) {
                moving[static_cast<std::size_t>(p)] = 1;
                order.push_back(p);
            }
        }
        const auto destinationAt = static_cast<std::size_t>(destination);
        // The moved block lands as many places earlier as moving records sat ahead of destination:
        // moving 1 and 2 to 4 among six records gives 0,3,1,2,4,5 and returns 4 - 2 = 2.
        const auto movedBefore = std::count(moving.begin(), moving.begin() + destination, char{1});
        std::vector<Record> result;
        result.reserve(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < destinationAt; ++i) {
            if (moving[i] == 0) {
                result.push_back(records[i]);
            }
        }
        for (int p : order) {
            result.push_back(records[static_cast<std::size_t>(p)]);
        }
        for (std::size_t i = destinationAt; i < moving.size(); ++i) {
            if (moving[i] == 0) {
                result.push_back(records[i]);
            }
        }
        // records is touched only here, after every allocation went into result, which also holds
        // exactly count records with no stale tail.
        records.swap(result);
        return destination - static_cast<int>(movedBefore);
    } catch (const std::bad_alloc&) {
        throw Failure(1, "out of memory");
    }
}

template <typename Record>
int positionIn(const std::vector<Record>& records, std::int32_t count, const Record* record)
{
    // Only addresses among the first count records have a position; a stale record past count or a
    // copy held elsewhere gives -1.
    if (record == nullptr || !within(record, records.data(), static_cast<std::size_t>(count))) {
        return -1;
    }
    return static_cast<int>(record - records.data());
}

} // namespace

Bank::Bank(int programs, int combis)
{
    std::memset(name, 0, sizeof name);
    resize(programs, combis);
}

bool Bank::resize(int programs, int combis)
{
    // Negative counts are rejected before anything changes; an oversized request that raises
    // length_error is reported the same as running out of memory.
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
    // Resizing first gives this bank other's counts, so copy_n writes only into slots that exist.
    resize(other.m_programCount, other.m_combiCount);
    std::memcpy(name, other.name, sizeof name);
    std::copy_n(other.m_programs.begin(), other.m_programCount, m_programs.begin());
    std::copy_n(other.m_combis.begin(), other.m_combiCount, m_combis.begin());
}

// The moved-in vectors become the whole bank, so the counts are taken from their sizes and no
// stale tail remains.
void Bank::takeRecords(std::vector<Program>&& programs, std::vector<Combiprogram>&& combis)
{
    m_programs = std::move(programs);
    m_combis = std::move(combis);
    m_programCount = static_cast<std::int32_t>(m_programs.size());
    m_combiCount = static_cast<std::int32_t>(m_combis.size());
}

int Bank::insertProgram(const Program* program, int index)
{
    if (program == nullptr) {
        return -1;
    }
    insertPrograms(std::span<const Program>(program, 1), index);
    // The copy lands exactly at index whether or not padding was needed, so index is its new
    // position.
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
    insertRecords(m_programs, m_programCount, programs, index, defaultProgram());
}

void Bank::insertCombis(std::span<const Combiprogram> combis, int index)
{
    insertRecords(m_combis, m_combiCount, combis, index, Combiprogram{});
}

void Bank::deletePrograms(int start, int count)
{
    // A range delete becomes a position list so that range and list deletes share removePositions.
    deleteProgramsAt(positionsFrom(start, count, m_programCount));
}

void Bank::deleteCombis(int start, int count)
{
    deleteCombisAt(positionsFrom(start, count, m_combiCount));
}

void Bank::deleteProgramsAt(std::span<const int> positions)
{
    removePositions(m_programs, m_programCount, positions);
}

void Bank::deleteCombisAt(std::span<const int> positions)
{
    removePositions(m_combis, m_combiCount, positions);
}

int Bank::movePrograms(std::span<const int> positions, int destination)
{
    return moveRecords(m_programs, m_programCount, positions, destination);
}

int Bank::moveCombis(std::span<const int> positions, int destination)
{
    return moveRecords(m_combis, m_combiCount, positions, destination);
}

int Bank::positionOf(const Program* program) const
{
    return positionIn(m_programs, m_programCount, program);
}

int Bank::positionOf(const Combiprogram* combi) const
{
    return positionIn(m_combis, m_combiCount, combi);
}

} // namespace sondrel
