#include "RenderTaskText.h"

#include "platform/Cp1251.h"
#include "platform/FileLookup.h"

#include <system_error>

namespace znannia {
namespace {

constexpr int kPictureFrame = 2;    // white frame around a picture in a text slot
constexpr int kTitleShadowStep = 4; // the title's face is drawn this far up and left of its shadow
constexpr std::size_t kLongestFileName = 255;

void copyTopLeft(Painter& painter, const Image24& source, QSize size) {
    const QRect area(QPoint(0, 0), size.boundedTo(source.size()));
    painter.copyRect(area, source, area);
}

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
    if (text.empty() || text.size() > kLongestFileName || testFolder.empty()) return std::nullopt;
    if (text == "." || text == "..") return std::nullopt;
    for (const char c : text)
        if (c == '/' || c == '\\' || c == '\0') return std::nullopt;
    const std::filesystem::path path = resolvePath(testFolder / cp1251ToUtf8(text));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return path;
}

void paintSlotBackground(Image24& image, const SlotBackdrop& backdrop, const TaskTextRequest& request) {
    Painter painter(image);
    const QSize size = image.size();
    if (request.slot == slot::kTitle) {
        if (backdrop.title) painter.copyRect(image.rect(), *backdrop.title, backdrop.title->rect());
        return;
    }
    if (request.slot == slot::kQuestion) {
        if (backdrop.question) copyTopLeft(painter, *backdrop.question, size);
        return;
    }
    if (backdrop.answer) {
        copyTopLeft(painter, *backdrop.answer, size);
        return;
    }
    if (!backdrop.window) return;
    QPoint origin;
    if (request.backgroundOrigin) {
        origin = *request.backgroundOrigin;
    } else if (request.slot >= slot::kFirstOption && request.slot <= slot::kLastOption) {
        origin = seeThroughRowOrigin(request.rowCount, request.slot - slot::kFirstOption + 1,
                                     request.completion, backdrop.scaleX, backdrop.scaleY);
    }
    painter.copyRect(image.rect(), *backdrop.window, QRect(origin, size));
}

TaskTextOutcome RenderTaskText(TypesetState& state, const SlotBackdrop& backdrop,
                               const TaskTextRequest& request) {
    TaskTextOutcome outcome;
    if (!RenderSlots::valid(request.slot)) {
        outcome.error = "no render slot " + std::to_string(request.slot);
        return outcome;
    }
    if (!request.draw) {
        state.bitmaps.release(request.slot);
        const PreparedText prepared = prepareTaskText(request.text, &state.gapLists);
        const TextLayout layout =
            fitTaskText(prepared, request.width, request.height, request.startSize, request.boldStyle, false);
        outcome.unit = layout.unit;
        outcome.fits = layout.fits;
        return outcome;
    }

    Image24& image = state.bitmaps.create(request.slot, request.width, request.height);
    paintSlotBackground(image, backdrop, request);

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
    for (int k = 1; k <= kMaxCompletionGaps; ++k)
        if (layout.gapPlaced[static_cast<std::size_t>(k)])
            state.gapTable[static_cast<std::size_t>(k)] = layout.gaps[static_cast<std::size_t>(k)];

    Painter painter(image);
    paintTaskText(painter, layout, request.colour, state.baselines);
    if (request.slot == slot::kTitle)
        paintTaskText(painter, layout, titleFaceColour(backdrop.colourScheme), state.baselines,
                      QPoint(-kTitleShadowStep, -kTitleShadowStep));
    outcome.unit = layout.unit;
    outcome.fits = layout.fits;
    return outcome;
}

} // namespace znannia
