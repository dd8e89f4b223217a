/*
 * Checks the way from a family's 8-bit codes to text on the screen: codes to Unicode, family names
 * to encodings and installed faces, points to pixels, and text to widths. toUnicode is tested
 * first, then displayText, which applies it to whole strings, then the Qt fonts made from a
 * FontSpec. The fixture registers the application fonts once for all the tests, and the check that
 * a second registration adds nothing counts on that. Several expectations need particular font
 * packages on the machine.
 */
#include "platform/gui/Fonts.h"

#include "GuiTestApp.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>

#include <gtest/gtest.h>

#include <algorithm>

using namespace znannia;

namespace {

class FontsTest : public ::testing::Test {
  protected:
    // Runs once, before the first test of the suite. The application object has to come first,
    // because Qt's font database cannot be used without it.
    static void SetUpTestSuite() {
        test::guiApp();
        fonts::registerApplicationFonts();
    }
};

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

TEST_F(FontsTest, SymbolCodesMapToGreekLettersAndMathematicalSigns) {
    struct Case {
        std::uint8_t code;
        char32_t expected;
    };
    // Zero in the last case is the answer for a code that has no character; displayText leaves
    // such codes out. The hyphen becomes the true minus sign, U+2212, not the ASCII one.
    const Case cases[] = {
        {0xA5, U'∞'}, {0xB3, U'≥'}, {0xA3, U'≤'}, {0xB1, U'±'}, {0xBB, U'≈'}, {0xB9, U'≠'},
        {0xAC, U'←'}, {0xAD, U'↑'}, {0xAE, U'→'}, {0xAF, U'↓'}, {0xAB, U'↔'}, {0xD6, U'√'},
        {0xF2, U'∫'}, {0xE5, U'∑'}, {0xB6, U'∂'}, {0xB4, U'×'}, {0xB8, U'÷'}, {0xB0, U'°'},
        {'a', U'α'},  {'b', U'β'},  {'p', U'π'},  {'l', U'λ'},  {'w', U'ω'},  {'D', U'Δ'},
        {'W', U'Ω'},  {'S', U'Σ'},  {'0', U'0'},  {'+', U'+'},  {'-', U'−'},  {0x80, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fonts::toUnicode(FontEncoding::Symbol, c.code), c.expected) << std::hex << int(c.code);
}

TEST_F(FontsTest, PictographFamiliesMapTheirBestKnownCodes) {
    EXPECT_EQ(fonts::toUnicode(FontEncoding::Wingdings, 0xFC), U'✓'); // the check mark
    EXPECT_EQ(fonts::toUnicode(FontEncoding::Wingdings, 0xFB), U'✗');
    EXPECT_EQ(fonts::toUnicode(FontEncoding::Wingdings, 0x4A), U'☺');
    EXPECT_EQ(fonts::toUnicode(FontEncoding::Wingdings, 0x81), U'①');
    EXPECT_EQ(fonts::toUnicode(FontEncoding::Wingdings, 0xE8), U'➡');
    EXPECT_EQ(fonts::toUnicode(FontEncoding::Webdings, '='), U'●'); // the password box's dot
    EXPECT_EQ(fonts::toUnicode(FontEncoding::Webdings, 'a'), U'✔');
    // Every code above the controls of the pictograph tables draws something.
    for (int code = 0x20; code < 0x100; ++code) {
        // 0x7F is a control code as well, so it may map to nothing. The counter is an int because
        // a std::uint8_t would wrap from 255 to 0 and the loop would never end.
        if (code == 0x7F) continue;
        EXPECT_NE(fonts::toUnicode(FontEncoding::Wingdings, std::uint8_t(code)), 0u) << code;
        EXPECT_NE(fonts::toUnicode(FontEncoding::Webdings, std::uint8_t(code)), 0u) << code;
    }
}

TEST_F(FontsTest, DisplayTextConvertsByTheFamilysEncoding) {
    // In CP1251 each letter is one byte: C7 is З, ED is н, E0 is а and FF is я.
    EXPECT_EQ(fonts::displayText("Arial", "\xC7\xED\xE0\xED\xED\xFF"), QStringLiteral("Знання"));
    EXPECT_EQ(fonts::displayText("courier new", "\xB2\xBF\xA5"), QStringLiteral("ІїҐ"));
    // The literal is split because a hex escape takes in every hex digit after it: "\xB3b" would
    // be read as one number too large for a char.
    EXPECT_EQ(fonts::displayText("Symbol", "a\xB3"
                                           "b"),
              QStringLiteral("α≥β"));
    // Family names are matched without regard to case. Were "SYMBOL" not recognised, it would fall
    // back to CP1251, where A5 is Ґ, as the Courier New line shows.
    EXPECT_EQ(fonts::displayText("SYMBOL", "\xA5"), QStringLiteral("∞"));
    EXPECT_EQ(fonts::displayText("Wingdings", "\xFC"), QStringLiteral("✓"));
    EXPECT_EQ(fonts::displayText("Symbol", std::string_view("\x80x", 2)),
              QStringLiteral("ξ")); // unused code dropped
    EXPECT_EQ(fonts::encodingOf("Some Other Font"), FontEncoding::Cp1251);
}

TEST_F(FontsTest, TheSymbolFontDrawsItsCharactersFromAUnicodeFace) {
    FontSpec fontSpec;
    fontSpec.family = "Symbol";
    fontSpec.size = 24;
    // A QRawFont is one physical face without Qt's substitution of glyphs from other fonts, so a
    // supported character is really in the face chosen for Symbol.
    const QRawFont raw = QRawFont::fromFont(fonts::toQFont(fontSpec));
    ASSERT_TRUE(raw.isValid());
    // The literal is split after \xA3 so that the escape does not swallow the "a" and "b". The
    // casts to std::uint8_t keep codes above 0x7F from turning negative in the message where char
    // is signed.
    for (const char c : std::string("\xA5\xB3\xA3"
                                    "abpqSW\xD6\xF2"))
        EXPECT_TRUE(raw.supportsCharacter(fonts::toUnicode(FontEncoding::Symbol, std::uint8_t(c))))
            << std::hex << int(std::uint8_t(c));
}

TEST_F(FontsTest, ClassicFamiliesResolveToTheDebianFonts) {
    struct Case {
        const char* family;
        const char* face;
    };
    const Case cases[] = {
        {"Courier New", "Liberation Mono"},
        {"Arial", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Calibri", "Carlito"},
        {"Comic Sans MS", "Comic Neue"},
        {"Tahoma", "Tahoma"},
        {"MS Sans Serif", "MS Sans Serif"},
        {"Wingdings", "DejaVu Sans"},
    };
    const QStringList present = QFontDatabase::families();
    for (const Case& c : cases) {
        // A face that is not installed fails with its own message and is skipped, so the cause is
        // plain and the remaining families are still checked.
        if (!present.contains(QLatin1String(c.face))) {
            ADD_FAILURE() << c.face << " is not installed (scripts/install-deps)";
            continue;
        }
        FontSpec fontSpec;
        fontSpec.family = c.family;
        // QFontInfo tells which face Qt actually matched; QFont::family would only repeat the name
        // asked for.
        EXPECT_EQ(QFontInfo(fonts::toQFont(fontSpec)).family(), QLatin1String(c.face)) << c.family;
    }
}

TEST_F(FontsTest, SizesAreInPointsAtNinetySixPixelsPerInch) {
    // A point is 1/72 inch, so pixels are points * 96 / 72, rounded to nearest: 12 gives 16 and 9
    // gives 12.
    EXPECT_EQ(fonts::pixelSizeForPoints(12), 16);
    EXPECT_EQ(fonts::pixelSizeForPoints(9), 12);
    EXPECT_EQ(fonts::pixelSizeForPoints(10), 13); // 13.33
    EXPECT_EQ(fonts::pixelSizeForPoints(17), 23); // 22.67
    // Size 0 is raised to 1, since Qt does not accept a pixel size of zero.
    EXPECT_EQ(fonts::pixelSizeForPoints(0), 1);
    FontSpec fontSpec;
    fontSpec.family = "Courier New";
    fontSpec.size = 12;
    const QFont font = fonts::toQFont(fontSpec);
    EXPECT_EQ(font.pixelSize(), 16);
    // Fixed pitch: the width follows from the character count.
    EXPECT_EQ(fonts::textExtent(fontSpec, "WWWW").width(), 2 * fonts::textExtent(fontSpec, "ii").width());
}

TEST_F(FontsTest, InstalledFamiliesListTheClassicNamesIncludingWingdings) {
    const std::vector<std::string> families = fonts::installedFamilies();
    for (const std::string& name : fonts::knownFamilies())
        EXPECT_TRUE(contains(families, name)) << name;
    // Named on its own, so the test still fails if Wingdings drops out of both lists at once.
    EXPECT_TRUE(contains(families, "Wingdings"));
    EXPECT_EQ(fonts::registerApplicationFonts(), 0); // a second registration adds nothing
}

TEST_F(FontsTest, ACharactersAdvanceIsTheAdvanceOfItsShapedText) {
    // Tabs, line ends and the soft hyphen take advances of their own when shaped; every other
    // character, missing from the face or not, the advance of its glyph.
    for (const char* family : {"Courier New", "Symbol", "Arial", "Wingdings"})
        for (const int size : {6, 13, 40})
            for (const bool bold : {false, true}) {
                // Italic is the opposite of bold, so two passes cover bold upright and regular
                // italic.
                const FontSpec fontSpec{.family = family, .size = size, .bold = bold, .italic = !bold};
                const QFontMetrics metrics(fonts::toQFont(fontSpec));
                for (int code = 0; code < 256; ++code) {
                    const char byte = static_cast<char>(code);
                    // The view carries its length, so code 0 is passed on as a character and not
                    // taken for the end of a string.
                    const QString text = fonts::displayText(family, std::string_view(&byte, 1));
                    // A code the family does not use, such as 0x80 in Symbol, gives empty text,
                    // and both ways must then answer 0.
                    ASSERT_EQ(fonts::characterAdvance(metrics, text), metrics.horizontalAdvance(text))
                        << family << " " << size << (bold ? " bold" : " italic") << " code " << code;
                }
            }
}
