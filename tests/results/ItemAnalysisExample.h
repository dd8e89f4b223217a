#pragma once
// The worked example of docs/item-analysis.md: ten pupils' runs of a test of five tasks (the
// source is tests/data/tools/analysis.txt), with the points each gained and what each chose.
// Runs are listed strongest first; the halves are runs 1-5 and 6-10.
namespace znannia::testsupport {

inline constexpr int kExampleRuns = 10;
inline constexpr int kExampleTasks = 5;
inline constexpr int kExampleOffered[kExampleTasks] = {1, 1, 2, 1, 1};
inline constexpr int kExampleGained[kExampleRuns][kExampleTasks] = {
    {1, 1, 2, 0, 1}, {1, 1, 2, 0, 1}, {1, 1, 2, 1, 0}, {1, 1, 1, 0, 1}, {1, 0, 2, 0, 1},
    {1, 1, 1, 0, 0}, {1, 0, 1, 1, 0}, {1, 0, 0, 1, 0}, {1, 0, 0, 1, 0}, {1, 0, 0, 0, 0},
};

/// The options of the choice tasks 1-4 in the order of the source (the right ones first), and
/// what each run chose: the options marked, "|" between two marks; task 5 is the typed answer.
inline const char* const kExampleOptions[4][4] = {
    {"Київ", "Львів", "Одеса", nullptr},
    {"Дніпро", "Дністер", "Десна", nullptr},
    {"2", "3", "4", "9"},
    {"8", "6", "4", nullptr}, // the key says 8: a wrong key
};
inline const char* const kExampleChoices[kExampleRuns][kExampleTasks] = {
    {"Київ", "Дніпро", "2|3", "6", "Париж"},   {"Київ", "Дніпро", "2|3", "6", "Париж"},
    {"Київ", "Дніпро", "2|3", "8", "Лондон"},  {"Київ", "Дніпро", "2|4", "6", "Париж"},
    {"Київ", "Дністер", "2|3", "6", "Париж"},  {"Київ", "Дніпро", "2|4", "6", "Лондон"},
    {"Київ", "Дністер", "2|4", "8", "Лондон"}, {"Київ", "Десна", "4|9", "8", "Лондон"},
    {"Київ", "Десна", "4|9", "8", "Лондон"},   {"Київ", "Десна", "4|9", "4", "Лондон"},
};

} // namespace znannia::testsupport
