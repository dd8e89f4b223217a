#pragma once
// The pictures of the title panel: the words "Система обробки тестiв" on an arch over the six
// letters of the logo ЗНАННЯ, drawn at three times the panel's size over its background piece and
// reduced. The still title shows whenever the title panel shows no test; the other kinds are the
// frames of the title animation.
#include "platform/gui/Image24.h"

namespace znannia {

struct MainModel;

enum class TitleKind {
    Title,       // the arch text and the letters of the second style, flat
    Wave1,       // the arch text, the second-style letters displaced in one phase
    Wave2,       // ... and in the other
    LettersOnly, // the first-style letters without the arch text
    Final,       // the first-style letters with the arch text
};

/// The arch text's colour for the current colour scheme: pale blue for "Ялиця", "Морська", "Дощ"
/// and "Сланець", pale yellow for the others.
Rgb TitleArchColour(const MainModel& model);

/// One title-panel picture of a kind, the panel's size.
Image24 BuildTitlePicture(const MainModel& model, TitleKind kind);

} // namespace znannia
