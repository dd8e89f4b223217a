// Layout of task texts: what the fitting loop and the drawing pass compute, read from the display
// list (no pixels).
#include "content/typeset/TaskTextLayout.h"
#include "platform/Cp1251.h"
#include "platform/Random.h"
#include "platform/Rounding.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace znannia;

namespace {

// The question window on the design base.
constexpr int kQuestionWidth = 352;
constexpr int kQuestionHeight = 192;

// Takes a text along the whole path: UTF-8 to cp1251, markup to tokens, tokens to a fitted layout.
// `start` is the font size the fitting begins at, and so the largest possible result; the default
// 64 means u = 48. Lists passed in `gaps` get their inUse flags set on the way.
TextLayout fit(const std::string& utf8, int width = kQuestionWidth, int height = kQuestionHeight,
               int start = 64, GapLists* gaps = nullptr, bool bold = false) {
    return fitTaskText(prepareTaskText(utf8ToCp1251(utf8), gaps), width, height, start, bold);
}

// Glyphs of the text face with this cp1251 code, in drawing order.
std::vector<PlacedGlyph> glyphsOf(const TextLayout& l, const std::string& utf8,
                                  TextFace face = TextFace::Text) {
    // Only the first byte is compared, so pass a single character. The cast below matters because
    // Cyrillic codes lie above 127: where char is signed, the plain byte would be negative and
    // match nothing.
    const std::string bytes = utf8ToCp1251(utf8);
    std::vector<PlacedGlyph> out;
    for (const PlacedGlyph& g : l.glyphs)
        if (g.face == face && g.code == static_cast<unsigned char>(bytes[0])) out.push_back(g);
    return out;
}

// For characters that occur once in the text. The check is an EXPECT because ASSERT cannot be used
// in a function that returns a value; when nothing is found a default glyph comes back, so the
// caller's remaining checks still run.
PlacedGlyph only(const TextLayout& l, const std::string& utf8, TextFace face = TextFace::Text) {
    const auto all = glyphsOf(l, utf8, face);
    EXPECT_EQ(all.size(), 1u) << utf8;
    return all.empty() ? PlacedGlyph{} : all[0];
}

// Counts strokes alone. Arcs keep their roles in arcRoles and have to be counted there.
int count(const TextLayout& l, StrokeRole role) {
    return static_cast<int>(std::count(l.strokeRoles.begin(), l.strokeRoles.end(), role));
}

} // namespace

TEST(TaskTextFit, UnitSizeIsThreeQuartersOfTheFontSize) {
    EXPECT_EQ(unitForFontSize(64), 48);
    // Three quarters of 7 is 5.25, so the unit is rounded up and not to the nearest.
    EXPECT_EQ(unitForFontSize(7), 6);
    EXPECT_EQ(fontSizeForUnit(48), 64);
    // Unit to size and back must be exact for the two reported values to agree. The opposite trip
    // cannot be: sizes 7 and 8 share unit 6.
    for (int u = 1; u <= 100; ++u)
        EXPECT_EQ(unitForFontSize(fontSizeForUnit(u)), u) << u;
}

TEST(TaskTextFit, LargestSizeAtWhichTheWordFits) {
    // "Привіт" is 6 cells; with a margin of u each side 8u must not pass 352: u = 44 (f = 58).
    const TextLayout l = fit("Привіт");
    EXPECT_TRUE(l.fits);
    // The start size gives u = 48, and 8 * 48 = 384 is too wide. 8 * 44 = 352 equals the width, so
    // the limit itself still counts as fitting.
    EXPECT_EQ(l.unit, 44);
    EXPECT_EQ(l.fontSize, 58);
    EXPECT_EQ(l.lineCount, 1);
    EXPECT_EQ(glyphsOf(l, "П")[0].x, 44);   // x starts at u
    EXPECT_EQ(glyphsOf(l, "П")[0].top, 22); // u - u/2 on a single-height line
}

