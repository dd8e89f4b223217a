#pragma once
// The picture library: draws the program's seven built-in pictures and cuts sprites out of them.
// The pictures are drawn here, procedurally, at start-up; no picture file is shipped.
//
// Sprites (picture: left, top, width x height; * = cut transparent):
//   0: OK armed* 0,0 100x78; OK not armed* 0,80 100x78; exit panel* 131,0 190x95;
//      "Пергамент" tile 131,95 85x65; "Накат" tile 218,95 80x65
//   1: skip armed* 90,0 55x33; skip not armed* 90,34 55x33; skip idle* 90,68 55x33;
//      "Весна" texture 147,1 173x130
//   2: OK idle* 160,0 100x78; key-face row 160,86 75x75; start-card emblem* 0,0 159x150
//   3: logo letters З Н А Н Н Я, 32x48 each at x = 0, 41, 82, 123, 164, 205; first style y = 10,
//      second style y = 68
//   4: "Морська"/"Сланець" texture 0,0 157x160; "Рожева" texture 181,0 139x140
//   5: "Ялиця" texture 161,0 159x160; "Дощ" texture 0,0 160x160
//   6: "Гарбуз" texture 0,0 318x160
// A transparent sprite's bottom-left pixel carries the key colour.
#include "platform/gui/Image24.h"
#include "shell/PictureList.h"

#include <array>

namespace znannia {

/// The named sprites of the picture list.
enum class Sprite {
    OkArmed,
    OkNotArmed,
    ExitPanel,
    ParchmentTile, // question and answer background "Пергамент"
    RollerTile,    // window background "Накат"
    SkipArmed,
    SkipNotArmed,
    SkipIdle,
    SpringTexture, // scheme "Весна"
    OkIdle,
    KeyFaceRow, // its top-left 40x40 pixels are the restoration keyboard's key face
    StartCardEmblem,
    SeaTexture,     // schemes "Морська" and "Сланець"
    PinkTexture,    // scheme "Рожева"
    FirTexture,     // scheme "Ялиця"
    RainTexture,    // scheme "Дощ"
    PumpkinTexture, // scheme "Гарбуз"
};
inline constexpr int kSpriteCount = 17;

/// Where a sprite lies in the picture list.
struct SpriteRect {
    int picture = 0;
    int left = 0, top = 0, width = 0, height = 0;
    bool transparent = false;

    friend constexpr bool operator==(const SpriteRect&, const SpriteRect&) = default;
};

SpriteRect spriteRect(Sprite sprite);

/// The two looks of the logo letters.
enum class LogoStyle { First, Second };
inline constexpr int kLogoLetterCount = 6;
/// Letter `index` (0..5) of the logo ЗНАННЯ in a style.
SpriteRect logoLetterRect(LogoStyle style, int index);

/// Fills `list` (expected empty) with the seven pictures in their fixed order, each drawn when it
/// is first asked for.
void GetPicturesList(PictureList& list);

/// A new picture of `width` x `height` cut from picture `picture` at (left, top), marked
/// transparent when asked. The picture is first laid on a work picture one pixel wider and higher
/// than the list's pictures whose extra column and row repeat the picture's edge, so a rectangle
/// reaching one pixel past the edge stays clean. A picture index the list does not hold, or an
/// empty size, gives a null picture.
Image24 CutPicture(const PictureList& list, int left, int top, int width, int height, int picture,
                   bool transparent);

/// CutPicture of a named sprite.
Image24 CutSprite(const PictureList& list, Sprite sprite);
/// CutPicture of a logo letter.
Image24 CutLogoLetter(const PictureList& list, LogoStyle style, int index);

} // namespace znannia
