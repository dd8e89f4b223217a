/*
 * Keeps a picture as a Format_RGB32 QImage plus an optional mask of one coverage byte per pixel.
 * Copies of a picture share both through Qt's implicit sharing, and taking a writable row detaches
 * the image first. Copying and pasting clip to the picture, then use the same offsets for pixels
 * and mask, which works because setEdgeCoverage accepts only a mask of the picture's size. Loading
 * goes through decodePicture for the limits and error texts, then fromQImage for the pixel format.
 */
#include "platform/gui/Image24.h"

#include <QBuffer>
#include <QImageReader>

#include <cstring>
#include <limits>

namespace znannia {

Image24::Image24(int width, int height, Rgb fill)
    : m_image(width > 0 && height > 0 ? QImage(width, height, QImage::Format_RGB32) : QImage()) {
    // The parameter hides the method of the same name, hence the explicit this.
    if (!m_image.isNull()) this->fill(fill);
}

Image24::Image24(QSize size, Rgb fill) : Image24(size.width(), size.height(), fill) {}

Image24::Image24(QSize size, Unfilled)
    : m_image(size.width() > 0 && size.height() > 0 ? QImage(size, QImage::Format_RGB32) : QImage()) {}

// An RGB32 image is shared as it is; others are converted, because scanline() reads every row as
// 32-bit words.
Image24 Image24::fromQImage(const QImage& image) {
    if (image.isNull()) return Image24();
    if (image.format() == QImage::Format_RGB32) return Image24(image);
    if (image.hasAlphaChannel()) {
        // Alpha is dropped, not blended: the colour stays as stored.
        QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        QImage out(argb.size(), QImage::Format_RGB32);
        const int width = argb.width(), height = argb.height();
        for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const Pixel*>(argb.constScanLine(y));
            auto* row = reinterpret_cast<Pixel*>(out.scanLine(y));
            // Setting the top byte replaces the stored alpha: 0x80FF0000 becomes 0xFFFF0000, the
            // same red made opaque.
            for (int x = 0; x < width; ++x)
                row[x] = in[x] | 0xFF000000u;
        }
        return Image24(std::move(out));
    }
    return Image24(image.convertToFormat(QImage::Format_RGB32));
}

void Image24::fill(Rgb colour) {
    if (isNull()) return;
    const Pixel p = colour.pixel();
    for (int y = 0; y < height(); ++y) {
        Pixel* row = scanline(y);
        std::fill(row, row + width(), p);
    }
}

Image24 Image24::copy(const QRect& area) const {
    // The whole picture shares its pixels until either side is drawn on.
    if (area == rect()) return *this;
    // Only the parts outside this picture need the white fill; the rest is copied over.
    Image24 out = rect().contains(area) ? Image24(area.size(), Unfilled{}) : Image24(area.size());
    if (out.isNull()) return out;
    out.m_transparent = m_transparent;
    // For an area starting at x = -2 and 5 wide, the overlap starts at 0 and is 3 wide, so dx is
    // 2: columns 0 and 1 stay white and the source lands in columns 2 to 4.
    const QRect part = area.intersected(rect());
    if (part.isEmpty()) return out;
    const int dx = part.x() - area.x(), dy = part.y() - area.y();
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(out.scanline(dy + y) + dx, scanline(part.y() + y) + part.x(),
                    std::size_t(part.width()) * sizeof(Pixel));
    if (!m_coverage.isNull()) {
        // The mask starts at 0, so whatever lies outside this picture counts as key rather than as
        // solid.
        QImage mask(area.size(), QImage::Format_Alpha8);
        mask.fill(Qt::transparent);
        for (int y = 0; y < part.height(); ++y)
            std::memcpy(mask.scanLine(dy + y) + dx, m_coverage.constScanLine(part.y() + y) + part.x(),
                        std::size_t(part.width()));
        out.m_coverage = std::move(mask);
    }
    return out;
}