TEST(TaskTextFit, AWordLongerThanTheWidthShrinksTheTextUntilItFitsOnOneLine) {
    // 20 cells: 22u <= 352 gives u = 16 (f = 21).
    const TextLayout l = fit("абвгдеєжзиіїйклмнопр");
    EXPECT_EQ(l.unit, 16);
    EXPECT_EQ(l.lineCount, 1);
    // On one line these 41 cells and two margins would need 43u <= 352, that is u = 8. Wrapping at
    // the spaces permits a larger size, so the fit has to prefer several lines to shrinking that
    // far.
    const TextLayout wrapped = fit("абвгде абвгде абвгде абвгде абвгде абвгде");
    EXPECT_GT(wrapped.lineCount, 1);
    // A cell reaches from x to x + u, and a margin of u must remain to its right on every line.
    for (const PlacedGlyph& g : wrapped.glyphs)
        EXPECT_LE(g.x + wrapped.unit, kQuestionWidth - wrapped.unit);
}

TEST(TaskTextFit, ForcedBreaksAreIgnoredAtTheStartOfALine) {
    struct Case {
        const char* text;
        int lines;
    };
    // A break opens a new line only when something already stands on the current one. "¶b"
    // therefore keeps one line, the second mark of "a¶¶b" adds nothing, and the space in "a ¶b"
    // does not cost a line of its own.
    const Case cases[] = {
        {"a¶b", 2}, {"¶b", 1}, {"a¶¶b", 2}, {"a ¶b", 2}, {"a¶b¶c", 3},
    };
    for (const Case& c : cases) {
        const TextLayout l = fit(c.text);
        EXPECT_EQ(l.lineCount, c.lines) << c.text;
    }
    const TextLayout l = fit("a¶b");
    EXPECT_EQ(only(l, "b").x, l.unit);
    // Lines without fractions, integrals or gaps follow each other at 2u.
    EXPECT_EQ(only(l, "b").top - only(l, "a").top, 2 * l.unit);
}

TEST(TaskTextFit, TextThatFitsAtNoSizeEndsAtTheSmallestSize) {
    // Even at u = 1 the word needs 5 + 2 = 7 pixels, so a width of 2 is out of reach at every
    // size.
    const TextLayout narrow = fit("слово", 2, 100);
    EXPECT_FALSE(narrow.fits);
    EXPECT_EQ(narrow.fontSize, 1);
    EXPECT_EQ(narrow.unit, 1);
    EXPECT_EQ(narrow.glyphs.size(), 5u); // laid out clipped rather than lost
    // The width is ample here, 11 + 2 = 13 pixels at u = 1, so it is the height alone that makes
    // the fit fail.
    const TextLayout flat = fit("a b c d e f", 100, 1);
    EXPECT_FALSE(flat.fits);
    EXPECT_EQ(flat.unit, 1);
    // With no area, no text and a start size of zero the call must still return and report that
    // nothing fits.
    const TextLayout empty = fit("", 0, 0, 0);
    EXPECT_FALSE(empty.fits);
}

TEST(TaskTextFit, MeasureOnlyGivesTheSameUnitAsDrawing) {
    // The samples hold constructs that affect widths or line heights: fractions, scripts with a
    // root, a toggle with a symbol escape, and forced breaks.
    const char* texts[] = {"Обчисліть {1\\2}+{3\\4}", "H[2]SO[4] + #3x+1#", "Текст з ¤жирним словом і `a",
                           "a¶b¶c¶d¶e¶f"};
    for (const char* t : texts) {
        // One prepared text serves both calls, so a difference in the unit can come only from the
        // last argument, which switches the glyph output.
        const PreparedText p = prepareTaskText(utf8ToCp1251(t), nullptr);
        const TextLayout drawn = fitTaskText(p, 300, 70, 64, false, true);
        const TextLayout measured = fitTaskText(p, 300, 70, 64, false, false);
        EXPECT_EQ(measured.unit, drawn.unit) << t;
        EXPECT_TRUE(measured.glyphs.empty());
    }
}

TEST(TaskTextScripts, SubscriptsLieOneUnitLowerAndSmaller) {
    const TextLayout l = fit("H[2]SO[4]");
    const int u = l.unit;
    const PlacedGlyph h = only(l, "H");
    for (const char* digit : {"2", "4"}) {
        const PlacedGlyph d = only(l, digit);
        EXPECT_EQ(d.top - h.top, u) << digit;
        // With f = 64 and u = 48 the script size is 64 - 28 = 36.
        EXPECT_EQ(d.size, l.fontSize - 3 * u / 5);
    }
    // A script cell advances by u - 2H/3 with H = 3u/5.
    EXPECT_EQ(only(l, "S").x - only(l, "2").x, u - 2 * (3 * u / 5) / 3);
    // The closing bracket ends the lowering, so letters after a subscript return to the top of the
    // line.
    EXPECT_EQ(only(l, "O").top, h.top);
}

