/*
 * Turns one request into a painted slot, or into a measurement alone. A drawing request first gets
 * the slot's bitmap with its background; then the text is tried as the name of a picture, and only
 * when it names none is it laid out and painted as text. The state passed in is shared by
 * successive calls: its bitmaps, gap table, gap lists and glyph masks outlive each request, so a
 * draw leaves results there besides the returned outcome.
 */
#include "RenderTaskText.h"

#include "platform/Cp1251.h"
#include "platform/FileLookup.h"
#include "platform/gui/Painter.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace znannia {
namespace {

constexpr int kPictureFrame = 2;    // white frame around a picture in a text slot
constexpr int kTitleShadowStep = 4; // the title's face is drawn this far up and left of its shadow
constexpr std::size_t kLongestFileName = 255;

// Either way the picture is stretched over the whole slot. In the title it is drawn with
// transparency from a copy, as the flag cannot be set on the const original; elsewhere it is
// opaque, and the white frame covers its outermost pixels instead of shrinking it.
void paintPicture(Image24& image, const Image24& picture, bool title) {
    Painter painter(image);
    if (title) {
        Image24 keyed = picture;
        keyed.setTransparent(true);
        painter.drawImage(image.rect(), keyed);
        return;
    }
    painter.copyRect(image.rect(), picture, picture.rect());
    const int w = image.width();
    const int h = image.height();
    painter.fillRect(QRect(0, 0, w, kPictureFrame), kWhite);
    painter.fillRect(QRect(0, h - kPictureFrame, w, kPictureFrame), kWhite);
    painter.fillRect(QRect(0, 0, kPictureFrame, h), kWhite);
    painter.fillRect(QRect(w - kPictureFrame, 0, kPictureFrame, h), kWhite);
}

} // namespace

std::optional<std::filesystem::path> pictureNamedBy(std::string_view text,
                                                    const std::filesystem::path& testFolder) {
    // The length is counted in cp1251 bytes, before the conversion to UTF-8 can make the name
    // longer.
    if (text.empty() || text.size() > kLongestFileName || testFolder.empty()) return std::nullopt;
    if (text == "." || text == "..") return std::nullopt;
    for (const char c : text)
        if (c == '/' || c == '\\' || c == '\0') return std::nullopt;
    const std::filesystem::path path = resolvePath(testFolder / cp1251ToUtf8(text));
    // With an error code a failed file query does not throw: it counts as "no such file", and the
    // text is drawn as text.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return path;
}

void paintSlotBackground(Image24& image, const SlotBackdrop& backdrop, const TaskTextRequest& request) {
    // Which picture lies under the slot, and from where; the title's is stretched over all of it.
    const Image24* source = nullptr;
    // `from` is the slot's rectangle in the source's coordinates. Unless a branch below moves it,
    // the slot shows the source's top-left corner at its own size.
    QRect from(QPoint(0, 0), image.size());
    const bool stretched = request.slot == slot::kTitle;
    if (stretched) {
        source = backdrop.title;
    } else if (request.slot == slot::kQuestion) {
        source = backdrop.question;
    } else if (backdrop.answer || !backdrop.window) {
        source = backdrop.answer;
    } else {
        source = backdrop.window;
        if (request.backgroundOrigin) {
            from.moveTopLeft(*request.backgroundOrigin);
        } else if (request.slot >= slot::kFirstOption && request.slot <= slot::kLastOption) {
            from.moveTopLeft(seeThroughRowOrigin(request.rowCount, request.slot - slot::kFirstOption + 1,
                                                 request.completion, backdrop.scaleX, backdrop.scaleY));
        }
    }
    const bool none = !source || source->isNull();
    if (!none && stretched) from = source->rect();
    // What the picture does not cover is white.
    if (none || (!stretched && !source->rect().contains(from))) image.fill(kWhite);
    if (none) return;
    // For a slot of 400 x 100 taken from (300, 0) of a 600 x 80 source, the part is 300 x 80; the
    // right 100 columns and the bottom 20 rows keep the white filled above.
    const QRect part = from.intersected(source->rect());
    if (part.isEmpty()) return;
    if (stretched) {
        Painter(image).copyRect(image.rect(), *source, part);
        return;
    }
    // The part lies in the slot at its own size: its rows are copied as they are.
    image.clearEdgeCoverage();
    // Where the part lands in the slot: (0, 0) unless `from` begins left of or above the source.
    // With `from` at x = -10 the part begins at x = 0 and lands at 10.
    const QPoint to = part.topLeft() - from.topLeft();
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(image.scanline(to.y() + y) + to.x(), source->scanline(part.y() + y) + part.x(),
                    static_cast<std::size_t>(part.width()) * sizeof(Image24::Pixel));
}

