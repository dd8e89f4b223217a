/*
 * Breaks words too wide for a message box into pieces that fit, and works out how wide the box's
 * text may be.
 */
#include "platform/gui/MessageText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace znannia {

namespace {

constexpr int kFallbackScreenWidth = 800;

QString brokenWord(const QString& word, const QFontMetrics& metrics, int maxWidth) {
    QString out;
    QString piece;
    for (const QChar c : word) {
        // A piece takes at least one character even if that alone is wider than the limit, so the
        // loop always moves on and no empty lines appear.
        if (!piece.isEmpty() && metrics.horizontalAdvance(piece + c) > maxWidth) {
            out += piece + QLatin1Char('\n');
            piece.clear();
        }
        piece += c;
    }
    return out + piece;
}

} // namespace

QString breakLongWords(const QString& text, const QFont& font, int maxWidth) {
    const QFontMetrics metrics(font);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // Splitting and joining at the same single characters keeps runs of blanks and empty lines
        // as they were.
        QStringList words = line.split(QLatin1Char(' '));
        for (QString& word : words)
            if (metrics.horizontalAdvance(word) > maxWidth) word = brokenWord(word, metrics, maxWidth);
        line = words.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

int messageTextWidth(const QWidget* near) {
    const QScreen* screen = near && near->screen() ? near->screen() : QGuiApplication::primaryScreen();
    const int width = screen ? screen->availableGeometry().width() : kFallbackScreenWidth;
    // A screen 1920 pixels wide gives 1280.
    return width * 2 / 3;
}

} // namespace znannia
