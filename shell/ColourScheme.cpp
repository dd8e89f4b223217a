/*
 * Holds the fixed look of each colour scheme in one table and answers lookups from it. schemeLook
 * finds a row by the scheme's numeric value, and schemeTextureSize derives the enlarged texture's
 * size from that row's sprite, with a fixed size for a scheme without one.
 */
#include "ColourScheme.h"

#include <array>

namespace znannia {

namespace {

constexpr int kTextureScale = 3;
// The size for a scheme without a sprite, equal to three times a 159 x 160 sprite such as Fir's.
constexpr Box kEmptyTexture{0, 0, 477, 480};

using P = PatternFill;

// Rows must stand in the order of the ColourScheme values, because the lookup goes by position and
// does not compare the scheme named in the row. A new scheme needs its row at the matching place.
// Clear has no first or third fill and no sprite, so code using these fields must test them before
// reading.
const std::array<SchemeLook, kColourSchemes> kSchemes{{
    {ColourScheme::Fir,
     {192, 220, 200},
     {200, 255, 128},
     {0, 255, 128},
     P::window(Pattern::GreenNoise),
     P::gradient({200, 220, 200}, {64, 240, 128}),
     P::gradient({0, 255, 128}, {128, 240, 240}),
     SpriteRef{5, {161, 0, 159, 160}}},
    {ColourScheme::Pumpkin,
     {240, 216, 96},
     {200, 200, 128},
     {220, 220, 32},
     P::window(Pattern::GradientNoise, {255, 128, 0}, {255, 255, 128}),
     P::gradient({200, 200, 128}, {240, 200, 32}),
     P::gradient({240, 192, 64}, {200, 200, 128}),
     SpriteRef{6, {0, 0, 318, 160}}},
    {ColourScheme::Sea,
     {160, 192, 255},
     {64, 128, 255},
     {192, 220, 240},
     P::window(Pattern::Saw),
     P::gradient({64, 128, 255}, {192, 220, 240}),
     P::menu(Pattern::Saw),
     SpriteRef{4, {0, 0, 157, 160}}},
    {ColourScheme::Pink,
     {240, 192, 240},
     {255, 128, 192},
     {255, 255, 0},
     P::window(Pattern::Pink),
     P::window(Pattern::Pink),
     P::gradient({255, 140, 255}, {255, 240, 255}),
     SpriteRef{4, {181, 0, 139, 140}}},
    {ColourScheme::Rain,
     {200, 200, 160},
     {128, 168, 160},
     {192, 192, 96},
     P::gradient({128, 168, 160}, {192, 192, 96}),
     P::gradient({128, 168, 160}, {192, 192, 96}),
     P::gradient({140, 192, 180}, {192, 160, 140}),
     SpriteRef{5, {0, 0, 160, 160}}},
    {ColourScheme::Slate,
     {176, 240, 255},
     {128, 255, 255},
     {255, 255, 255},
     P::window(Pattern::Band),
     P::gradient({128, 192, 255}, {255, 255, 255}),
     P::menu(Pattern::Band),
     SpriteRef{4, {0, 0, 157, 160}}},
    {ColourScheme::Spring,
     {248, 240, 220},
     {255, 160, 200},
     {200, 255, 160},
     P::window(Pattern::Spring, {255, 160, 200}, {200, 255, 160}),
     P::window(Pattern::Spring, {255, 255, 144}, {255, 128, 128}),
     P::menu(Pattern::Spring, {200, 255, 128}, {0, 255, 128}),
     SpriteRef{1, {147, 1, 173, 130}}},
    {ColourScheme::Clear,
     kDefaultWindowColour,
     {220, 220, 128},
     {200, 255, 160},
     std::nullopt,
     P::gradient({220, 220, 128}, {200, 255, 160}),
     std::nullopt,
     std::nullopt},
}};

} // namespace

// The scheme must be one of the table's values, as the index is not range-checked. The returned
// reference points into the constant table and can be kept.
const SchemeLook& schemeLook(ColourScheme scheme) {
    return kSchemes[static_cast<std::size_t>(scheme)];
}

Box schemeTextureSize(ColourScheme scheme) {
    const std::optional<SpriteRef>& sprite = schemeLook(scheme).texture;
    if (!sprite) return kEmptyTexture;
    // Only the sprite's size counts, not its place in the source picture: Pumpkin's 318 x 160
    // gives 954 x 480 at 0, 0.
    return {0, 0, sprite->rect.width * kTextureScale, sprite->rect.height * kTextureScale};
}

} // namespace znannia
