/*
 * Translates between the decoration enums and the names stored for them in cp1251, using constant
 * tables written in UTF-8. One table serves both directions: nameIn goes from value to name,
 * entryIn from name to value, and the public functions just pick the table. BackgroundChoice keeps
 * a name together with the built-in background it decodes to.
 */
#include "DecorChoices.h"

#include "platform/Cp1251.h"

#include <array>
#include <utility>

namespace znannia {
namespace {

// The names as the design dialog offers them and the file stores them (UTF-8 here, cp1251 there).
constexpr std::array<std::pair<ColourScheme, std::string_view>, kColourSchemes> kSchemeNames{{
    {ColourScheme::Fir, "Ялиця"},
    {ColourScheme::Pumpkin, "Гарбуз"},
    {ColourScheme::Sea, "Морська"},
    {ColourScheme::Pink, "Рожева"},
    {ColourScheme::Rain, "Дощ"},
    {ColourScheme::Slate, "Сланець"},
    {ColourScheme::Spring, "Весна"},
    {ColourScheme::Clear, "Прозорий"},
}};

// A stored name has to match its entry exactly once converted, down to the backtick in "В`їзд";
// respelling an entry makes existing files read as holding an unknown effect.
constexpr std::array<std::pair<TransitionEffect, std::string_view>, kTransitionEffects> kEffectNames{{
    {TransitionEffect::Tear, "Відрив"},
    {TransitionEffect::Dissolve, "Розчинення"},
    {TransitionEffect::Blinds, "Жалюзі"},
    {TransitionEffect::None, "Нема"},
    {TransitionEffect::DriveIn, "В`їзд"},
    {TransitionEffect::Fall, "Падіння"},
    {TransitionEffect::Appear, "Поява"},
    {TransitionEffect::FadeIn, "Проявлення"},
}};

// None has no entry, so nameIn gives it an empty name and no stored name decodes to it through the
// table.
constexpr std::array<std::pair<BuiltInBackground, std::string_view>, 4> kBackgroundNames{{
    {BuiltInBackground::Gradient, "Градієнт"},
    {BuiltInBackground::Roller, "Накат"},
    {BuiltInBackground::Clear, "Прозорий"},
    {BuiltInBackground::Parchment, "Пергамент"},
}};

template <class Enum, std::size_t N>
std::string nameIn(const std::array<std::pair<Enum, std::string_view>, N>& table, Enum value) {
    for (const auto& [entry, name] : table)
        if (entry == value) return utf8ToCp1251(name);
    return {};
}

template <class Enum, std::size_t N>
std::optional<Enum> entryIn(const std::array<std::pair<Enum, std::string_view>, N>& table,
                            std::string_view cp1251) {
    // Converted once before the loop, so the table can be compared as it stands.
    const std::string name = cp1251ToUtf8(cp1251);
    for (const auto& [entry, entryName] : table)
        if (entryName == name) return entry;
    return std::nullopt;
}

} // namespace

std::string decorName(ColourScheme scheme) {
    return nameIn(kSchemeNames, scheme);
}

std::string decorName(TransitionEffect effect) {
    return nameIn(kEffectNames, effect);
}

std::string decorName(BuiltInBackground background) {
    return nameIn(kBackgroundNames, background);
}

std::optional<ColourScheme> colourSchemeNamed(std::string_view cp1251) {
    return entryIn(kSchemeNames, cp1251);
}

std::optional<TransitionEffect> transitionEffectNamed(std::string_view cp1251) {
    return entryIn(kEffectNames, cp1251);
}

BuiltInBackground builtInBackgroundNamed(std::string_view cp1251) {
    return entryIn(kBackgroundNames, cp1251).value_or(BuiltInBackground::None);
}

// The parameter is moved into m_name first, and m_builtIn is then decoded from m_name. This relies
// on m_name being declared before m_builtIn in the class.
BackgroundChoice::BackgroundChoice(std::string cp1251Name)
    : m_name(std::move(cp1251Name)), m_builtIn(builtInBackgroundNamed(m_name)) {}

BackgroundChoice::BackgroundChoice(BuiltInBackground builtIn)
    : m_name(decorName(builtIn)), m_builtIn(builtIn) {}

} // namespace znannia
