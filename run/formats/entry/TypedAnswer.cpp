/*
 * Filters keys as an answer is typed, tidies the finished line and compares it with an accepted
 * answer byte by byte. The functions keep no state, and tidying is separate from matching:
 * TypedAnswerMatches does not strip spaces itself, so a caller tidies the line first.
 */
#include "TypedAnswer.h"

#include <array>
#include <utility>

namespace znannia {

namespace {

constexpr std::uint8_t kSpace = ' ';

bool isSeparator(char c) {
    return c == ' ' || c == '.';
}

// A mixed pair counts too, and it may stand anywhere in the text: "a. b" holds one, so
// EntryKeyAccepted refuses every further space there.
bool holdsTwoSeparators(std::string_view text) {
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (isSeparator(text[i - 1]) && isSeparator(text[i])) return true;
    }
    return false;
}

// Latin letter and its Cyrillic look-alike in cp1251.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 21> kLookAlikes{{
    {'a', 0xE0}, // а
    {'e', 0xE5}, // е
    {'c', 0xF1}, // с
    {'y', 0xF3}, // у
    {'k', 0xEA}, // к
    {'x', 0xF5}, // х
    {'i', 0xB3}, // і
    {'p', 0xF0}, // р
    {'o', 0xEE}, // о
    {'E', 0xC5}, // Е
    {'T', 0xD2}, // Т
    {'I', 0xB2}, // І
    {'O', 0xCE}, // О
    {'P', 0xD0}, // Р
    {'A', 0xC0}, // А
    {'H', 0xCD}, // Н
    {'K', 0xCA}, // К
    {'X', 0xD5}, // Х
    {'C', 0xD1}, // С
    {'B', 0xC2}, // В
    {'M', 0xCC}, // М
}};

} // namespace

bool EntryKeyAccepted(std::string_view field, std::uint8_t key) {
    // The empty case must come first, since the next check calls back(), which is undefined on an
    // empty view.
    if (key == kSpace && field.empty()) return false;
    if (key == kSpace && field.back() == ' ') return false;
    if (key != kBackspace && field.size() >= static_cast<std::size_t>(kMaxEntryLength)) return false;
    if (key == kSpace && holdsTwoSeparators(field)) return false;
    return true;
}

std::string NormaliseTypedAnswer(std::string_view text) {
    if (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Comparing with the last byte kept, not the last byte read, shrinks a run of any length
        // to one space.
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out.push_back(c);
    }
    // Runs are already single here, so removing one byte clears all leading spaces: "  a  b "
    // becomes " a b" and then "a b".
    if (!out.empty() && out.front() == ' ') out.erase(0, 1);
    return out;
}

// Case is not folded: Latin "a" pairs with 0xE0 but not with 0xC0, the capital.
bool lookAlike(std::uint8_t a, std::uint8_t b) {
    for (const auto& [latin, cyrillic] : kLookAlikes) {
        if ((a == latin && b == cyrillic) || (a == cyrillic && b == latin)) return true;
    }
    return false;
}

bool TypedAnswerMatches(std::string_view typed, std::string_view accepted) {
    if (typed == accepted) return true;
    // Equal lengths keep accepted[i] in range in the loop below.
    if (typed.size() != accepted.size()) return false;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const auto a = static_cast<std::uint8_t>(typed[i]);
        const auto b = static_cast<std::uint8_t>(accepted[i]);
        if (a != b && !lookAlike(a, b)) return false;
    }
    return true;
}

} // namespace znannia
