#pragma once
// The title animation's state beside its step counter (ShellState::titleStep): whether Timer9 is
// armed, and the pictures each step builds, shows and releases (a picture is null before the step
// that builds it and after the step or the stop that releases it).
#include "platform/gui/Image24.h"
#include "platform/gui/Painter.h"
#include "platform/gui/SupersampledLayer.h"

#include <QRegion>

#include <array>
#include <vector>

namespace znannia {

/// A title-panel picture and the part of it that differs from the panel's background piece.
struct TitleFrame {
    Image24 picture;
    QRegion drawn;

    bool isNull() const { return picture.isNull(); }
};

/// One rendering of the start card, and the part of it its sparkles cover (card pixels).
struct StartCardFrame {
    Image24 picture;
    QRegion sparkles;

    bool isNull() const { return picture.isNull(); }
};

/// What is drawn at three times the start card's size over a picture of the card: its frame,
/// emblem and lettering over the plain card, or the sparkles of one rendering over the card.
struct StartCardLayer {
    SupersampledLayer layer;
    QRegion covers; // the card's pixels the layer changes
};

inline constexpr int kZoomFrames = 9;

struct TitleState {
    bool running = false; // Timer9 is armed
    bool fading = false;  // the start card's cross-fade runs (the window is busy)
    /// The characters of the arch at three times the panel's size, drawn once for the pictures
    /// of one appearance (made by the first picture with the arch).
    std::vector<TextPicture> arch;
    std::array<TitleFrame, kZoomFrames> zoomFrames;
    TitleFrame still; // the still title picture (step 2)
    TitleFrame lettersOnly, finalPicture, wave1, wave2;
    StartCardFrame cardA, cardB;
    /// The start card without its sparkles, from step 1 to step 4: the plain card, and its frame
    /// and lettering drawn over it at step 3.
    Image24 cardBase;
    StartCardLayer cardLettering;
    /// Where the title panel's canvas differs from the panel's piece: what a step that shows the
    /// next picture repaints, with the next picture's own part.
    QRegion panelShows;
};

} // namespace znannia
