#pragma once
// The transition effects of the question window, as the appearance settings name them ("ефект").
#include <string>
#include <string_view>

namespace znannia {

enum class TransitionEffect {
    Tear,     // "Відрив": the old picture peels off down and to the right
    Dissolve, // "Розчинення": the new picture arrives cell by cell in random order
    Blinds,   // "Жалюзі": sixteen strips widen until they meet
    None,     // "Нема": the new picture at once
    DriveIn,  // "В`їзд": the old picture slides out to the right
    Fall,     // "Падіння": the old picture falls down
    Appear,   // "Поява": the new picture grows from the centre
    FadeIn,   // "Проявлення": a cross-fade of 99 frames, run as one blocking loop
};

/// The effect of a cp1251 name; any other name is "Нема".
TransitionEffect transitionEffectFromName(std::string_view cp1251);
/// The cp1251 name of an effect.
std::string transitionEffectName(TransitionEffect effect);

/// Whether the effect shows the new picture in place, through the old one ("Розчинення",
/// "Поява", "Жалюзі"): with a see-through question background their frame outline is white.
bool revealsInPlace(TransitionEffect effect);

} // namespace znannia
