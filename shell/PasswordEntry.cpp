/*
 * Collects password digits and folds them into a decimal number.
 */
#include "PasswordEntry.h"

namespace znannia {

void PasswordEntry::type(char32_t character) {
    const bool digit = character >= U'0' && character <= U'9';
    if (digit && m_typed.size() < static_cast<std::size_t>(kPasswordDigits))
        m_typed += static_cast<char>(character);
    else
        m_typed.clear();
}

int PasswordEntry::value() const {
    // Five digits give at most 99999; "042" gives 42.
    int value = 0;
    for (char c : m_typed)
        value = value * 10 + (c - '0');
    return value;
}

} // namespace znannia
