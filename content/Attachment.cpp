/*
 * Finds a task's attachment in the test folder, reads its lines if it is text, and works out where
 * it is drawn. The search tries one extension after another and returns the first file that
 * qualifies, with its kind. The geometry is picked from four fixed layouts and scaled to the
 * screen, and a picture is then fitted into a box separately.
 */
#include "Attachment.h"

#include "platform/DataFile.h"
#include "platform/FileLookup.h"
#include "platform/Rounding.h"

#include <system_error>

namespace znannia {

namespace {

namespace fs = std::filesystem;

struct Candidate {
    const char* extension;
    AttachmentKind kind;
};
// The order decides which file wins: with both D3.bmp and D3.txt present, the picture is taken.
constexpr Candidate kCandidates[] = {
    {".bmp", AttachmentKind::Picture},    {".png", AttachmentKind::Picture},
    {".jpg", AttachmentKind::Picture},    {".jpeg", AttachmentKind::Picture},
    {".txt", AttachmentKind::MarkupText}, {".rtf", AttachmentKind::PlainLines},
};

/// Design-base layouts: text and landscape pictures, then portrait pictures.
struct Layout {
    double left, top, boxWidth, boxHeight;
};
constexpr Layout kNormal{525, 140, 265, 220};
constexpr Layout kNormalPortrait{525, 20, 265, 340};
constexpr Layout kEnlarged{400, 20, 397.5, 340};
constexpr Layout kEnlargedPortrait{400, 20, 397.5, 520};

/// Whether a path, links followed, lies directly in the folder.
bool directlyIn(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    if (ec) return false;
    // The folder is resolved as well, so a test folder reached through a link still matches its
    // own files.
    const fs::path home = fs::canonical(folder, ec);
    return !ec && real.parent_path() == home;
}

} // namespace

AttachmentFile FindAttachment(const fs::path& testFolder, int n) {
    if (testFolder.empty() || n < 1) return {};
    for (const Candidate& c : kCandidates) {
        const fs::path path = resolvePath(testFolder / ("D" + std::to_string(n) + c.extension));
        std::error_code ec;
        // A candidate that fails is passed over, and the next extension still gets its chance.
        if (!fs::is_regular_file(path, ec) || !directlyIn(path, testFolder)) continue;
        return {c.kind, path, path.filename().string()};
    }
    return {};
}

std::optional<std::vector<std::string>> ReadAttachmentLines(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (ec || size > kAttachmentTextLimit) return std::nullopt;
    std::optional<std::string> bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    LineReader reader(std::move(*bytes));
    std::vector<std::string> lines;
    while (std::optional<std::string> line = reader.readLine())
        lines.push_back(std::move(*line));
    return lines;
}

PicturePlacement FitPicture(int w, int h, int boxWidth, int boxHeight) {
    if (w <= 0 || h <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
    const int W = boxWidth;
    const int H = boxHeight;
    // A 100 x 200 picture in a 265 x 220 box becomes 220 * 100 / 200 = 110 wide, with (265 - 110)
    // / 2 = 77 to its left. A square picture takes the landscape branch.
    if (w < h) {
        const int fitted = nearest(static_cast<double>(H) * w / h);
        if (fitted <= W) return {(W - fitted) / 2, 0, fitted, H};
        return {0, (fitted - W) / 2, W, H - (fitted - W)};
    }
    const int fitted = nearest(static_cast<double>(W) * h / w);
    if (fitted <= H) return {0, (H - fitted) / 2, W, fitted};
    return {(fitted - H) / 2, 0, W - (fitted - H), H};
}

AttachmentGeometry attachmentGeometry(AttachmentSize size, bool portrait, const ScaleFactors& scale) {
    const Layout& l = size == AttachmentSize::Normal ? (portrait ? kNormalPortrait : kNormal)
                                                     : (portrait ? kEnlargedPortrait : kEnlarged);
    return {scale.sx(l.left), scale.sy(l.top), scale.sx(l.boxWidth), scale.sy(l.boxHeight)};
}

} // namespace znannia