TEST(TaskTextScripts, SuperscriptsRiseByAFifthOfTheUnit) {
    // Superscripts use the brackets mirrored: `]` opens one and `[` closes it.
    const TextLayout l = fit("x]2[+y]3[");
    const int u = l.unit;
    // The division is done before the sign is applied: at u = 48 the rise is 9 pixels.
    EXPECT_EQ(only(l, "2").top - only(l, "x").top, -(u / 5));
    EXPECT_EQ(only(l, "3").top - only(l, "y").top, -(u / 5));
    EXPECT_EQ(only(l, "+").top, only(l, "x").top);
}

TEST(TaskTextScripts, BackStepSetsASuperscriptAboveASubscript) {
    // After the subscript, `~` takes the pen back to where that script began, so the superscript
    // starts at the same x.
    const TextLayout l = fit("x[1]~]2[");
    EXPECT_EQ(only(l, "2").x, only(l, "1").x);
    EXPECT_LT(only(l, "2").top, only(l, "1").top);
    // The text goes on after the wider of the two.
    const TextLayout isotope = fit("]14[~[6]C");
    const int scriptAdvance = isotope.unit - 2 * (3 * isotope.unit / 5) / 3;
    EXPECT_EQ(only(isotope, "6").x, only(isotope, "1").x);
    // The upper script "14" has two cells and the lower "6" one. At u = 48 a script cell advances
    // by 48 - 18 = 30, so C stands 60 to the right of the 1 and not 30.
    EXPECT_EQ(only(isotope, "C").x, only(isotope, "1").x + 2 * scriptAdvance);
}

TEST(TaskTextScripts, DoubledBracketsAreLiteral) {
    // Each doubled bracket yields one glyph and opens no script. Had a subscript been opened, the
    // a would be smaller and lie one unit below the b.
    const TextLayout l = fit("[[a]] b");
    ASSERT_EQ(glyphsOf(l, "[").size(), 1u);
    ASSERT_EQ(glyphsOf(l, "]").size(), 1u);
    EXPECT_EQ(only(l, "a").top, only(l, "b").top);
    EXPECT_EQ(only(l, "a").size, l.fontSize);
}

TEST(TaskTextScripts, IntegralLimitsStandFurtherOut) {
    const TextLayout l = fit("$]b[~[a]x");
    const int u = l.unit;
    const int lineTop = only(l, "x").top;
    // The limits keep the ordinary script offsets, u/5 up and u down, and add 5u/4 to each. At u =
    // 20 the upper limit is 4 + 25 = 29 above the line top and the lower one 20 + 25 = 45 below
    // it.
    EXPECT_EQ(only(l, "b").top, lineTop - (u / 5 + 5 * u / 4));
    EXPECT_EQ(only(l, "a").top, lineTop + u + 5 * u / 4);
    EXPECT_EQ(only(l, "a").x, only(l, "b").x);
    // The integral sign is built from strokes, so its character must not appear among the glyphs
    // as well.
    EXPECT_TRUE(glyphsOf(l, "$").empty());
    EXPECT_GE(count(l, StrokeRole::Integral), 1);
    // After the limits, scripts are ordinary again.
    const TextLayout after = fit("$]b[~[a] x]2[");
    EXPECT_EQ(only(after, "2").top, only(after, "x").top - after.unit / 5);
}

