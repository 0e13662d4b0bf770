// The sort state of a list: the column whose keys order the rows (-1: bank order)
// and the direction (descending: largest key first).
#pragma once

struct SortState {
    int column = -1;
    bool descending = true;

    friend bool operator==(const SortState&, const SortState&) = default;
};
