#include "views/CollationRanks.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace {

// Texts asked for no more are dropped once they outnumber the live ones by this much.
constexpr std::size_t kForgetAfter = 4096;

// The C locale's collator ignores the case setting in its keys, so the text is folded
// first; the keys then order the texts case-insensitively in every locale.
QString folded(std::string_view latin1)
{
    return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size())).toCaseFolded();
}

} // namespace

CollationRanks::CollationRanks()
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

std::string_view CollationRanks::text(int entry) const
{
    const Entry& e = m_entries[static_cast<std::size_t>(entry)];
    return std::string_view(m_arena).substr(e.start, e.length);
}

int CollationRanks::find(std::string_view wanted) const
{
    const auto at =
        std::lower_bound(m_byBytes.begin(), m_byBytes.end(), wanted,
                         [&](int entry, std::string_view t) { return text(entry) < t; });
    return at != m_byBytes.end() && text(*at) == wanted ? *at : -1;
}

void CollationRanks::rank(const std::vector<std::string_view>& texts, std::vector<int>& ranks)
{
    const std::size_t n = texts.size();
    m_lastEntry.resize(n, -1);
    std::vector<std::size_t> fresh;
    for (std::size_t p = 0; p < n; ++p) {
        int entry = m_lastEntry[p];
        if (entry < 0 || static_cast<std::size_t>(entry) >= m_entries.size() ||
            text(entry) != texts[p]) {
            entry = m_entries.empty() ? -1 : find(texts[p]);
        }
        m_lastEntry[p] = entry;
        if (entry < 0) {
            fresh.push_back(p);
        }
    }
    if (!fresh.empty()) {
        add(texts, fresh);
    }
    std::vector<char> used(m_entries.size(), 0);
    ranks.resize(n);
    for (std::size_t p = 0; p < n; ++p) {
        const auto entry = static_cast<std::size_t>(m_lastEntry[p]);
        used[entry] = 1;
        ranks[p] = m_rank[entry];
    }
    const auto live = static_cast<std::size_t>(std::count(used.begin(), used.end(), 1));
    if (m_entries.size() - live > live + kForgetAfter) {
        const std::vector<int> newOf = keepUsed(used);
        for (int& entry : m_lastEntry) {
            entry = newOf[static_cast<std::size_t>(entry)];
        }
    }
}