TEST(TaskTextFractions, OneOverTwoHasABarBetweenThePartsAndDoublesTheLineHeight) {
    const TextLayout l = fit("{1\\2}");
    const int u = l.unit;
    const PlacedGlyph one = only(l, "1");
    const PlacedGlyph two = only(l, "2");
    // The upper part stands one unit above the line top and the lower part one unit below it.
    EXPECT_EQ(two.top - one.top, 2 * u);
    EXPECT_EQ(one.x, two.x); // equal widths: centred on each other
    ASSERT_EQ(count(l, StrokeRole::Bar), 1);
    // The bar is the first stroke because the text holds nothing else that is drawn with lines.
    // The ASSERT above guards this index.
    const PlacedStroke bar = l.strokes[0];
    const int lineTop = one.top + u;
    EXPECT_EQ(bar.points[0].y, lineTop + 5 * u / 6);
    EXPECT_GT(bar.points[0].y, one.top);
    EXPECT_LT(bar.points[0].y, two.top + u);
    EXPECT_LE(bar.points[0].x, one.x);
    EXPECT_GE(bar.points[1].x, one.x + u);
    // At u = 48 this is 2 * (48 - 16) = 64, so the upper part, one unit higher, starts at 16 and
    // stays inside the window.
    EXPECT_EQ(lineTop, 2 * (u - u / 3)); // first baseline offset with L = 2
    EXPECT_EQ(count(l, StrokeRole::ArrowHead), 0);
    // The bar's pen: 2 pixels from u = 19 up.
    EXPECT_EQ(bar.pen, 2);
    // So short a text fits at the start size, which puts the unit exactly on either side of the
    // pen's threshold: 25 gives 18.75, rounded up to 19, and 24 gives 18.
    EXPECT_EQ(fit("{1\\2}", kQuestionWidth, kQuestionHeight, 25).strokes[0].pen, 2); // u = 19
    EXPECT_EQ(fit("{1\\2}", kQuestionWidth, kQuestionHeight, 24).strokes[0].pen, 1); // u = 18
}

TEST(TaskTextFractions, TheShorterPartIsCentredOnTheLonger) {
    const TextLayout l = fit("{x+1\\2}");
    const int u = l.unit;
    EXPECT_EQ(only(l, "2").x - only(l, "x").x, u); // one cell in from a three-cell part
    // With the longer part below, the upper one is moved in instead, again by (3 - 1) / 2 = 1
    // cell.
    const TextLayout upper = fit("{2\\x+1}");
    EXPECT_EQ(only(upper, "2").x - only(upper, "x").x, u);
    EXPECT_LT(only(upper, "2").top, only(upper, "x").top);
}

TEST(TaskTextFractions, SpaceAndEqualsBelowMakeArrows) {
    const TextLayout arrow = fit("{NaOH\\ }");
    EXPECT_EQ(count(arrow, StrokeRole::Bar), 1);
    // An arrow is one bar with two head strokes, so the pair below must give 2 and 4.
    EXPECT_EQ(count(arrow, StrokeRole::ArrowHead), 2);
    EXPECT_EQ(only(arrow, "N").top, only(arrow, "H").top);
    const TextLayout pair = fit("{NaOH\\=}");
    EXPECT_EQ(count(pair, StrokeRole::Bar), 2);
    EXPECT_EQ(count(pair, StrokeRole::ArrowHead), 4);
    EXPECT_TRUE(glyphsOf(pair, "=").empty()); // the equals sign is drawn as a space
    // With parts of equal length the sign still makes the arrow, under the upper part.
    const TextLayout short_ = fit("CaCO[3] {t\\ } CaO");
    EXPECT_EQ(count(short_, StrokeRole::ArrowHead), 2);
    // The subscript 3 lies one unit below the line top, so its top less one unit is the line top
    // itself. The t has to be above that, in the place of an upper part.
    EXPECT_LT(only(short_, "t").top, only(short_, "3").top - short_.unit);
}

TEST(TaskTextFractions, SystemsGetABraceInsteadOfABar) {
    const TextLayout l = fit("{x+y=5^x-y=1}");
    EXPECT_EQ(count(l, StrokeRole::Bar), 0);
    EXPECT_EQ(count(l, StrokeRole::Brace), 2);
    // The brace is made of both straight pieces and arcs, which are listed separately, so both
    // lists are checked.
    EXPECT_EQ(std::count(l.arcRoles.begin(), l.arcRoles.end(), StrokeRole::Brace), 4);
    // The two equations keep the spacing of a fraction's parts, 2u from top to top.
    EXPECT_EQ(glyphsOf(l, "5")[0].top + 2 * l.unit, glyphsOf(l, "1")[0].top);
}

TEST(TaskTextFractions, AFractionIsNeverBrokenAcrossLines) {
    // The spaces inside the braces would be break points in ordinary text. The a and the c sharing
    // one top shows that they are not used as such here.
    const TextLayout l = fit("Знайдіть {a + b + c\\2} і {1\\3}", 300, 400);
    const PlacedGlyph a = only(l, "a");
    const PlacedGlyph c = only(l, "c");
    EXPECT_EQ(a.top, c.top);
}

