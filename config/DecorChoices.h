#pragma once
// The names the appearance settings choose from, each kind with its one name table: the colour
// schemes ("фон діаграми"), the transition effects ("ефект") and the built-in backgrounds ("фон
// програми", "фон питання", "фон відповідей"). The settings decode a stored name once, when the
// file is read; the rest of the program sees the enums. Also the colours every scheme shares.
#include "platform/Rgb.h"

#include <optional>
#include <string>
#include <string_view>

namespace znannia {

/// The colour schemes of the main window, in the order the design dialog offers them.
enum class ColourScheme { Fir, Pumpkin, Sea, Pink, Rain, Slate, Spring, Clear };
inline constexpr int kColourSchemes = 8;

/// The transition effects of the question window, in the order the design dialog offers them.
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
inline constexpr int kTransitionEffects = 8;

/// What a background name stands for when the background folder has no picture of that name.
enum class BuiltInBackground {
    None,      // a picture's name and nothing else
    Gradient,  // "Градієнт": the scheme's gradient (the program background)
    Roller,    // "Накат": the roller tile (the program background)
    Clear,     // "Прозорий": see-through
    Parchment, // "Пергамент": the parchment tile (the question and answer backgrounds)
};

/// The stored name (cp1251) of a scheme, an effect or a built-in background (empty for None).
std::string decorName(ColourScheme scheme);
std::string decorName(TransitionEffect effect);
std::string decorName(BuiltInBackground background);

/// What a stored name (cp1251) stands for; nullopt for a name the table does not hold.
std::optional<ColourScheme> colourSchemeNamed(std::string_view cp1251);
std::optional<TransitionEffect> transitionEffectNamed(std::string_view cp1251);
/// The built-in background of a stored name; None for any other name.
BuiltInBackground builtInBackgroundNamed(std::string_view cp1251);

/// A background setting: its name, which is first looked for as a picture of the background folder
/// whatever it says, and the built-in background the name stands for when there is no such picture.
class BackgroundChoice {
  public:
    BackgroundChoice() = default;
    /// The background of a stored name (cp1251).
    explicit BackgroundChoice(std::string cp1251Name);
    /// A built-in background under its own name.
    explicit BackgroundChoice(BuiltInBackground builtIn);

    const std::string& name() const { return m_name; }
    BuiltInBackground builtIn() const { return m_builtIn; }
    bool is(BuiltInBackground builtIn) const { return m_builtIn == builtIn; }

    friend bool operator==(const BackgroundChoice&, const BackgroundChoice&) = default;

  private:
    std::string m_name;
    BuiltInBackground m_builtIn = BuiltInBackground::None;
};

/// Frames, hatching, bar lines and the backdrop, in every scheme.
inline constexpr Rgb kFrameColour{96, 96, 96};

} // namespace znannia
