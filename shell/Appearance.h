#pragma once
// Applying the appearance settings to the main window: the window background and everything cut
// from it, the colour scheme's canvases, bars, frames and hatching, the question and answer
// backgrounds, the button pictures and the text colours. Every build replaces the pictures of
// the previous one.
#include "shell/MainModel.h"

namespace znannia {

/// Builds the window background and everything derived from it, in this order: lists the tests
/// of the current set, sets the text colours, composes the window background (a Decor/Fon1
/// picture stretched or tiled, the "Накат" tile, the desktop capture of "Прозорий", or the
/// scheme's gradient), frames the question window, cuts the background pieces, fills the scheme's
/// clock and diagram canvases, frames and hatches the clock and the diagram, and draws the bars.
/// A program background that is neither a picture nor one the program knows falls back to
/// "Градієнт", which is what the settings then hold.
void ApplyDecor(MainModel& model);

/// ListTests for the current test set: the Test menu's names (an empty set shows "Нема тестів").
void listTestsOfCurrentSet(MainModel& model);

/// The scheme texture at three times its sprite and the start-card emblem, from the scheme and
/// the scale of the start-up (StartCardPictures); once: later calls find them built.
void BuildSchemeTexture(const MainModel& model);

/// The question background (question window size) and the answer background (answer area width,
/// 500 x ScaleY high) from Decor/Fon2 pictures or the "Пергамент" tile, and their saved copies.
void BuildQuestionAndAnswerBackgrounds(MainModel& model);

/// The six button pictures: each control's background piece with its sprite stretched over it.
void BuildButtonPictures(MainModel& model);

/// The OK button's picture: idle, armed or not armed. Pictures only: okArmed is the run's.
void ShowOkIdle(MainModel& model);
void ShowOkButton(MainModel& model, bool armed);
/// The skip button's picture: idle, armed or not armed. Pictures only: skipArmed is the run's.
void ShowSkipIdle(MainModel& model);
void ShowSkipButton(MainModel& model, bool armed);

/// Draws the clock's and the diagram's clean background pieces on them.
void BlankClockAndDiagram(MainModel& model);

/// A new picture of a rectangle of the window background.
Image24 CutPiece(const MainModel& model, int left, int top, int width, int height);

/// Sets the question (task = true) or answer text colour from the palette; other codes give black.
void SetTextColour(MainModel& model, int index, bool task);

/// The restoration keyboard's key face: (60 x 40) x ScaleMin tiled with the key-face sprite's
/// top-left 40 x 40 pixels.
void BuildKeyFace(MainModel& model);

/// Lays a picture drawn at three times a control's size over the control's piece (stretched to
/// match) and reduces the result to the piece's size by 3 x 3 block averages. A transparent
/// picture lets the piece show through its key colour.
Image24 ComposeThreeTimes(const Image24& piece, const Image24& picture3x);

/// The drop-down window's background for the current scheme: its pattern (the plain window colour
/// for "Прозорий"), framed by a 2-pixel line in the frame colour.
Image24 BuildDropDownBackground(MainModel& model, int width, int height);

} // namespace znannia
