#pragma once
// The start card of the title screen: the card of the registration card's painter standing in the
// answer area before the first test is opened — the scheme's texture as its border, the answer
// background lightened inside, the frame of the colour scheme, the emblem, the installation's
// header lines and the date — with sparkles strewn at random over the border and round the emblem.
// Its two renderings differ only in the sparkles, so showing them by turns makes it shimmer.
#include "platform/Clock.h"
#include "platform/gui/Image24.h"
#include "platform/gui/SupersampledLayer.h"
#include "shell/TitleState.h"

#include <QRect>
#include <QRegion>

namespace znannia {

class Random;
struct MainModel;

/// What the start card is drawn from: the plain card (the card's own size) and what is drawn on
/// it at three times its size.
struct StartCardDrawing {
    Image24 plain; // the border of texture and the lightened panel
    SupersampledLayer layer;
    QRegion sparkles;
};

/// The start card's place in the answer area: where the registration card stands.
QRect startCardRect(const MainModel& model);

/// Prepares one rendering (the sparkles drawn from `random`), dated `today`.
StartCardDrawing PrepareStartCard(const MainModel& model, Random& random, const LocalTime& today);
/// One rendering of the start card (null before the appearance is applied).
StartCardFrame BuildStartCard(MainModel& model, const LocalTime& today);

} // namespace znannia
