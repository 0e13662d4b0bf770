#include "cli/Suggest.h"

#include <algorithm>
#include <numeric>

namespace sondrel::cli {
namespace {

// Levenshtein distance, one row at a time.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1] ? 1 : 0)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::string didYouMean(std::string_view given, const std::vector<std::string>& known,
                       std::string_view prefix)
{
    // Close enough to be a slip of the keyboard, not a different word.
    const std::size_t limit = std::max<std::size_t>(1, given.size() / 3);
    const std::string* best = nullptr;
    std::size_t bestDistance = limit + 1;
    for (const std::string& name : known) {
        // A beginning of a name counts as one slip.
        const bool abbreviates = given.size() >= 2 && std::string_view(name).starts_with(given);
        const std::size_t d = abbreviates ? 1 : editDistance(given, name);
        if (d < bestDistance) {
            best = &name;
            bestDistance = d;
        }
    }
    if (best == nullptr) {
        return "";
    }
    return " (did you mean '" + std::string(prefix) + *best + "'?)";
}

} // namespace sondrel::cli
