#pragma once
// The start card of the title screen: the card of the registration card's painter standing in the
// answer area before the first test is opened — the scheme's texture as its border, the answer
// background lightened inside, the frame of the colour scheme, the emblem, the installation's
// header lines and the date — with sparkles strewn at random over the border and round the emblem.
// Its two renderings differ only in the sparkles, so showing them by turns makes it shimmer; they
// are made from one base, and only the sparkles are drawn for each.
#include "platform/Clock.h"
#include "platform/gui/Image24.h"
#include "platform/gui/SupersampledLayer.h"
#include "shell/TitleState.h"

#include <QRect>
#include <QRegion>

namespace znannia {

class Random;
struct MainModel;

/// The start card's place in the answer area: where the registration card stands.
QRect startCardRect(const MainModel& model);

/// The plain card: the scheme's texture as its border, the answer background lightened on its
/// panel (null before the appearance is applied).
Image24 plainStartCard(const MainModel& model);
/// The card's lettering and frame, dated `today`.
StartCardLayer startCardLettering(const MainModel& model, const LocalTime& today);
/// The sparkles of one rendering, drawn from `random`.
StartCardLayer startCardSparkles(const MainModel& model, Random& random);

/// One rendering: the card without its sparkles (the plain card with its lettering), with
/// sparkles drawn from the program's random generator.
StartCardFrame buildStartCard(MainModel& model, const Image24& base);

} // namespace znannia
