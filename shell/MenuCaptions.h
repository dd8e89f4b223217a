#pragma once
// The state of the six menu captions of the top bar. A caption's state is its font colour —
// grey (unavailable), navy (available), blue (armed: the pointer was last over it) — and whether
// it is highlighted (its menu, dialog or confirmation is open). The command dispatcher decides by
// these states, so they live in the model, and the window draws the captions from them.
#include "platform/Rgb.h"
#include "shell/MainLayout.h"

#include <array>
#include <string>

namespace znannia {

enum class CaptionColour { Grey, Navy, Blue };

inline constexpr Rgb kCaptionGrey{128, 128, 128};
inline constexpr Rgb kCaptionNavy{0, 0, 128};
inline constexpr Rgb kCaptionBlue{0, 0, 255};
inline constexpr Rgb kCaptionHighlight{255, 255, 0}; // the yellow behind a highlighted caption

struct CaptionState {
    std::string text; // UTF-8; "Результат" also shows the number of result files
    CaptionColour colour = CaptionColour::Grey;
    bool highlighted = false;
};

class MenuCaptions {
  public:
    /// The state at start: "Тест" to "Оформлення" grey, "Вихід" and "?" navy.
    MenuCaptions();

    CaptionState& operator[](MenuCaption c) { return m_states[static_cast<std::size_t>(c)]; }
    const CaptionState& operator[](MenuCaption c) const { return m_states[static_cast<std::size_t>(c)]; }

    /// The caption's own text (UTF-8): "Тест", "Установки", "Результат", "Оформлення", "Вихід", "?".
    static const char* baseText(MenuCaption c);
    static Rgb fontColour(CaptionColour colour);

  private:
    std::array<CaptionState, kMenuCaptions> m_states{};
};

} // namespace znannia
