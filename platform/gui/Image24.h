#pragma once
// Image24: a 24-bit colour picture, the bitmap every part of the program draws on and copies
// between. It only stores pixels — size, row pitch, row access — and whether it is drawn
// transparently; drawing on it is the Painter's job (Painter.h), whole-picture pixel operations
// are in ImageOps.h.
//
// Pixels are kept as 32-bit words 0xFFRRGGBB (the top byte is padding), so a row is an array of
// words that loops can walk, and Qt's painter draws on the picture without conversion.
//
// A transparent picture is drawn without the pixels of its key colour, which is the colour of its
// bottom-left pixel at the moment it is drawn. A picture may also carry an edge coverage mask (one
// byte per pixel, 0 = key, 255 = solid) for sprites whose outlines were drawn smoothly: transparent
// drawing then blends the outline pixels instead of cutting them hard. The mask is dropped as soon
// as a Painter is opened on the picture, since it would no longer match the pixels.
#include "platform/DataFile.h"
#include "platform/gui/Rgb.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <filesystem>
#include <string>

namespace znannia {

/// The largest picture file read: a 24-bit picture of several times a 4K screen.
inline constexpr std::size_t kMaxPictureFileBytes = 128 * kMiB;

class Image24 {
  public:
    using Pixel = std::uint32_t;

    /// A null picture (no pixels).
    Image24() = default;
    /// A picture of the given size filled with one colour (white unless told).
    Image24(int width, int height, Rgb fill = kWhite);
    explicit Image24(QSize size, Rgb fill = kWhite);
    /// A picture whose pixels are left as they come: for work pictures drawn all over before
    /// anything is read from them.
    struct Unfilled {};
    Image24(QSize size, Unfilled);

    /// A copy of any Qt image (converted to this picture's pixel format; alpha is dropped).
    static Image24 fromQImage(const QImage& image);

    bool isNull() const { return m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    QSize size() const { return m_image.size(); }
    QRect rect() const { return m_image.rect(); }

    /// Bytes from the start of one row to the start of the next.
    int pitch() const { return int(m_image.bytesPerLine()); }

    /// Row y (0 <= y < height) as an array of width() pixel words.
    Pixel* scanline(int y) { return reinterpret_cast<Pixel*>(m_image.scanLine(y)); }
    const Pixel* scanline(int y) const { return reinterpret_cast<const Pixel*>(m_image.constScanLine(y)); }

    /// One pixel, for tests and single points; loops go through scanline().
    Rgb pixel(int x, int y) const { return Rgb::fromPixel(scanline(y)[x]); }
    void setPixel(int x, int y, Rgb colour) { scanline(y)[x] = colour.pixel(); }

    void fill(Rgb colour);

    /// The pixels of `area`; parts of it outside this picture are white. The copy keeps the
    /// transparent mark and the matching part of the edge coverage. A copy of the whole picture
    /// shares its pixels until either of the two is drawn on or written through scanline().
    Image24 copy(const QRect& area) const;

    /// Copies another picture's pixels (and edge coverage) into this one with its top-left at
    /// `at`, as they are: no transparency, no blending. Where the source has no coverage, the
    /// covered part of this picture's coverage (when it has one) becomes solid.
    void paste(QPoint at, const Image24& source);

    /// Whether the picture is drawn without the pixels of its key colour.
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on) { m_transparent = on; }
    /// The key colour: the bottom-left pixel (black for a null picture).
    Rgb transparentColour() const;

    /// Edge coverage mask (Format_Alpha8, this picture's size), or a null image when there is none.
    const QImage& edgeCoverage() const { return m_coverage; }
    /// Attaches an edge coverage mask; a mask of another size is refused (returns false).
    bool setEdgeCoverage(QImage alpha8);
    void clearEdgeCoverage() { m_coverage = QImage(); }

    /// The Qt image under the picture (Format_RGB32), for showing it in a widget.
    const QImage& qimage() const { return m_image; }

    /// Reads a picture file (BMP, PNG and the other formats Qt reads, told by its content: a PNG
    /// named .bmp opens) of at most kMaxPictureFileBytes, without waiting on what is no regular
    /// file. On failure the result is null and `error` (when given) tells why in the program's
    /// words (UTF-8).
    static Image24 load(const std::filesystem::path& path, std::string* error = nullptr);
    /// The same, and a picture of more than `maxPixels` points is refused before it is decoded
    /// (an attachment from outside the program's own files).
    static Image24 loadBounded(const std::filesystem::path& path, std::int64_t maxPixels,
                               std::string* error = nullptr);
    /// Writes the picture as PNG; false when the file cannot be written.
    bool savePng(const std::filesystem::path& path) const;

  private:
    friend class Painter;
    explicit Image24(QImage rgb32) : m_image(std::move(rgb32)) {}

    QImage m_image;    // Format_RGB32
    QImage m_coverage; // Format_Alpha8 or null
    bool m_transparent = false;
};

} // namespace znannia
