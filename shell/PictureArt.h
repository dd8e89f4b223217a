#pragma once
// The artwork of the picture library: each sprite drawn procedurally at three times its size and
// reduced, so edges come out smooth at every scale. Transparent sprites are drawn over the key
// colour kSpriteKey and framed by an outline in kSpriteOutline, one step away from the key, so
// that even a plain colour-key cut of a stretched sprite shows a clean dark rim instead of a
// coloured fringe.
#include "platform/gui/Image24.h"

namespace znannia::art {

inline constexpr Rgb kSpriteOutline{38, 42, 58};
inline constexpr Rgb kSpriteKey{38, 42, 59};

enum class ButtonLook { Armed, NotArmed, Idle };

Image24 okFace(ButtonLook look);   // 100 x 78
Image24 skipFace(ButtonLook look); // 55 x 33, "=>"
Image24 exitPanel();               // 190 x 95
Image24 parchmentTile();           // 85 x 65, seamless
Image24 rollerTile();              // 80 x 65, seamless
Image24 keyFaceRow();              // 75 x 75
Image24 startCardEmblem();         // 159 x 150

enum class LetterStyle { Gold, Azure };
/// One logo letter (a cp1251-free Unicode character) in a 32 x 48 cell over the key colour.
Image24 logoLetter(char16_t letter, LetterStyle style);

enum class Texture { Spring, Sea, Pink, Fir, Rain, Pumpkin };
/// A colour scheme's texture, opaque, filling a picture of the given size.
Image24 schemeTexture(Texture texture, QSize size);

} // namespace znannia::art
