/*
 * Fills a picture list with procedures that draw sprite sheets, then cuts single sprites back out
 * of those sheets. One table of rectangles serves both directions: the drawing procedures take
 * their paste positions from it, and the cutting functions look up the same entries. Registering
 * draws nothing; the first cut from a picture makes the list draw it. So GetPicturesList must have
 * filled the list before a cut can give anything but a null picture.
 */
#include "shell/PictureLibrary.h"

#include "shell/PictureArt.h"

namespace znannia {
namespace {

using art::ButtonLook;
using art::Texture;

// Indexed by the enum value, so the rows must keep the order of Sprite. A missing row would still
// compile and leave a zero-sized rectangle at the end. The first number is the position of the
// matching add call in GetPicturesList.
constexpr SpriteRect kSprites[kSpriteCount] = {
    {0, 0, 0, 100, 78, true},     // OkArmed
    {0, 0, 80, 100, 78, true},    // OkNotArmed
    {0, 131, 0, 190, 95, true},   // ExitPanel
    {0, 131, 95, 85, 65, false},  // ParchmentTile
    {0, 218, 95, 80, 65, false},  // RollerTile
    {1, 90, 0, 55, 33, true},     // SkipArmed
    {1, 90, 34, 55, 33, true},    // SkipNotArmed
    {1, 90, 68, 55, 33, true},    // SkipIdle
    {1, 147, 1, 173, 130, false}, // SpringTexture
    {2, 160, 0, 100, 78, true},   // OkIdle
    {2, 160, 86, 75, 75, false},  // KeyFaceRow
    {2, 0, 0, 159, 150, true},    // StartCardEmblem
    {4, 0, 0, 157, 160, false},   // SeaTexture
    {4, 181, 0, 139, 140, false}, // PinkTexture
    {5, 161, 0, 159, 160, false}, // FirTexture
    {5, 0, 0, 160, 160, false},   // RainTexture
    {6, 0, 0, 318, 160, false},   // PumpkinTexture
};

constexpr int kLogoPicture = 3;
constexpr int kLogoLeft[kLogoLetterCount] = {0, 41, 82, 123, 164, 205};
// Row 0 holds the gold letters and row 1 the azure ones; logoLetterRect picks the same rows for
// First and Second.
constexpr int kLogoTop[2] = {10, 68};
constexpr int kLogoWidth = 32, kLogoHeight = 48;
constexpr char16_t kLogo[kLogoLetterCount] = {u'З', u'Н', u'А', u'Н', u'Н', u'Я'};

QPoint at(Sprite sprite) {
    const SpriteRect& r = kSprites[int(sprite)];
    return QPoint(r.left, r.top);
}

// Textures are drawn at this size, so their drawing and cut always agree. The other sprites have
// sizes fixed by their art functions, so a changed table row needs the same change there.
QSize sizeOf(Sprite sprite) {
    const SpriteRect& r = kSprites[int(sprite)];
    return QSize(r.width, r.height);
}

// Starts from the key colour, so whatever no sprite covers keeps it.
Image24 blankPicture() {
    return Image24(PictureList::kPictureWidth, PictureList::kPictureHeight, art::kSpriteKey);
}

} // namespace

SpriteRect spriteRect(Sprite sprite) {
    return kSprites[int(sprite)];
}

SpriteRect logoLetterRect(LogoStyle style, int index) {
    // The empty rectangle has width 0, which CutLogoLetter takes as "no such letter".
    if (index < 0 || index >= kLogoLetterCount) return {};
    return {kLogoPicture, kLogoLeft[index], kLogoTop[style == LogoStyle::First ? 0 : 1],
            kLogoWidth,   kLogoHeight,      false};
}

// The order of the add calls gives the picture numbers used in kSprites and kLogoPicture; a list
// that already held pictures would shift them all. The lambdas capture nothing, so they can run
// long after this function returns.
void GetPicturesList(PictureList& list) {
    list.add(PictureList::Drawing([] {
        Image24 buttons = blankPicture();
        buttons.paste(at(Sprite::OkArmed), art::okFace(ButtonLook::Armed));
        buttons.paste(at(Sprite::OkNotArmed), art::okFace(ButtonLook::NotArmed));
        buttons.paste(at(Sprite::ExitPanel), art::exitPanel());
        buttons.paste(at(Sprite::ParchmentTile), art::parchmentTile());
        buttons.paste(at(Sprite::RollerTile), art::rollerTile());
        return buttons;
    }));

    list.add(PictureList::Drawing([] {
        Image24 skip = blankPicture();
        skip.paste(at(Sprite::SkipArmed), art::skipFace(ButtonLook::Armed));
        skip.paste(at(Sprite::SkipNotArmed), art::skipFace(ButtonLook::NotArmed));
        skip.paste(at(Sprite::SkipIdle), art::skipFace(ButtonLook::Idle));
        skip.paste(at(Sprite::SpringTexture),
                   art::schemeTexture(Texture::Spring, sizeOf(Sprite::SpringTexture)));
        return skip;
    }));

    list.add(PictureList::Drawing([] {
        Image24 card = blankPicture();
        card.paste(at(Sprite::StartCardEmblem), art::startCardEmblem());
        card.paste(at(Sprite::OkIdle), art::okFace(ButtonLook::Idle));
        card.paste(at(Sprite::KeyFaceRow), art::keyFaceRow());
        return card;
    }));

    list.add(PictureList::Drawing([] {
        Image24 logo = blankPicture();
        for (int j = 0; j < kLogoLetterCount; ++j) {
            logo.paste(QPoint(kLogoLeft[j], kLogoTop[0]), art::logoLetter(kLogo[j], art::LetterStyle::Gold));
            logo.paste(QPoint(kLogoLeft[j], kLogoTop[1]), art::logoLetter(kLogo[j], art::LetterStyle::Azure));
        }
        return logo;
    }));

    list.add(PictureList::Drawing([] {
        Image24 sea = blankPicture();
        sea.paste(at(Sprite::SeaTexture), art::schemeTexture(Texture::Sea, sizeOf(Sprite::SeaTexture)));
        sea.paste(at(Sprite::PinkTexture), art::schemeTexture(Texture::Pink, sizeOf(Sprite::PinkTexture)));
        return sea;
    }));

    list.add(PictureList::Drawing([] {
        Image24 forest = blankPicture();
        forest.paste(at(Sprite::RainTexture), art::schemeTexture(Texture::Rain, sizeOf(Sprite::RainTexture)));
        forest.paste(at(Sprite::FirTexture), art::schemeTexture(Texture::Fir, sizeOf(Sprite::FirTexture)));
        return forest;
    }));

    list.add(PictureList::Drawing([] {
        Image24 pumpkin = blankPicture();
        pumpkin.paste(at(Sprite::PumpkinTexture),
                      art::schemeTexture(Texture::Pumpkin, sizeOf(Sprite::PumpkinTexture)));
        return pumpkin;
    }));
}

Image24 CutPicture(const PictureList& list, int left, int top, int width, int height, int picture,
                   bool transparent) {
    const Image24& source = list.picture(picture);
    if (source.isNull() || width <= 0 || height <= 0) return Image24();
    // The work picture is one pixel larger than the source; its last column and row repeat the
    // source's edge.
    Image24 work(source.width() + 1, source.height() + 1);
    work.paste(QPoint(0, 0), source);
    work.paste(QPoint(source.width(), 0), source.copy(QRect(source.width() - 1, 0, 1, source.height())));
    // Copied from the work picture, not the source, so that it includes the column added just
    // before and fills the bottom-right corner too.
    work.paste(QPoint(0, source.height()), work.copy(QRect(0, source.height() - 1, work.width(), 1)));
    // The exit panel needs the extra column: left 131 and width 190 reach column 320, while a
    // 320-pixel picture ends at 319.
    Image24 sprite = work.copy(QRect(left, top, width, height));
    sprite.setTransparent(transparent);
    if (!transparent) sprite.clearEdgeCoverage();
    return sprite;
}

Image24 CutSprite(const PictureList& list, Sprite sprite) {
    const SpriteRect r = spriteRect(sprite);
    return CutPicture(list, r.left, r.top, r.width, r.height, r.picture, r.transparent);
}

Image24 CutLogoLetter(const PictureList& list, LogoStyle style, int index) {
    const SpriteRect r = logoLetterRect(style, index);
    // Stops here because the empty rectangle names picture 0, which CutPicture would draw before
    // it looked at the size.
    if (r.width == 0) return Image24();
    return CutPicture(list, r.left, r.top, r.width, r.height, r.picture, r.transparent);
}

} // namespace znannia