TEST(TaskTextFractions, TwentyPerText) {
    std::string text;
    for (int i = 0; i < 21; ++i)
        text += "{1\\2}";
    const PreparedText p = prepareTaskText(text, nullptr);
    EXPECT_EQ(p.fractions.size(), 20u);
    // The fraction past the limit stays in the text as typed, so its opening brace is the only one
    // that survives as a glyph.
    EXPECT_EQ(std::count_if(p.tokens.begin(), p.tokens.end(),
                            [](const TextToken& t) { return t.kind == TokenKind::Glyph && t.code == '{'; }),
              1);
}

TEST(TaskTextRoots, CubeRootShowsItsIndexAndSquareRootDoesNot) {
    const TextLayout cube = fit("#3x#");
    const int u = cube.unit;
    ASSERT_EQ(glyphsOf(cube, "3").size(), 1u);
    // The character after the opening `#` is the index of the root, set smaller than the text.
    EXPECT_LT(glyphsOf(cube, "3")[0].size, cube.fontSize);
    EXPECT_EQ(count(cube, StrokeRole::Root), 1);
    const PlacedStroke sign = cube.strokes[0];
    EXPECT_EQ(sign.count, 5);
    const PlacedGlyph x = only(cube, "x");
    // The index is drawn half a unit in from the start of the sign, so taking u/2 off its x gives
    // that start.
    EXPECT_EQ(x.x, glyphsOf(cube, "3")[0].x - u / 2 + 2 * u); // the sign and the index take two cells
    EXPECT_LT(sign.points[3].x, x.x);                         // the sign rises before the radicand
    EXPECT_GE(sign.points[4].x, x.x + u / 2);                 // and its top line runs over it
    EXPECT_LT(sign.points[4].y, x.top);

    const TextLayout square = fit("#2x#");
    // An index of 2 is still read as the index, so it must show up neither beside the sign nor in
    // the radicand.
    EXPECT_TRUE(glyphsOf(square, "2").empty());
    EXPECT_EQ(count(square, StrokeRole::Root), 1);
}

TEST(TaskTextRoots, SpacesAndBracesInsideARootAreDropped) {
    const PreparedText p = prepareTaskText("#3 x + 1#", nullptr);
    // Left over are the opening, x, +, 1 and the closing. The index has no token of its own: it
    // travels in the code of RootOpen.
    ASSERT_EQ(p.tokens.size(), 5u);
    EXPECT_EQ(p.tokens[0].kind, TokenKind::RootOpen);
    EXPECT_EQ(p.tokens[0].code, '3');
    EXPECT_EQ(p.tokens[4].kind, TokenKind::RootClose);
    // With no second `#` there is no pair, so the list must not end in a closing token.
    const PreparedText lone = prepareTaskText("№ #5", nullptr);
    EXPECT_EQ(lone.tokens.back().kind, TokenKind::Glyph);
}

TEST(TaskTextSymbols, EscapesDrawSymbolFontCharacters) {
    const TextLayout l = fit("`a+`b");
    ASSERT_EQ(l.glyphs.size(), 3u);
    EXPECT_EQ(l.glyphs[0].face, TextFace::Symbol);
    EXPECT_EQ(l.glyphs[0].code, 'a'); // alpha
    EXPECT_EQ(l.glyphs[1].face, TextFace::Text);
    EXPECT_EQ(l.glyphs[2].code, 'b'); // beta
    // Symbol glyphs have their own size, 51 at u = 48, while lineSize keeps the text's font size,
    // 64.
    EXPECT_EQ(l.glyphs[0].size, l.unit + 3);
    EXPECT_EQ(l.glyphs[0].lineSize, l.fontSize);

    struct Case {
        const char* written;
        TextFace face;
        unsigned char drawn;
    };
    // Cyrillic letters are mapped to other codes, the two forms of г staying in the text face.
    // Latin p and `#` pass through with their own code and change only the face.
    const Case table[] = {
        {"`г", TextFace::Text, 0xB4},   {"`Г", TextFace::Text, 0xA5},   {"`з", TextFace::Symbol, 0xA3},
        {"`и", TextFace::Symbol, 0xB1}, {"`й", TextFace::Symbol, 0xBB}, {"`к", TextFace::Symbol, 0xAC},
        {"`л", TextFace::Symbol, 0xAD}, {"`м", TextFace::Symbol, 0xAE}, {"`н", TextFace::Symbol, 0xAF},
        {"`о", TextFace::Symbol, 0xAB}, {"`п", TextFace::Symbol, 0xA9}, {"`р", TextFace::Symbol, 0xA5},
        {"`p", TextFace::Symbol, 'p'},  {"`#", TextFace::Symbol, '#'},
    };
    for (const Case& c : table) {
        const TextLayout e = fit(c.written);
        ASSERT_EQ(e.glyphs.size(), 1u) << c.written;
        EXPECT_EQ(e.glyphs[0].face, c.face) << c.written;
        EXPECT_EQ(e.glyphs[0].code, c.drawn) << c.written;
    }
}