// The fresh texts are collated and sorted among themselves, then each finds its place
// among the known ones by a binary search; only the known texts that the searches
// touch are collated again, and only for this merge.
void CollationRanks::add(const std::vector<std::string_view>& texts,
                         std::vector<std::size_t> positions)
{
    // The distinct fresh texts in byte order, and which of them each position holds.
    std::stable_sort(positions.begin(), positions.end(),
                     [&](std::size_t a, std::size_t b) { return texts[a] < texts[b]; });
    std::vector<std::string_view> fresh;
    std::vector<std::size_t> freshOf(positions.size());
    for (std::size_t k = 0; k < positions.size(); ++k) {
        if (fresh.empty() || fresh.back() != texts[positions[k]]) {
            fresh.push_back(texts[positions[k]]);
        }
        freshOf[k] = fresh.size() - 1;
    }
    std::vector<QCollatorSortKey> freshKeys;
    freshKeys.reserve(fresh.size());
    for (const std::string_view t : fresh) {
        freshKeys.push_back(m_collator.sortKey(folded(t)));
    }
    std::vector<int> order(fresh.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return freshKeys[static_cast<std::size_t>(a)].compare(
                   freshKeys[static_cast<std::size_t>(b)]) < 0;
    });

    std::unordered_map<int, QCollatorSortKey> knownKeys;
    const auto knownKey = [&](int entry) -> const QCollatorSortKey& {
        auto found = knownKeys.find(entry);
        if (found == knownKeys.end()) {
            found = knownKeys.emplace(entry, m_collator.sortKey(folded(text(entry)))).first;
        }
        return found->second;
    };
    // The place of each fresh text: after every known text that does not sort after it.
    const int known = static_cast<int>(m_entries.size());
    std::vector<int> place(fresh.size());
    int low = 0;
    for (const int f : order) {
        const QCollatorSortKey& key = freshKeys[static_cast<std::size_t>(f)];
        int high = known;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (knownKey(middle).compare(key) <= 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        place[static_cast<std::size_t>(f)] = low;
    }

    // Both runs merged into new entries. Next to a fresh text the collator's equality
    // is asked anew; between two known texts it stays as it was.
    std::string arena;
    arena.reserve(m_arena.size() + fresh.size() * 16);
    std::vector<Entry> entries;
    entries.reserve(m_entries.size() + fresh.size());
    std::vector<int> newOfKnown(m_entries.size());
    std::vector<int> newOfFresh(fresh.size());
    int lastFresh = -1; // the fresh text appended last, when the last one was fresh
    int lastKnown = -1; // the known entry appended last, when the last one was known
    const auto previousKey = [&]() -> const QCollatorSortKey& {
        return lastFresh >= 0 ? freshKeys[static_cast<std::size_t>(lastFresh)]
                              : knownKey(lastKnown);
    };
    const auto append = [&](std::string_view t, bool equalsPrevious) {
        entries.push_back({static_cast<std::uint32_t>(arena.size()),
                           static_cast<std::uint32_t>(t.size()), equalsPrevious});
        arena.append(t);
    };
    std::size_t next = 0;
    for (int k = 0; k <= known; ++k) {
        while (next < order.size() && place[static_cast<std::size_t>(order[next])] == k) {
            const auto f = static_cast<std::size_t>(order[next++]);
            const bool equal = !entries.empty() && previousKey().compare(freshKeys[f]) == 0;
            newOfFresh[f] = static_cast<int>(entries.size());
            append(fresh[f], equal);
            lastFresh = static_cast<int>(f);
            lastKnown = -1;
        }
        if (k < known) {
            const bool equal =
                lastFresh >= 0
                    ? previousKey().compare(knownKey(k)) == 0
                    : !entries.empty() && m_entries[static_cast<std::size_t>(k)].equalsPrevious;
            newOfKnown[static_cast<std::size_t>(k)] = static_cast<int>(entries.size());
            append(text(k), equal);
            lastFresh = -1;
            lastKnown = k;
        }
    }

    // The byte order: the known entries' order and the fresh texts' (already sorted by
    // their bytes) merged.
    std::vector<int> byBytes;
    byBytes.reserve(entries.size());
    std::size_t f = 0;
    for (const int entry : m_byBytes) {
        while (f < fresh.size() && fresh[f] < text(entry)) {
            byBytes.push_back(newOfFresh[f++]);
        }
        byBytes.push_back(newOfKnown[static_cast<std::size_t>(entry)]);
    }
    while (f < fresh.size()) {
        byBytes.push_back(newOfFresh[f++]);
    }
    m_arena = std::move(arena);
    m_entries = std::move(entries);
    m_byBytes = std::move(byBytes);
    index();
    for (int& entry : m_lastEntry) {
        if (entry >= 0) {
            entry = newOfKnown[static_cast<std::size_t>(entry)];
        }
    }
    for (std::size_t k = 0; k < positions.size(); ++k) {
        m_lastEntry[positions[k]] = newOfFresh[freshOf[k]];
    }
}

std::vector<int> CollationRanks::keepUsed(const std::vector<char>& used)
{
    std::string arena;
    std::vector<Entry> entries;
    std::vector<int> newOf(m_entries.size(), -1);
    bool gap = false;
    for (std::size_t k = 0; k < m_entries.size(); ++k) {
        if (!used[k]) {
            gap = true;
            continue;
        }
        const std::string_view t = text(static_cast<int>(k));
        bool equalsPrevious = m_entries[k].equalsPrevious;
        if (gap && !entries.empty()) {
            const Entry& before = entries.back();
            const std::string_view previous =
                std::string_view(arena).substr(before.start, before.length);
            equalsPrevious =
                m_collator.sortKey(folded(previous)).compare(m_collator.sortKey(folded(t))) == 0;
        }
        gap = false;
        newOf[k] = static_cast<int>(entries.size());
        entries.push_back({static_cast<std::uint32_t>(arena.size()),
                           static_cast<std::uint32_t>(t.size()),
                           equalsPrevious && !entries.empty()});
        arena.append(t);
    }
    std::vector<int> byBytes;
    byBytes.reserve(entries.size());
    for (const int entry : m_byBytes) {
        if (newOf[static_cast<std::size_t>(entry)] >= 0) {
            byBytes.push_back(newOf[static_cast<std::size_t>(entry)]);
        }
    }
    m_arena = std::move(arena);
    m_entries = std::move(entries);
    m_byBytes = std::move(byBytes);
    index();
    return newOf;
}

void CollationRanks::index()
{
    m_rank.resize(m_entries.size());
    int rank = -1;
    for (std::size_t k = 0; k < m_entries.size(); ++k) {
        rank += m_entries[k].equalsPrevious ? 0 : 1;
        m_rank[k] = rank;
    }
}
