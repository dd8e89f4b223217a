#pragma once
// Pictures a teacher brings in other formats (PNG, JPEG) made into the 24-bit BMP files the
// program opens by name (attachments D<n>.bmp, restoration pictures P<n>-1.bmp). Transparent
// parts are laid on white, as the attachment window shows them.
#include <optional>
#include <string>
#include <string_view>

namespace znannia {

struct BmpConversion {
    std::optional<std::string> bytes; // the BMP file's bytes
    std::string error;                // UTF-8: why the bytes are no picture, otherwise
};

/// The bytes of a PNG, JPEG or BMP picture as a 24-bit BMP file.
BmpConversion pictureAsBmp(std::string_view bytes);

} // namespace znannia
