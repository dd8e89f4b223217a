#pragma once
// How the menu captions change state: arming by the pointer, the captions the first screen makes
// available, highlights, and the result caption of the open test. The dispatcher decides by the
// states these leave.
#include "shell/MainModel.h"

#include <initializer_list>

namespace znannia {

/// The pointer over a caption. "Тест", "Установки" and "Результат" ignore it while the run clock
/// runs; otherwise every other caption that is not grey turns navy and this one, unless grey, blue.
/// Returns whether a caption changed.
bool PointerOverCaption(MainModel& model, MenuCaption caption);

/// The first screen is up: "Тест" becomes available (stays grey when the set has no tests) and so
/// does "Оформлення".
void EnableStartCaptions(MainModel& model);
/// "Тест" becomes available, or grey when the current set has no tests.
void EnableTestCaption(MainModel& model);

/// Whether the caption has this colour.
bool CaptionIs(const MainModel& model, MenuCaption caption, CaptionColour colour);

/// Sets the colour of captions / their highlight (no repaint: the caller notifies once).
void SetCaptionColour(MainModel& model, std::initializer_list<MenuCaption> captions, CaptionColour colour);
void SetHighlight(MainModel& model, std::initializer_list<MenuCaption> captions, bool on);

/// The result caption for the open test's result files: "Результат N" in navy with N >= 1 files,
/// "Результат" in grey without.
void SetResultCaption(MainModel& model, int resultFiles);

} // namespace znannia
