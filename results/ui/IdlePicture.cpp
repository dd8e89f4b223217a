/*
 * Picks which idle picture a request gets and paints it over a copy of the window piece, so the
 * result has the piece's size. The announcement bitmap is loaded separately and handed to the
 * painting step, and the functions share no state.
 */
#include "results/ui/IdlePicture.h"

#include "platform/FileLookup.h"
#include "platform/gui/Painter.h"

namespace znannia {
namespace {

constexpr int kFramePen = 2;
constexpr int kTestCorner = 30;
constexpr int kSetCorner = 29;
constexpr int kHatchInset = 2;

} // namespace

IdleSource chooseIdleSource(bool testAnnouncementExists, bool setAnnouncementExists,
                            bool firstRequestAfterReset) {
    // The test's own announcement wins on every request; the set's picture and the hatched frame
    // come up only on the first request after a reset.
    if (testAnnouncementExists) return IdleSource::TestAnnouncement;
    if (!firstRequestAfterReset) return IdleSource::Empty;
    return setAnnouncementExists ? IdleSource::SetAnnouncement : IdleSource::Hatched;
}

Image24 BuildIdlePicture(IdleSource source, const Image24& announcement, const Image24& windowPiece,
                         Rgb frameColour) {
    Image24 picture = windowPiece;
    picture.setTransparent(false);
    // A null piece gives no size to paint on, so it goes back before a Painter is opened on it.
    if (picture.isNull()) return picture;
    const int w = picture.width(), h = picture.height();
    Painter p(picture);
    p.setPen(frameColour, kFramePen);
    switch (source) {
    case IdleSource::TestAnnouncement:
    case IdleSource::SetAnnouncement: {
        // Without a usable announcement the bare background is returned, with no frame either.
        if (announcement.isNull()) break;
        Image24 opaque = announcement;
        opaque.setTransparent(false);
        p.drawImage(picture.rect(), opaque, Scaling::Smooth);
        const int corner = source == IdleSource::TestAnnouncement ? kTestCorner : kSetCorner;
        p.setNoBrush();
        p.drawRoundRect(box(1, 1, w - 1, h - 1), corner, corner);
        break;
    }
    case IdleSource::Hatched:
        p.setBrush(frameColour, BrushStyle::DiagonalCross);
        p.drawRoundRect(box(kHatchInset, kHatchInset, w - kHatchInset, h - kHatchInset), kTestCorner,
                        kTestCorner);
        break;
    case IdleSource::Empty:
        break;
    }
    return picture;
}

Image24 LoadAnnouncement(const std::filesystem::path& folder, std::string* error) {
    const std::filesystem::path path = resolvePath(folder / "Anons.bmp");
    // The error_code form does not throw; a failed query counts as a missing file and leaves
    // `error` untouched.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Image24();
    std::string why;
    Image24 picture = Image24::load(path, &why);
    if (picture.isNull() && error) *error = path.filename().string() + ": " + why; // which picture, too
    return picture;
}

} // namespace znannia
