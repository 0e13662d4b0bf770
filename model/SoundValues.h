// What makes two records the same sound: every value but the name and, for a program,
// the flag that says it came from a Wave 2.V bank. Duplicates are found by hashing
// these values, so a whole collection takes one pass.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/Combiprogram.h"
#include "model/Program.h"

namespace sondrel {

inline constexpr std::size_t kProgramSoundValueCount =
    kGlobalCount + kGroupCount * kGroupValueCount;
// used, bank, kbm, leadByte, multi, and per group bk, det and the splits.
inline constexpr std::size_t kCombiSoundValueCount =
    1 + std::tuple_size_v<decltype(Combiprogram::bank)> + 3 +
    2 * (2 + std::tuple_size_v<decltype(CombiGroup::spl)>);

using ProgramSoundValues = std::array<std::int32_t, kProgramSoundValueCount>;
using CombiSoundValues = std::array<std::int32_t, kCombiSoundValueCount>;

ProgramSoundValues soundValues(const Program& program);
CombiSoundValues soundValues(const Combiprogram& combi);

// Groups the records it is given, one after the other, by equal sound values. A
// record's number is its place in that order, from 0.
template <typename Record> class DuplicateFinder {
public:
    void add(const Record& record)
    {
        const auto [entry, added] =
            m_groupOfValues.try_emplace(soundValues(record), m_groupSizes.size());
        if (added) {
            m_groupSizes.push_back(0);
        }
        ++m_groupSizes[entry->second];
        m_groupOf.push_back(entry->second);
    }

    // Every group of two or more record numbers, each in ascending order, the groups
    // in the order of their first record.
    [[nodiscard]] std::vector<std::vector<std::size_t>> groups() const
    {
        // Groups are numbered in the order of their first record; keep the shared ones.
        std::vector<std::size_t> slot(m_groupSizes.size(), kNoSlot);
        std::vector<std::vector<std::size_t>> result;
        for (std::size_t g = 0; g < m_groupSizes.size(); ++g) {
            if (m_groupSizes[g] > 1) {
                slot[g] = result.size();
                result.emplace_back().reserve(m_groupSizes[g]);
            }
        }
        for (std::size_t record = 0; record < m_groupOf.size(); ++record) {
            if (const std::size_t s = slot[m_groupOf[record]]; s != kNoSlot) {
                result[s].push_back(record);
            }
        }
        return result;
    }

private:
    using Values = decltype(soundValues(std::declval<const Record&>()));
    struct Hash {
        std::size_t operator()(const Values& values) const
        {
            std::uint64_t h = kHashSeed;
            for (const std::int32_t v : values) {
                h = (h ^ static_cast<std::uint32_t>(v)) * kHashMultiplier;
                h ^= h >> kHashShift;
            }
            return static_cast<std::size_t>(h);
        }
        static constexpr std::uint64_t kHashSeed = 0x9E3779B97F4A7C15;
        static constexpr std::uint64_t kHashMultiplier = 0xFF51AFD7ED558CCD;
        static constexpr int kHashShift = 32;
    };
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    std::unordered_map<Values, std::size_t, Hash> m_groupOfValues;
    std::vector<std::size_t> m_groupSizes; // by group number
    std::vector<std::size_t> m_groupOf;    // by record number
};

} // namespace sondrel
