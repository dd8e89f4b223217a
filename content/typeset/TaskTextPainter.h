#pragma once
// Paints a laid-out task text (the display list of TaskTextLayout) with the program's painter, in
// one colour, optionally displaced (the title is painted twice: its shadow and its face).
#include "content/typeset/TaskTextLayout.h"
#include "platform/gui/Painter.h"

#include <map>
#include <string>
#include <tuple>

namespace znannia {

/// The font families of the text and the escaped symbols.
inline constexpr const char* kTextFamily = "Courier New";
inline constexpr const char* kSymbolFamily = "Symbol";

/// Distances from a text cell's top to its baseline, asked of the fonts once per font (a layout
/// uses a handful of sizes).
class BaselineCache {
  public:
    int offset(const char* family, int size, bool bold, bool italic);

  private:
    std::map<std::tuple<std::string, int, bool, bool>, int> m_ascents;
};

void paintTaskText(Painter& painter, const TextLayout& layout, Rgb colour, BaselineCache& baselines,
                   QPoint offset = {});

} // namespace znannia
