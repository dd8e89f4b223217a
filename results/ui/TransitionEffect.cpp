#include "results/ui/TransitionEffect.h"

#include "platform/Cp1251.h"

#include <array>
#include <utility>

namespace znannia {
namespace {

constexpr std::array<std::pair<TransitionEffect, std::string_view>, 8> kNames{{
    {TransitionEffect::Tear, "Відрив"},
    {TransitionEffect::Dissolve, "Розчинення"},
    {TransitionEffect::Blinds, "Жалюзі"},
    {TransitionEffect::None, "Нема"},
    {TransitionEffect::DriveIn, "В`їзд"},
    {TransitionEffect::Fall, "Падіння"},
    {TransitionEffect::Appear, "Поява"},
    {TransitionEffect::FadeIn, "Проявлення"},
}};

} // namespace

TransitionEffect transitionEffectFromName(std::string_view cp1251) {
    for (const auto& [effect, name] : kNames)
        if (utf8ToCp1251(name) == cp1251) return effect;
    return TransitionEffect::None;
}

std::string transitionEffectName(TransitionEffect effect) {
    for (const auto& [e, name] : kNames)
        if (e == effect) return utf8ToCp1251(name);
    return utf8ToCp1251("Нема");
}

bool revealsInPlace(TransitionEffect effect) {
    return effect == TransitionEffect::Dissolve || effect == TransitionEffect::Appear ||
           effect == TransitionEffect::Blinds;
}

} // namespace znannia
