#pragma once
// Answer windows that a long text crowds: the run draws all windows of a task at the size the
// longest text needs (it measures each and takes the smallest), so one long option shrinks every
// option of its task. This check estimates, from character counts, the size each text of a
// source's windows gets in the windows the run lays out on the 800 × 600 design base — the
// typesetter breaks lines and fits texts by character counts too — and reports the text that
// makes them tiny.
#include "TestSource.h"

#include <string>
#include <vector>

namespace znannia::tool {

/// Below this unit size (pixels per character on the design base; a font of about 11 points)
/// answer texts are hard to read in a window-mode run.
inline constexpr int kTinyUnit = 8;

/// One warning per task whose windows would be drawn below kTinyUnit, at the line of the text
/// that forces the size.
std::vector<SourceError> crowdedWindowWarnings(const TestSource& source);

/// The unit size a text of an answer window gets alone, in a task of `windows` windows: the
/// largest font size from the run's start size down at which its words, broken into lines as the
/// typesetter breaks them, fit the window.
int windowTextUnit(const std::string& cp1251, int windows);

} // namespace znannia::tool
