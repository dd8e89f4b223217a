/*
 * Converts between stored guess codes, dialog list positions and display names through one table,
 * and builds the settings a test has without config.ini. List order is not code order, so
 * conversions go through the table: code 9 sits at item 2.
 */
#include "TestSettings.h"

namespace znannia {
namespace {

struct GuessItem {
    GuessProbability code;
    std::string_view name;
};

// The dialog's list, in list order.
constexpr GuessItem kGuessList[kGuessItems] = {
    {GuessProbability::Optimal, "Оптимальна"},   {GuessProbability::None, "Відсутня"},
    {GuessProbability::VeryLow, "Дуже низька"},  {GuessProbability::Low, "Низька"},
    {GuessProbability::Medium, "Середня"},       {GuessProbability::High, "Висока"},
    {GuessProbability::VeryHigh, "Дуже висока"},
};

// Both table lookups below turn an item that fails this into 0 before indexing.
bool isItem(int item) {
    return item >= 0 && item < kGuessItems;
}

} // namespace

GuessProbability guessProbabilityOfItem(int item) {
    return kGuessList[isItem(item) ? item : 0].code;
}

int guessItemOfCode(std::int32_t code) {
    for (int item = 0; item < kGuessItems; ++item)
        if (static_cast<std::int32_t>(kGuessList[item].code) == code) return item;
    return 0;
}

std::string_view workModeName(WorkMode mode) {
    switch (mode) {
    case WorkMode::Hint:
        return "Підказка";
    case WorkMode::Training:
        return "Тренінг";
    case WorkMode::ControlWork:
        return "Контрольна робота";
    case WorkMode::Credit:
        return "Залік";
    case WorkMode::Monitoring:
        return "Моніторинг";
    }
    // Reached only by a value cast from outside the enumerators; effectiveMode() never produces
    // one.
    return {};
}

std::string_view guessItemName(int item) {
    return kGuessList[isItem(item) ? item : 0].name;
}

TestSettings defaultTestSettings(int taskCount, const InstallSettings& install) {
    TestSettings s;
    // For 20 tasks this is (1, 20).
    s.intervals = {{1, taskCount}};
    s.password = install.factoryPassword;
    return s;
}

} // namespace znannia