TEST(TaskTextSymbols, GreaterOrEqualIsAnUnderlinedSign) {
    const TextLayout l = fit("x>=1, y<=2");
    const PlacedGlyph gt = only(l, ">");
    // Called for its check alone: the sign must be there exactly once.
    only(l, "<");
    EXPECT_TRUE(glyphsOf(l, "=").empty());
    // There are two signs, and above u = 20 each gets two mark strokes in place of one.
    EXPECT_EQ(count(l, StrokeRole::Mark), l.unit > 20 ? 4 : 2);
    EXPECT_EQ(l.strokes[0].points[0].y, gt.top + 3 * l.unit / 2);
}

TEST(TaskTextStyles, TogglesMarkOneWord) {
    const TextLayout l = fit("¤жир џкурсив ўлінія_x звичайне");
    EXPECT_TRUE(only(l, "ж").bold);
    EXPECT_FALSE(only(l, "к").bold);
    EXPECT_TRUE(only(l, "к").italic);
    EXPECT_TRUE(only(l, "л").underline);
    EXPECT_FALSE(only(l, "x").underline); // the hard space ends the toggle
    EXPECT_FALSE(only(l, "з").bold);

    // When the whole text is bold already, a bold toggle would not show, so the marked word gets
    // italic in addition.
    const TextLayout styled = fit("¤жир звичайне", kQuestionWidth, kQuestionHeight, 64, nullptr, true);
    EXPECT_TRUE(only(styled, "ж").bold);
    EXPECT_TRUE(only(styled, "ж").italic);
    EXPECT_TRUE(only(styled, "з").bold);
    EXPECT_FALSE(only(styled, "з").italic);
}

TEST(TaskTextStyles, MarksApplyToTheNextCharacterOnly) {
    const TextLayout l = fit("ЎAB ™CD ќEF");
    EXPECT_EQ(count(l, StrokeRole::Mark), 2); // the overline and the stroke
    // The third mark is an arc, which is why it is missing from the stroke count.
    EXPECT_EQ(std::count(l.arcRoles.begin(), l.arcRoles.end(), StrokeRole::Mark), 1);
    const PlacedStroke over = l.strokes[0];
    // The overline covers one cell, from the A to the start of the B, although the word goes on.
    EXPECT_EQ(over.points[0].x, only(l, "A").x);
    EXPECT_EQ(over.points[1].x, only(l, "B").x);
}

TEST(TaskTextGaps, MarkersGetHardSpacesForTheirListsAndATableEntry) {
    GapLists lists;
    // Lists are numbered from 1 in the order of the markers. The length of the text, its trailing
    // space included, sets the number of hard spaces: four for "abc ", three for "de ".
    lists.texts[1] = "abc ";
    lists.texts[2] = "de ";
    const TextLayout l = fit("Слово ‹ і ‹, кінець", 385, 330, 16, &lists);
    ASSERT_EQ(l.lineCount, 1);
    EXPECT_TRUE(lists.inUse[1]);
    EXPECT_TRUE(lists.inUse[2]);
    EXPECT_FALSE(lists.inUse[3]);
    ASSERT_TRUE(l.gapPlaced[1]);
    ASSERT_TRUE(l.gapPlaced[2]);
    const int u = l.unit;
    EXPECT_EQ(l.gaps[1].unit, u);
    // "Слово " is six cells; the marker and four hard spaces follow, then " і ".
    EXPECT_EQ(l.gaps[1].left, u + 6 * u);
    EXPECT_EQ(l.gaps[1].top, only(l, "С").top);
    // The left edges can be compared only if both gaps are on the same line.
    ASSERT_EQ(l.gaps[2].top, l.gaps[1].top);
    // At u = 12 the first gap starts at 12 + 72 = 84 and the second at 84 + 96 = 180.
    EXPECT_EQ(l.gaps[2].left, l.gaps[1].left + (1 + 4 + 3) * u);
}