// The slot's bitmap with its background painted. The title's background, stretched over all of
// the slot, becomes the bitmap itself: no second picture of the slot's size is made for it.
Image24& slotWithBackground(RenderSlots& slots, const SlotBackdrop& backdrop, const TaskTextRequest& request) {
    // The same lower bound as in RenderSlots::create, which this path bypasses.
    const QSize size(std::max(request.width, 1), std::max(request.height, 1));
    if (request.slot == slot::kTitle && backdrop.title && !backdrop.title->isNull()) {
        // Released before the stretched picture is built, so that the slot's old and new bitmaps
        // are not held at the same time.
        slots.release(request.slot);
        Image24 opaque = *backdrop.title;
        opaque.setTransparent(false);
        opaque.clearEdgeCoverage();
        return slots.adopt(request.slot, stretchedPicture(opaque, size));
    }
    Image24& image = slots.create(request.slot, request.width, request.height);
    paintSlotBackground(image, backdrop, request);
    return image;
}

TaskTextOutcome RenderTaskText(TypesetState& state, const SlotBackdrop& backdrop,
                               const TaskTextRequest& request) {
    TaskTextOutcome outcome;
    if (!RenderSlots::valid(request.slot)) {
        outcome.error = "no render slot " + std::to_string(request.slot);
        return outcome;
    }
    // Measuring drops the slot's bitmap and leaves the gap table as the last drawn text set it.
    if (!request.draw) {
        state.bitmaps.release(request.slot);
        const PreparedText prepared = prepareTaskText(request.text, &state.gapLists);
        const TextLayout layout =
            fitTaskText(prepared, request.width, request.height, request.startSize, request.boldStyle, false);
        outcome.unit = layout.unit;
        outcome.fits = layout.fits;
        return outcome;
    }

    Image24& image = slotWithBackground(state.bitmaps, backdrop, request);

    // The background is already painted here, so a picture that fails to load leaves the slot with
    // its background alone and the reason in `error`. In both picture cases `unit` stays 0.
    if (const auto picturePath = pictureNamedBy(request.text, request.testFolder)) {
        std::string why;
        const Image24 picture = Image24::load(*picturePath, &why);
        if (picture.isNull()) {
            outcome.error = picturePath->filename().string() + ": " + why;
            return outcome;
        }
        paintPicture(image, picture, request.slot == slot::kTitle);
        return outcome;
    }

    const PreparedText prepared = prepareTaskText(request.text, &state.gapLists);
    const TextLayout layout =
        fitTaskText(prepared, request.width, request.height, request.startSize, request.boldStyle);
    // Gaps are numbered from 1. Only those this text placed are overwritten; the others keep their
    // entries from earlier draws.
    for (int k = 1; k <= kMaxCompletionGaps; ++k)
        if (layout.gapPlaced[static_cast<std::size_t>(k)])
            state.gapTable[static_cast<std::size_t>(k)] = layout.gaps[static_cast<std::size_t>(k)];

    // For the title this first pass is the shadow, in the request's colour. The face must come
    // second to lie over it: a shadow pixel at (10, 10) has its face pixel at (6, 6).
    paintTaskText(image, layout, request.colour, state.glyphs);
    if (request.slot == slot::kTitle)
        paintTaskText(image, layout, titleFaceColour(backdrop.colourScheme), state.glyphs,
                      QPoint(-kTitleShadowStep, -kTitleShadowStep));
    outcome.unit = layout.unit;
    outcome.fits = layout.fits;
    return outcome;
}

} // namespace znannia
