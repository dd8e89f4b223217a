/*
 * Keeps the colour, highlight and text of the menu captions in the model. Grey marks a caption
 * that the pointer cannot arm. PointerOverCaption and the two Enable functions send the
 * notification themselves, while the Set functions only write the state.
 */
#include "CaptionRules.h"

#include "content/TestPackage.h"

#include <string>

namespace znannia {

bool CaptionIs(const MainModel& m, MenuCaption caption, CaptionColour colour) {
    return m.captions[caption].colour == colour;
}

bool PointerOverCaption(MainModel& m, MenuCaption caption) {
    const bool runMenu =
        caption == MenuCaption::Test || caption == MenuCaption::Settings || caption == MenuCaption::Results;
    // Leaves before the loop, so a caption that is already blue stays blue.
    if (runMenu && m.session.run.clockRunning) return false;
    bool changed = false;
    for (int i = 0; i < kMenuCaptions; ++i) {
        const auto c = static_cast<MenuCaption>(i);
        CaptionState& state = m.captions[c];
        // Pointing at a grey caption still turns the previously blue one navy.
        if (state.colour == CaptionColour::Grey) continue;
        const CaptionColour wanted = c == caption ? CaptionColour::Blue : CaptionColour::Navy;
        // Compared before the assignment, so moving within the same caption notifies nobody.
        if (state.colour != wanted) changed = true;
        state.colour = wanted;
    }
    if (changed) m.notifyCaptions();
    return changed;
}

void EnableTestCaption(MainModel& m) {
    // An empty set is recognised by its placeholder name.
    const bool noTests = m.session.package.currentSet == noTestsName();
    m.captions[MenuCaption::Test].colour = noTests ? CaptionColour::Grey : CaptionColour::Navy;
    m.notifyCaptions();
}

void EnableStartCaptions(MainModel& m) {
    // Set first, so that the notification in EnableTestCaption covers both captions.
    m.captions[MenuCaption::Design].colour = CaptionColour::Navy;
    EnableTestCaption(m);
}

void SetCaptionColour(MainModel& m, std::initializer_list<MenuCaption> captions, CaptionColour colour) {
    for (MenuCaption c : captions)
        m.captions[c].colour = colour;
}

void SetHighlight(MainModel& m, std::initializer_list<MenuCaption> captions, bool on) {
    for (MenuCaption c : captions)
        m.captions[c].highlighted = on;
}

void SetResultCaption(MainModel& m, int resultFiles) {
    CaptionState& state = m.captions[MenuCaption::Results];
    const std::string base = MenuCaptions::baseText(MenuCaption::Results);
    // Rebuilt from the base text, so an earlier number never stays: 3 files append " 3", 0 files
    // append nothing.
    state.text = resultFiles >= 1 ? base + " " + std::to_string(resultFiles) : base;
    state.colour = resultFiles >= 1 ? CaptionColour::Navy : CaptionColour::Grey;
}

} // namespace znannia
