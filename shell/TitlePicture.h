#pragma once
// The pictures of the title panel: the words "Система обробки тестiв" on an arch over the six
// letters of the logo ЗНАННЯ, drawn at three times the panel's size over its background piece and
// reduced. The still title shows whenever the title panel shows no test; the other kinds, the
// zoom frames and the typewriter are the frames of the title animation. Only the parts the arch
// and the letters cover are drawn large (SupersampledLayer), so a picture costs what it shows.
#include "platform/gui/Image24.h"
#include "platform/gui/SupersampledLayer.h"
#include "shell/TitleState.h"

#include <QRegion>

namespace znannia {

struct MainModel;

enum class TitleKind {
    Title,       // the arch text and the letters of the second style, flat
    Wave1,       // the arch text, the second-style letters displaced in one phase
    Wave2,       // ... and in the other
    LettersOnly, // the first-style letters without the arch text
    Final,       // the first-style letters with the arch text
};

/// The characters of the arch text "Система обробки тестiв".
inline constexpr int kArchLength = 22;

/// The arch text's colour for the current colour scheme: pale blue for "Ялиця", "Морська", "Дощ"
/// and "Сланець", pale yellow for the others.
Rgb TitleArchColour(const MainModel& model);

/// What a picture of a kind draws at three times the panel's size: the arch text (all kinds but
/// the letters-only one) and the six logo letters at 1/divisor of their size. The arch's
/// characters are drawn once for the pictures of one appearance (TitleState::arch).
SupersampledLayer titleLayer(MainModel& model, TitleKind kind, int divisor = 1);

/// One title-panel picture of a kind, the panel's size (null without the panel's piece).
TitleFrame titleFrame(MainModel& model, TitleKind kind);
Image24 BuildTitlePicture(MainModel& model, TitleKind kind);

/// Zoom frame n (1 to 9): the first-style letters at n/9 of their size, without the arch.
TitleFrame zoomFrame(MainModel& model, int n);

/// The typewriter: writes the first `count` characters of the arch text over `panel` (a copy of
/// the letters-only picture) at the panel's own size, in RGB(80,200,224), laid out as on the arch
/// with the last of them where the arch ends on the right. Returns the part written.
QRegion drawTypedArch(const MainModel& model, Image24& panel, int count);

} // namespace znannia
