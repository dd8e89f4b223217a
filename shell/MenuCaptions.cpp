/*
 * Sets up the start state of the captions and maps captions to UTF-8 texts and colour states to
 * RGB values; a value outside the enum falls through to an empty text or to grey.
 */
#include "MenuCaptions.h"

namespace znannia {

MenuCaptions::MenuCaptions() {
    // The index is cast to the enum, so the enumerators must cover 0 to kMenuCaptions - 1 without
    // gaps.
    for (int i = 0; i < kMenuCaptions; ++i)
        m_states[i].text = baseText(static_cast<MenuCaption>(i));
    (*this)[MenuCaption::Exit].colour = CaptionColour::Navy;
    (*this)[MenuCaption::Help].colour = CaptionColour::Navy;
}

const char* MenuCaptions::baseText(MenuCaption c) {
    switch (c) {
    case MenuCaption::Test:
        return "Тест";
    case MenuCaption::Settings:
        return "Установки";
    case MenuCaption::Results:
        return "Результат";
    case MenuCaption::Design:
        return "Оформлення";
    case MenuCaption::Exit:
        return "Вихід";
    case MenuCaption::Help:
        return "?";
    }
    return "";
}

Rgb MenuCaptions::fontColour(CaptionColour colour) {
    switch (colour) {
    case CaptionColour::Grey:
        return kCaptionGrey;
    case CaptionColour::Navy:
        return kCaptionNavy;
    case CaptionColour::Blue:
        return kCaptionBlue;
    }
    return kCaptionGrey;
}

} // namespace znannia
