#pragma once
// The program's fonts. It asks for the classic families by name; each is mapped to a font that
// Debian ships (Liberation for "Courier New", "Arial" and "Arial Narrow", Carlito for "Calibri",
// Comic Neue for "Comic Sans MS", the Wine fonts for "Tahoma" and "MS Sans Serif", DejaVu for the
// rest). The symbol families "Symbol", "Wingdings" and "Webdings" have no font of their own here:
// their 8-bit character codes are turned into Unicode characters by our own tables and drawn with
// a Unicode font, so Symbol 0xA5 shows ∞ and 0xB3 shows ≥.
//
// Text reaches the painter as cp1251 bytes (the encoding of every data file); it is converted to
// Unicode once, here, where it is drawn.
#include "platform/gui/FontSpec.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QFontMetrics;

namespace znannia {

/// How the 8-bit codes of a family are read.
enum class FontEncoding {
    Cp1251,    // ordinary text in the Windows Cyrillic code page
    Symbol,    // the Greek letters and mathematical signs of "Symbol"
    Wingdings, // the pictographs of "Wingdings"
    Webdings,  // the pictographs of "Webdings"
};

namespace fonts {

/// The families the program knows by name, in the classic spelling.
const std::vector<std::string>& knownFamilies();

/// Registers the fonts that Debian installs outside the font path (the Wine fonts behind "Tahoma"
/// and "MS Sans Serif"). Call once after the application object exists; calling again does nothing.
/// Returns the number of font files registered now (0 when already done or nothing was found).
int registerApplicationFonts();

/// The screen fonts as the program's start-up reads them: every known family that can be drawn
/// on this system (the symbol families always can), then the system's own families.
std::vector<std::string> installedFamilies();

/// The encoding of a family's 8-bit codes (family names compare ignoring case).
FontEncoding encodingOf(std::string_view family);

/// The Unicode character that an 8-bit code of an encoding draws (0 for an unused code).
char32_t toUnicode(FontEncoding encoding, std::uint8_t code);

/// The text to draw for bytes written in a family (cp1251 text or symbol codes).
QString displayText(std::string_view family, std::string_view bytes);

/// The Qt font that draws a FontSpec (the mapped family, pixel size from points, the style; the
/// rotation and colour are the painter's).
QFont toQFont(const FontSpec& fontSpec);
/// The Qt font of a family at a size in points, bold or regular, in the plain style.
QFont toQFont(const std::string& family, int points, bool bold = false);

/// Pixel height of the em square for a size in points (96/72 pixels per point, rounded).
int pixelSizeForPoints(int points);

/// The advance of a text of one character, as QFontMetrics::horizontalAdvance gives it for the
/// shaped text; for a printing character it is its glyph's advance, asked for without shaping.
int characterAdvance(const QFontMetrics& metrics, const QString& character);

/// Width and height of a line of text as the classic canvas reports them: the advance width of
/// the text and the font's height (ascent + descent), before any rotation.
QSize textExtent(const FontSpec& fontSpec, std::string_view bytes);
QSize unicodeTextExtent(const FontSpec& fontSpec, const QString& text);

/// The box that a line of text can mark when it is written with its cell's top-left at `at` and
/// turned by the font's angle about that point: the cell, one font height wider for overhanging
/// glyphs, turned, with two pixels to spare on every side.
QRect textBounds(const FontSpec& fontSpec, QPoint at, const QString& text);
/// The same with the metrics of the font already at hand (a painter's).
QRect textBounds(const QFontMetrics& metrics, int angleTenths, QPoint at, const QString& text);

} // namespace fonts
} // namespace znannia
