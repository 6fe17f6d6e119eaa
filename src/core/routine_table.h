// A routine picked by a number read from a data file. One table holds each number with its
// routine, so the lookup the game plays by and the list of numbers the data checker accepts
// come from the same rows and cannot disagree.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace mf {

template <typename Routine>
struct NumberedRoutine {
    int number;
    Routine routine;
};

// The routine of a number, or null for a number the table does not hold.
template <typename Routine>
Routine RoutineOf(std::span<const NumberedRoutine<Routine>> table, int number) {
    for (const NumberedRoutine<Routine>& row : table) {
        if (row.number == number) return row.routine;
    }
    return nullptr;
}

// Every number of the table, in table order.
template <typename Routine>
std::vector<int> NumbersOf(std::span<const NumberedRoutine<Routine>> table) {
    std::vector<int> numbers;
    numbers.reserve(table.size());
    for (const NumberedRoutine<Routine>& row : table) numbers.push_back(row.number);
    return numbers;
}

// "1, 2 or 10", for a message naming the numbers a table knows.
inline std::string NumberChoice(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) text += i + 1 == numbers.size() ? " or " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

}  // namespace mf
