#pragma once
// The fixed help text of the settings dialog's tab "Довідка": one entry per line (a paragraph of
// the text box, wrapped there), and the lines drawn as headings with their look.
#include "platform/Rgb.h"

#include <string>
#include <vector>

namespace znannia {

/// How a heading line is drawn (the other lines keep the box's own font).
struct HelpHeading {
    int line; // 1-based
    Rgb colour;
    bool underlined;
};

inline constexpr int kHelpHeadingPoints = 12; // headings are bold at this size

/// The help text (UTF-8), its last lines naming the installation's factory password.
std::vector<std::string> settingsHelpLines(int factoryPassword);

/// The heading lines in order: the title and the main parts navy, the two parts of the first tab
/// green and underlined, linking green, the password red.
const std::vector<HelpHeading>& settingsHelpHeadings();

/// The lines that name a mode, a switch or a control inside a part: bold at the text's size.
const std::vector<int>& settingsHelpSubheadings();

} // namespace znannia
