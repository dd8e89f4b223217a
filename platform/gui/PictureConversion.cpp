/*
 * Decodes a picture with Qt, flattens it onto white pixel by pixel and encodes the result as a BMP
 * in memory; a failed decode or encode returns an error text and no bytes.
 */
#include "PictureConversion.h"

#include <QBuffer>
#include <QImage>

namespace znannia {

namespace {

constexpr int kOpaque = 255;

/// Channel c of a pixel with alpha a laid over white.
int overWhite(int c, int a) {
    // Adding half of 255 before the division rounds to the nearest value: c = 0 with a = 128 gives
    // 32512 / 255 = 127. Alpha 255 returns c itself, alpha 0 returns 255.
    return (c * a + kOpaque * (kOpaque - a) + kOpaque / 2) / kOpaque;
}

} // namespace

BmpConversion pictureAsBmp(std::string_view bytes) {
    QImage source;
    if (!source.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())) ||
        source.isNull())
        return {std::nullopt, "не вдається прочитати малюнок (PNG, JPEG або BMP)"};
    // This format keeps colours unmultiplied by alpha, as overWhite expects; premultiplied ones
    // would be darkened twice.
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    QImage rgb(argb.size(), QImage::Format_RGB888);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* out = rgb.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const int a = qAlpha(in[x]);
            out[3 * x] = static_cast<uchar>(overWhite(qRed(in[x]), a));
            out[3 * x + 1] = static_cast<uchar>(overWhite(qGreen(in[x]), a));
            out[3 * x + 2] = static_cast<uchar>(overWhite(qBlue(in[x]), a));
        }
    }
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    if (!rgb.save(&buffer, "BMP")) return {std::nullopt, "не вдається записати малюнок BMP"};
    return {bmp.toStdString(), {}};
}

} // namespace znannia