TEST(TaskTextGaps, GapsSpreadTheLinesAndStopAtTen) {
    GapLists lists;
    for (int k = 1; k <= 10; ++k)
        lists.texts[static_cast<std::size_t>(k)] = "xy ";
    std::string text;
    for (int k = 0; k < 11; ++k)
        text += "а ‹ ";
    const PreparedText p = prepareTaskText(utf8ToCp1251(text), &lists);
    const TextLayout l = fitTaskText(p, 385, 330, 64, false);
    for (int k = 1; k <= 10; ++k)
        EXPECT_TRUE(l.gapPlaced[static_cast<std::size_t>(k)]) << k;
    // The eleventh marker gets no list: no hard spaces were inserted after it.
    const auto hard = std::count_if(p.tokens.begin(), p.tokens.end(),
                                    [](const TextToken& t) { return t.kind == TokenKind::HardSpace; });
    // Ten lists of three characters each; an eleventh would have made it 33.
    EXPECT_EQ(hard, 30);
    ASSERT_GT(l.lineCount, 1);
    const auto lines = glyphsOf(l, "а");
    const int step = lines.back().top - lines.front().top;
    const int u = l.unit;
    // Gaps add nearest(0.4u) to the usual 2u between lines: at u = 20 the step is 40 + 8 = 48. The
    // first and last lines must be a whole number of such steps apart.
    EXPECT_EQ(step % (2 * u + nearest(0.4 * u)), 0);
}

TEST(TaskTextPreparation, LineFactor) {
    struct Case {
        const char* text;
        int factor;
    };
    // The factor becomes 2 as soon as a text holds a complete fraction, a system or an integral.
    // `$` followed by a hard space does not count as an integral, nor does a brace that is never
    // closed.
    const Case cases[] = {
        {"просто текст", 1}, {"{1\\2}", 2},   {"{a^b}", 2},    {"ціна 5$", 2},
        {"ціна 5$_", 1},     {"$]a[~[b]", 2}, {"{не дріб", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prepareTaskText(utf8ToCp1251(c.text), nullptr).lineFactor, c.factor) << c.text;
}

TEST(TaskTextRobustness, MalformedMarkupIsDrawnAsTextWithoutFailing) {
    const char* texts[] = {
        "{",   "}",  "{\\", "{a\\b", "{a^}", "{\\}",  "#",        "##",       "#3",          "a#b",
        "$",   "$]", "`",   "a`",    "[[[",  "]]]",   "[a[b]c]d", "~~~",      "~x]2[",       "¤¤ўўџџ",
        "ЎЎЎ", "™",  "ќ",   "‹‹‹",   "¶¶¶",  "_ _ _", ">=<=>=",   "{{1\\2}}", "{1\\{2\\3}}",
    };
    for (const char* t : texts) {
        const TextLayout l = fit(t, 200, 100);
        EXPECT_TRUE(l.fits) << t;
        // Back steps at the start of a text must not push a glyph past the left edge, nor stray
        // marks past the right one.
        for (const PlacedGlyph& g : l.glyphs) {
            EXPECT_GE(g.x, 0) << t;
            EXPECT_LT(g.x, 200) << t;
        }
    }
    const PreparedText lone = prepareTaskText("{a\\b", nullptr);
    // An unclosed brace must leave no half-built fraction behind, since that would also double the
    // line height.
    EXPECT_TRUE(lone.fractions.empty());
    EXPECT_EQ(lone.lineFactor, 1);
}

TEST(TaskTextRobustness, ArbitraryBytesNeverBreakTheFit) {
    Random random;
    // A fixed seed gives the same 200 texts on every run, so a failing round can be repeated.
    random.pin(7);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(static_cast<std::size_t>(random.uniform(0, 300)), '\0');
        for (char& c : bytes)
            c = static_cast<char>(random.uniform(1, 255));
        GapLists lists;
        lists.texts[1] = "abc";
        const PreparedText p = prepareTaskText(bytes, &lists);
        const TextLayout l = fitTaskText(p, 315, 75, 64, round % 2 == 0);
        EXPECT_GE(l.unit, 1);
        // 48 is the unit of the start size 64; the fit only ever goes down from there.
        EXPECT_LE(l.unit, 48);
        // A text that fits at no size is laid out clipped and may run past the area, so the height
        // is checked for fitted ones only.
        if (l.fits) {
            for (const PlacedGlyph& g : l.glyphs)
                EXPECT_LE(g.top, 75) << round;
        }
    }
}