void Image24::paste(QPoint at, const Image24& source) {
    if (source.isNull() || isNull()) return;
    const QRect part = QRect(at, source.size()).intersected(rect());
    if (part.isEmpty()) return;
    // The part of the source cut off at the left and top: pasting at x = -3 gives sx = 3, so its
    // first three columns are skipped.
    const int sx = part.x() - at.x(), sy = part.y() - at.y();
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(scanline(part.y() + y) + part.x(), source.scanline(sy + y) + sx,
                    std::size_t(part.width()) * sizeof(Pixel));
    if (source.m_coverage.isNull() && m_coverage.isNull()) return;
    // Only the source has a mask here. This picture gets a solid one first, so that pixels outside
    // the pasted part keep drawing fully.
    if (m_coverage.isNull()) {
        m_coverage = QImage(size(), QImage::Format_Alpha8);
        m_coverage.fill(Qt::black); // solid
    }
    for (int y = 0; y < part.height(); ++y) {
        uchar* out = m_coverage.scanLine(part.y() + y) + part.x();
        if (source.m_coverage.isNull())
            std::memset(out, 255, std::size_t(part.width()));
        else
            std::memcpy(out, source.m_coverage.constScanLine(sy + y) + sx, std::size_t(part.width()));
    }
}

// Read afresh on each call, so drawing on the bottom-left pixel changes the key. The null check
// keeps the row index from becoming -1.
Rgb Image24::transparentColour() const {
    if (isNull()) return kBlack;
    return Rgb::fromPixel(scanline(height() - 1)[0]);
}

// A null mask is refused too unless the picture itself is null; clearEdgeCoverage() is the way to
// remove one.
bool Image24::setEdgeCoverage(QImage alpha8) {
    if (alpha8.size() != size()) return false;
    m_coverage = alpha8.convertToFormat(QImage::Format_Alpha8);
    return true;
}

namespace {

/// Reads and decodes a picture file through the reader of every outside file (a pipe or a device
/// named like a picture neither blocks nor fills the memory), its format from its content, and
/// refuses one of more than `maxPixels` points before decoding it. The reason of a failure is the
/// program's own (UTF-8).
QImage decodePicture(const std::filesystem::path& path, std::int64_t maxPixels, std::string* error) {
    const FileRead read = readDataFile(path, kMaxPictureFileBytes);
    const auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return QImage();
    };
    switch (read.failure) {
    case ReadFailure::None:
        break;
    case ReadFailure::CannotOpen:
        return fail("файл не відкривається");
    case ReadFailure::NotAFile:
        return fail("це не файл малюнка");
    case ReadFailure::TooLarge:
        return fail("файл завеликий для малюнка");
    case ReadFailure::ReadError:
        return fail("помилка читання файлу");
    }
    // The failures listed above have returned by now. QBuffer only points at this array, so it
    // must outlive the reader.
    QByteArray bytes = QByteArray::fromStdString(*read.bytes);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // Widened before multiplying: 50000 × 50000 is 2500000000, more than a 32-bit int holds. A
    // picture of exactly maxPixels points still passes.
    if (size.isValid() && static_cast<std::int64_t>(size.width()) * size.height() > maxPixels)
        return fail("малюнок завеликий: " + std::to_string(size.width()) + " × " + std::to_string(size.height()) +
                    " точок");
    const QImage image = reader.read();
    if (image.isNull()) return fail("не вдалося прочитати малюнок: формат не підтримується або файл пошкоджено");
    return image;
}

} // namespace

Image24 Image24::load(const std::filesystem::path& path, std::string* error) {
    // No product of two int sides reaches this limit, so only the file size limit applies here.
    const QImage image = decodePicture(path, std::numeric_limits<std::int64_t>::max(), error);
    return image.isNull() ? Image24() : fromQImage(image);
}

Image24 Image24::loadBounded(const std::filesystem::path& path, std::int64_t maxPixels, std::string* error) {
    const QImage image = decodePicture(path, maxPixels, error);
    return image.isNull() ? Image24() : fromQImage(image);
}

// Only the colours are written; the transparent mark and the coverage mask do not survive a save
// and reload.
bool Image24::savePng(const std::filesystem::path& path) const {
    return !isNull() && m_image.save(QString::fromStdString(path.string()), "PNG");
}

} // namespace znannia
