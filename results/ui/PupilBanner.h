#pragma once
// PupilBanner: the pupil's name in the strip above the diagram, drawn at three times the strip's
// size over its background piece and reduced, like the diagram. After each refresh of the banner
// the window redraws the interactive file name on the diagram (FlowerDiagram::DrawResultName).
#include "platform/Scaling.h"
#include "platform/gui/ThreeTimesCanvas.h"

#include <string_view>

namespace znannia {

/// The banner's font size for a name of `length` characters: 20, 16 for 15 to 17, 14 above.
int bannerFontSize(std::size_t length);

class PupilBanner {
  public:
    /// Sizes the banner for its strip (pixels) at the given scale.
    void setLayout(QSize strip, const ScaleFactors& scale);
    /// The strip's background piece (and a pattern at three times the size, if any).
    void setBackground(const Image24& piece, const Image24* pattern3x = nullptr);

    /// Draws the name (cp1251) centred: Courier New 20, 16 for names of 15 to 17 characters, 14
    /// for longer ones, dark grey with a light copy up and left. An empty name leaves the strip
    /// plain.
    void Draw(std::string_view pupilName);

    const Image24& picture() const { return m_view.shown(); }

  private:
    ThreeTimesCanvas m_view;
    ScaleFactors m_scale;
};

} // namespace znannia
