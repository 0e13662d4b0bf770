// The order in which the collator puts the texts a list sorts by (its names, or the
// texts of a column), kept from one sort to the next: a text is collated when it
// first turns up, and every sort after that compares plain ranks. Texts are Latin-1
// bytes; the order is that of case-folded, locale-aware collation keys, and texts the
// collator finds equal share a rank.
#pragma once

#include <QCollator>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CollationRanks {
public:
    CollationRanks();

    // The rank of each text: a lower rank sorts first. Collates only the texts it has
    // not met before; texts that no call asks for any more are forgotten in time.
    void rank(const std::vector<std::string_view>& texts, std::vector<int>& ranks);

private:
    struct Entry {
        std::uint32_t start; // in m_arena
        std::uint32_t length;
        bool equalsPrevious; // the collator finds it equal to the entry before it
    };

    [[nodiscard]] std::string_view text(int entry) const;
    // The entry holding exactly these bytes, -1 when there is none.
    [[nodiscard]] int find(std::string_view text) const;
    [[nodiscard]] int collate(std::string_view a, std::string_view b) const;
    // Merges the texts at these positions, none met before, into the order, and
    // points every position at its entry's new place.
    void add(const std::vector<std::string_view>& texts, std::vector<std::size_t> positions);
    // Keeps only the entries marked used, in their order; their new places come back.
    std::vector<int> keepUsed(const std::vector<char>& used);
    // The ranks, the byte order and the rank lookup after the entries changed.
    void index();

    QCollator m_collator;
    std::string m_arena;          // the bytes of every entry
    std::vector<Entry> m_entries; // in the collator's order
    std::vector<int> m_rank;      // of each entry
    std::vector<int> m_byBytes;   // entries in the order of their bytes, for find
    std::vector<int> m_lastEntry; // the entry each text position had the last time
};
