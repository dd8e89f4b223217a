#pragma once
// Whole-picture pixel operations that run on rows, for speed: the 3 x 3 reduction of pictures
// drawn at three times their size, and the cross-fade between two pictures.
#include "platform/gui/Image24.h"

namespace znannia {

/// How many times larger than its box a picture is drawn before reduce3x3 brings it down.
inline constexpr int kThreeTimes = 3;

/// Reduces a picture to a third of its size: each output pixel is, per channel, the sum of the
/// 3 x 3 block it covers divided by 9 (integer division). Rows and columns beyond the last whole
/// block are ignored; a picture smaller than 3 x 3 gives a null picture.
Image24 reduce3x3(const Image24& source);
/// The same into an existing picture (no allocation when `out` already has the right size).
void reduce3x3(const Image24& source, Image24& out);
/// Reduces the part `sourceArea` of a picture (its corners on multiples of 3, inside the picture)
/// into `out` with its top-left at `at` (the part must fit there).
void reduce3x3(const Image24& source, const QRect& sourceArea, Image24& out, QPoint at);
/// The reverse, exactly: every pixel of the part `area` of a picture becomes a 3 x 3 block of
/// `out`, the first with its top-left at `at` (the blocks must fit there). Reducing the blocks
/// again gives the pixels back.
void enlarge3x3(const Image24& source, const QRect& area, Image24& out, QPoint at);

/// Reduces a sprite drawn at `factor` times its size over a plain `key` background: each output
/// pixel takes the average colour of the block's pixels that are not the key, and the share of
/// such pixels becomes its edge coverage; a block with (almost) no such pixels becomes the key.
/// The result therefore cuts cleanly when drawn transparently by its key and blends smoothly where
/// the edge coverage is used. Pixels inside a shape that happen to equal the key are nudged off it.
Image24 reduceSprite(const Image24& source, int factor, Rgb key);

/// One frame of a cross-fade: every channel becomes ((100 - percent) * from + percent * to) / 100
/// rounded to the nearest integer (halves to even). `from` and `to` must have the same size; `out`
/// is resized when it differs. percent is clamped to 0..100.
void crossFade(const Image24& from, const Image24& to, int percent, Image24& out);

/// The same for pictures that are shown transparently by a key colour: a pixel that is the key in
/// `to` stays the key in every frame, and one that is the key only in `from` takes `to`'s colour,
/// so no blend of the key with a picture colour ever shows as a fringe.
void crossFade(const Image24& from, const Image24& to, int percent, Image24& out, Rgb key);

} // namespace znannia
