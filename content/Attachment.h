#pragma once
// Task attachments: the picture or text a task comes with, kept in the test folder as
// "D" + n + ".bmp", ".txt" or ".rtf" (n the task's composed number). A picture may also be a PNG
// or JPEG file ("D" + n + ".png", ".jpg", ".jpeg"); whatever its name says, a picture file is
// read by its content. Where the attachment window stands and how a picture fits into its box
// are fixed here on the design base; the window itself is content/ui/AttachmentWindow.
#include "platform/Scaling.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace znannia {

/// What an attachment file holds, in the order one is chosen when several exist.
enum class AttachmentKind {
    None,
    Picture,    // D<n>.bmp (or .png, .jpg, .jpeg)
    MarkupText, // D<n>.txt: its first line, drawn with the task-text markup
    PlainLines, // D<n>.rtf: its lines as they are, in a text box
};

struct AttachmentFile {
    AttachmentKind kind = AttachmentKind::None;
    std::filesystem::path path;
    std::string name; // the file's name as the folder holds it (UTF-8)
};

/// FindAttachment: the attachment of composed task n. Only regular files directly in the test
/// folder count, names matched ignoring case; a link that leads out of the folder is no
/// attachment.
AttachmentFile FindAttachment(const std::filesystem::path& testFolder, int n);

/// Text attachments larger than this are not read (no attachment text comes near it).
inline constexpr std::uintmax_t kAttachmentTextLimit = 4u << 20;
/// Pictures with more points than this are refused before they are decoded.
inline constexpr std::int64_t kAttachmentPixelLimit = 64'000'000;

/// The lines of a text attachment (cp1251, line ends removed); nullopt when the file cannot be
/// read or is larger than the limit.
std::optional<std::vector<std::string>> ReadAttachmentLines(const std::filesystem::path& path);

/// Where a picture of w x h is drawn in a box of W x H (the rest of the box is white): a portrait
/// picture (w < h) fills the box's height, a landscape one its width, as far as it fits.
struct PicturePlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};
PicturePlacement FitPicture(int width, int height, int boxWidth, int boxHeight);

enum class AttachmentSize { Normal, Enlarged };

/// The attachment window's place and the box its content fills, for a state and a content
/// (text and landscape pictures share one layout, portrait pictures have a taller one). The
/// place is the window's outer top-left relative to the main window's; the box is its inside,
/// the window being the box plus its caption.
struct AttachmentGeometry {
    int left = 0;
    int top = 0;
    int boxWidth = 0;
    int boxHeight = 0;
    friend bool operator==(const AttachmentGeometry&, const AttachmentGeometry&) = default;
};
AttachmentGeometry attachmentGeometry(AttachmentSize size, bool portrait, const ScaleFactors& scale);

} // namespace znannia
