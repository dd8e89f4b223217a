#pragma once
// The digits typed into the password box. At most five digits are kept; backspace, any other
// character and a sixth digit empty it, so a wrong try never needs editing.
#include <string>

namespace znannia {

inline constexpr int kPasswordDigits = 5;

class PasswordEntry {
  public:
    /// One typed character (a Unicode code point; 8 is backspace).
    void type(char32_t character);
    void clear() { m_typed.clear(); }

    const std::string& typed() const { return m_typed; }
    /// The typed digits as a number; 0 when nothing is typed.
    int value() const;

  private:
    std::string m_typed;
};

} // namespace znannia
