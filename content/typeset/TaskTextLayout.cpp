/*
 * Sets a prepared run of text tokens into a box, turning it into glyphs, strokes, arcs and gap
 * places at pixel positions, and finds the largest font size at which it fits. A single
 * left-to-right pass does both jobs: measuring, which keeps rough widths and writes nothing, and
 * laying out, which fills a TextLayout. fitTaskText steps the size down, and for each size the
 * measuring pass must succeed before the layout pass is tried. Within a pass, tokens change a
 * cursor (position, script, styles, waiting marks), and fractions save that cursor and put it back
 * so that their two parts can be set from the same start.
 */
#include "TaskTextLayout.h"

#include "platform/Rounding.h"

#include <algorithm>

namespace znannia {
namespace {

enum class Script : std::uint8_t { None, Sub, Super };

constexpr int kExtraSpacingTenths = 4; // 0.4 u more between the lines of a gapped text

// Position state of the characters being set; saved and restored around the parts of a fraction.
struct Cursor {
    // Left edge of the next character cell, in the same pixels as the box; a line starts at one
    // unit, not at 0.
    int x = 0;
    Script script = Script::None;
    int scriptDy = 0;
    // Where the latest script began, which is where a back-step returns to.
    int scriptStartX = 0;
    int backStepEnd = -1; // where the scripts before a back-step ended; -1 when none is pending
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool overline = false;
    bool arc = false;
    bool stroke = false;
    int rootStartX = 0;
};

// One pass over the text at one font size. The position state is only initialised for a single
// run, so each size needs a new object, and the prepared text is held by reference and must
// outlive it.
class Pass {
  public:
    Pass(const PreparedText& text, int fontSize, int width, int height, bool measuring, bool boldStyle,
         TextLayout* out, bool clip)
        : m_text(text), m_f(fontSize), m_u(unitForFontSize(fontSize)), m_width(width), m_height(height),
          m_measuring(measuring), m_boldStyle(boldStyle), m_out(out), m_clip(clip) {
        // Script sizes come from integer steps: with a unit of 20, h is 12, so a script is 12
        // smaller than the font size and its cell is 20 - 8 = 12 wide.
        const int h = 3 * m_u / 5;
        m_scriptSize = m_f - h;
        m_scriptAdvance = m_u - 2 * h / 3;
        const int L = text.lineFactor;
        const double extra = text.hasGaps && L == 1 ? kExtraSpacingTenths / 10.0 : 0.0;
        // With a unit of 20 and line factor 1 a line step is 40, or 48 when the text has gaps; the
        // first line's top is then at 10.
        m_lineStep = 2 * L * m_u + nearest(extra * m_u);
        m_lineY = L == 1 ? m_u - m_u / 2 : (m_u - m_u / 3) * L;
        // The lowest top a line may have and still keep its full height in the box. For height
        // 200, unit 20 and factor 1 it is 160, so a gapped text gets tops 10, 58, 106 and 154, and
        // a fifth line at 202 overflows.
        m_bottom = height - 2 * L * m_u;
    }

    bool run() {
        if (m_out) {
            m_out->unit = m_u;
            m_out->fontSize = m_f;
        }
        // A box too low for even one line fails before any token is set, unless the pass clips.
        if (m_bottom < m_lineY && !overflow()) return false;
        m_c.x = m_u;
        // A back-step that comes before any script then returns to the left margin.
        m_c.scriptStartX = m_u;
        for (std::size_t i = 0; i < m_text.tokens.size(); ++i) {
            if (!breakBefore(i)) return false;
            if (!step(m_text.tokens[i], true)) return false;
        }
        if (m_out) {
            m_out->lineCount = m_lines;
            m_out->fits = m_fits;
        }
        return true;
    }

  private:
    // Two switches: no output at all, or output held back for a while, as when the held part of a
    // fraction is only being measured. Positions advance the same way in either case.
    bool recording() const { return m_out != nullptr && m_record; }
    bool inScript() const { return m_c.script != Script::None; }
    int advance() const { return inScript() ? m_scriptAdvance : m_u; }
    int size() const { return inScript() ? m_scriptSize : m_f; }
    // The unit of the current size, used to shape marks; it is derived from the script size and is
    // separate from m_scriptAdvance, which moves the cursor.
    int unit() const { return unitForFontSize(size()); }
    // The vertical offsets add up, so a script inside a fraction part is shifted from that part's
    // own line.
    int top() const { return m_lineY + m_fractionDy + m_c.scriptDy; }
    std::uint8_t barPen() const { return m_u >= 19 ? 2 : 1; }
    std::uint8_t markPen() const { return m_u >= 17 ? 2 : 1; }

    // With clipping the pass goes on and remembers that the text did not fit.
    bool overflow() {
        // The result tells the caller whether to go on: false stops the pass at once, true
        // (clipping) continues, and only m_fits then records the failure.
        m_fits = false;
        return m_clip;
    }

    // The line-breaking test: the rest of the word must end before the right margin.
    bool breakBefore(std::size_t i) {
        // A count of 0 asks for no test, and nothing inside a fraction is tested, so a fraction is
        // not split between lines.
        const int rest = m_text.restOfWord[i];
        if (rest == 0 || m_inFraction) return true;
        const int w = rest * m_u;
        // One unit stays free at the right: in a width of 400 with unit 20, a word of 5 units may
        // start at 280 at the latest, since 280 + 100 = 380.
        if (m_c.x + w <= m_width - m_u) return true;
        // A fresh line starts at one unit and keeps one free, so a word needs its width plus two
        // units. At the start of a line this is the same test as the one above, so no empty line
        // is made for a word that is too long; when clipping, the word simply runs on where it
        // stands.
        if (2 * m_u + w > m_width) return overflow(); // fits on no line at this size
        return newLine();
    }

    bool newLine() {
        m_c.x = m_u;
        m_lineY += m_lineStep;
        ++m_lines;
        if (m_lineY > m_bottom) return overflow();
        return true;
    }

    bool step(const TextToken& t, bool inLine) {
        switch (t.kind) {
        case TokenKind::Space:
        case TokenKind::HardSpace:
            endStyles();
            advanceBy(advance());
            return true;
        case TokenKind::LineBreak:
            endStyles();
            // A break at the left margin adds no line, so repeated breaks leave no blank lines.
            // Breaks inside either part of a fraction are ignored, as a new line there would move
            // m_lineY under the other part.
            if (!inLine || m_inFraction || m_c.x == m_u) return true;
            return newLine();
        case TokenKind::Glyph:
            glyph(TextFace::Text, t.code, size(), size());
            return true;
        case TokenKind::Symbol:
            glyph(TextFace::Symbol, t.code, symbolSize(t.code), size());
            return true;
        case TokenKind::GreaterEqual:
        case TokenKind::LessEqual:
            relation(t.code);
            return true;
        case TokenKind::ScriptDown:
            scriptDown();
            return true;
        case TokenKind::ScriptUp:
            scriptUp();
            return true;
        case TokenKind::BackStep:
            // The maximum keeps the farthest end when several back-steps come before the script
            // ends.
            m_c.backStepEnd = std::max(m_c.backStepEnd, m_c.x);
            m_c.x = m_c.scriptStartX;
            return true;
        case TokenKind::Bold:
            m_c.bold = !m_c.bold;
            return true;
        case TokenKind::Underline:
            m_c.underline = !m_c.underline;
            return true;
        case TokenKind::Italic:
            m_c.italic = !m_c.italic;
            return true;
        case TokenKind::Overline:
            markAhead(m_c.overline);
            return true;
        case TokenKind::Arc:
            markAhead(m_c.arc);
            return true;
        case TokenKind::Stroke:
            markAhead(m_c.stroke);
            return true;
        case TokenKind::Gap:
            gap(t.value);
            return true;
        case TokenKind::RootOpen:
            rootOpen(t.code);
            return true;
        case TokenKind::RootClose:
            rootClose();
            return true;
        case TokenKind::Integral:
            integral();
            return true;
        case TokenKind::FractionOpen:
            fractionOpen(t.value);
            return true;
        case TokenKind::FractionClose:
            fractionClose(t.value);
            return true;
        }
        return true;
    }

    // Marks take a character's room in the count but none on the line.
    void markAhead(bool& mark) {
        // While measuring, a mark widens the line by one cell and is not set; in layout it waits
        // in the cursor until advanceBy draws it over the next cell.
        if (m_measuring) {
            m_c.x += advance();
            return;
        }
        mark = true;
    }

    void endStyles() {
        // Reached from spaces and line breaks, so these toggled styles last at most to the end of
        // a word. Scripts are not ended here.
        m_c.bold = false;
        m_c.italic = false;
        m_c.underline = false;
    }

    void endIntegralLimits() {
        // Two scripts after an integral make four brackets, open and close for each. The limits
        // end at the next glyph rather than at the fourth bracket itself.
        if (m_integralBrackets >= 4) m_integralBrackets = -1;
    }

    // The size is based on the unit, not the font size, and is kept at 1 or more because a small
    // unit would otherwise give 0 or less.
    int symbolSize(unsigned char code) const {
        const int u = unit();
        const bool large = (code >= 94 && code <= 129) || code == 187;
        return std::max(1, large ? u + 3 : u - 1);
    }

    // Moves past one character cell, drawing the marks that were waiting for it.
    void advanceBy(int a) {
        if (recording() && (m_c.overline || m_c.arc || m_c.stroke)) {
            const int u = unit();
            const int y = top();
            if (m_c.overline)
                addStroke({{{m_c.x, y + u / 6}, {m_c.x + a, y + u / 6}}}, 2, 1, StrokeRole::Mark);
            if (m_c.arc) addArc({m_c.x + a / 6, y + u / 8, a - a / 3, u / 2, 0, 180, 1}, StrokeRole::Mark);
            if (m_c.stroke)
                addStroke({{{m_c.x + u / 2, y + u / 4}, {m_c.x + u - u / 6, y - u / 6}}}, 2, markPen(),
                          StrokeRole::Mark);
        }
        // The marks are cleared even when nothing is recorded, so each covers one cell only.
        m_c.overline = m_c.arc = m_c.stroke = false;
        m_c.x += a;
    }

    void glyph(TextFace face, unsigned char code, int glyphSize, int lineSize) {
        endIntegralLimits();
        if (recording()) {
            PlacedGlyph g;
            g.x = m_c.x;
            g.top = top();
            g.size = glyphSize;
            g.lineSize = lineSize;
            g.face = face;
            g.code = code;
            // In a text that is bold as a whole, a bold toggle would not show, so it is drawn as
            // bold italic instead.
            g.bold = m_boldStyle || m_c.bold;
            g.italic = m_c.italic || (m_boldStyle && m_c.bold);
            g.underline = m_c.underline;
            m_out->glyphs.push_back(g);
        }
        advanceBy(advance());
    }

    // ">=" and "<=": the sign with a line under it (two lines for large sizes).
    void relation(unsigned char sign) {
        // The line is placed from the position before glyph() moves the cursor on; glyph() then
        // draws the sign and takes the single cell for both.
        const int u = unit();
        const int x = m_c.x + u / 20;
        const int y = top() + 3 * u / 2;
        if (recording()) {
            addStroke({{{x, y}, {x + 9 * u / 10, y}}}, 2, 1, StrokeRole::Mark);
            if (m_u > 20) addStroke({{{x, y + 1}, {x + 9 * u / 10, y + 1}}}, 2, 1, StrokeRole::Mark);
        }
        glyph(TextFace::Text, sign, size(), size());
    }

    // After scripts set one above the other, the text goes on past the wider of them.
    void endScript() {
        m_c.script = Script::None;
        m_c.scriptDy = 0;
        // For a subscript from 100 to 124, a back-step to 100 and a superscript ending at 112, the
        // text goes on at 124. The back-step has to come after the first script has ended, or this
        // line would undo it.
        if (m_c.backStepEnd >= 0) m_c.x = std::max(m_c.x, m_c.backStepEnd);
        m_c.backStepEnd = -1;
    }

    // The two script tokens open and close each other's script: down opens a subscript or ends a
    // superscript, and a second down inside a subscript changes nothing but the bracket count.
    void scriptDown() {
        countIntegralBracket();
        if (m_c.script == Script::Super) {
            endScript();
        } else if (m_c.script == Script::None) {
            m_c.script = Script::Sub;
            // As the lower limit of an integral the script sits further down: with unit 20, 45
            // below the line's top instead of 20.
            m_c.scriptDy = limitsActive() ? m_u + 5 * m_u / 4 : m_u;
            m_c.scriptStartX = m_c.x;
        }
    }

    void scriptUp() {
        countIntegralBracket();
        if (m_c.script == Script::Sub) {
            endScript();
        } else if (m_c.script == Script::None) {
            m_c.script = Script::Super;
            // The upper limit mirrors this: with unit 20 it is raised by 29 instead of 4.
            m_c.scriptDy = -(limitsActive() ? m_u / 5 + 5 * m_u / 4 : m_u / 5);
            m_c.scriptStartX = m_c.x;
        }
    }

    bool limitsActive() const { return m_integralBrackets >= 0; }
    void countIntegralBracket() {
        if (m_integralBrackets >= 0) ++m_integralBrackets;
    }

    void gap(int number) {
        // Gap numbers index the arrays directly from 1, up to and including kMaxCompletionGaps. A
        // number outside that range still takes its cell but is not reported as placed.
        if (recording() && number >= 1 && number <= kMaxCompletionGaps) {
            m_out->gaps[static_cast<std::size_t>(number)] = {top(), m_c.x, m_u};
            m_out->gapPlaced[static_cast<std::size_t>(number)] = true;
        }
        advanceBy(advance());
    }

    void rootOpen(unsigned char index) {
        // Kept in the cursor, so a root inside a fraction does not disturb the start of one opened
        // before it: closing the fraction restores the saved cursor.
        m_c.rootStartX = m_c.x;
        // Index '2', the plain square root, is left undrawn, though its room is still taken below.
        if (recording() && index != '2') {
            const int u = unit();
            const int y = top() - (u >= 17 ? u / 5 : u / 3);
            PlacedGlyph g;
            g.x = m_c.x + u / 2;
            g.top = y;
            g.size = std::max(1, 4 * size() / 5);
            g.lineSize = g.size;
            g.code = index;
            g.bold = m_boldStyle || m_c.bold;
            m_out->glyphs.push_back(g);
        }
        advanceBy(advance()); // the sign and the index take two cells
        advanceBy(advance());
    }

    void rootClose() {
        // Measuring charges a cell for the closing token, while layout gives it no width.
        if (m_measuring) {
            m_c.x += advance();
            return;
        }
        // The sign is drawn only now because its top line ends just before the current x, which
        // was unknown when the root opened.
        if (!recording()) return;
        const int u = unit();
        const int s = m_c.rootStartX;
        const int y = top();
        std::uint8_t pen = m_u > 16 ? 2 : 1;
        if ((m_boldStyle || m_c.bold) && m_u > 20) pen *= 2;
        PlacedStroke root;
        root.points = {{{s + 2 * u / 3, y + 27 * u / 28},
                        {s + u, y + 4 * u / 5},
                        {s + 4 * u / 3, y + 3 * u / 2},
                        {s + 7 * u / 4, y - u / 15},
                        {m_c.x - u / 10, y - u / 15}}};
        root.count = 5;
        root.pen = pen;
        addStroke(root, StrokeRole::Root);
    }

    // "$]": a tall stroke with a hook at each end; the script pairs that follow are its limits.
    void integral() {
        // Starts the bracket count, so the scripts that follow are shifted as limits.
        m_integralBrackets = 0;
        if (recording()) {
            const int u = m_u;
            const int x = m_c.x + u / 2;
            const int y0 = top() - u / 4;
            const int y1 = top() + 2 * u + u / 4 + 1;
            const int r = std::max(1, u / 4);
            const std::uint8_t pen = u > 16 ? 2 : 1;
            addStroke({{{x, y0}, {x, y1}}}, 2, pen, StrokeRole::Integral);
            addArc({x, y0 - r, 2 * r, 2 * r, 180, -135, pen}, StrokeRole::Integral);
            addArc({x - 2 * r, y1 - r, 2 * r, 2 * r, 0, -135, pen}, StrokeRole::Integral);
        }
        advanceBy(m_u);
    }

    void fractionOpen(int index) {
        m_fractionStart = m_c.x;
        // Both the held part and the text after the fraction start from this copy, so styles
        // toggled inside the fraction do not leak out. There is one copy, for one open fraction.
        m_fractionSaved = m_c;
        // Marks waiting before the brace belong to the first character of the line part only.
        m_fractionSaved.overline = m_fractionSaved.arc = m_fractionSaved.stroke = false;
        m_inFraction = true;
        // Measuring reserves a full unit at each brace, where layout puts half a unit on each side
        // of the wider part.
        if (m_measuring) {
            m_c.x += m_u;
            return;
        }
        const FractionParts& parts = m_text.fractions[static_cast<std::size_t>(index)];
        // The line part is set directly from the token stream, one unit down or up, opposite to
        // the held part.
        m_fractionDy = parts.heldIsUpper ? m_u : -m_u;
        if (m_out) {
            // Remembers where the line part's output begins, so that shiftSince can move it once
            // the held part's width is known.
            m_glyphMark = m_out->glyphs.size();
            m_strokeMark = m_out->strokes.size();
            m_arcMark = m_out->arcs.size();
        }
        m_c.x += m_u / 2;
    }

    void fractionClose(int index) {
        // Only the line part has been counted here. A wider held part first shows in layout, which
        // is one way layout can fail at a size that measuring accepted.
        if (m_measuring) {
            m_inFraction = false;
            m_c.x += m_u;
            return;
        }
        const FractionParts& parts = m_text.fractions[static_cast<std::size_t>(index)];
        const int contentX = m_fractionStart + m_u / 2;
        const int lineWidth = m_c.x - contentX;
        const int lineY = m_lineY + m_fractionSaved.scriptDy;
        const int heldDy = parts.heldIsUpper ? -m_u : m_u;

        // The held part is set on the other side; the narrower part is centred on the wider.
        m_c = m_fractionSaved;
        // A trial run from x = 0 that records nothing and gives the width needed for centring; the
        // held part is set for good further down.
        const int heldWidth = setHeld(parts.held, 0, heldDy, false);
        const int widest = std::max(lineWidth, heldWidth);
        // With unit 20, a fraction at 100, a line part 40 wide and a held part 80 wide, the line
        // part moves right by 20, the bar runs from 105 to 195 and the text goes on at 200.
        if (recording() && lineWidth < widest) shiftSince((widest - lineWidth) / 2);
        // A space or "=" under a bar is only the sign of an arrow and is not drawn.
        setHeld(parts.held, contentX + (widest - heldWidth) / 2, heldDy, parts.arrow == FractionArrow::None);
        // Must come before the bar is drawn and x is moved on: it drops the held part's position,
        // and the resets below bring later text back to the normal line.
        m_c = m_fractionSaved;
        m_fractionDy = 0;
        m_inFraction = false;

        if (recording()) {
            // The bar reaches a quarter unit past the parts on either side.
            const int left = m_fractionStart + m_u / 4;
            const int right = contentX + widest + m_u / 4;
            if (parts.kind == FractionKind::System) {
                brace(m_fractionStart, lineY);
            } else {
                drawBar(parts, left, right, lineY);
            }
        }
        m_c.x = contentX + widest + m_u / 2;
    }

    void drawBar(const FractionParts& parts, int left, int right, int lineY) {
        const int u = m_u;
        const std::uint8_t pen = barPen();
        const int y = lineY + 5 * u / 6;
        addStroke({{{left, y}, {right, y}}}, 2, pen, StrokeRole::Bar);
        if (parts.arrow == FractionArrow::None) return;
        addStroke({{{right, y}, {right - u / 3, y - u / 4}}}, 2, pen, StrokeRole::ArrowHead);
        addStroke({{{right, y}, {right - u / 3, y + u / 4}}}, 2, pen, StrokeRole::ArrowHead);
        // A pair gets a second, lower line whose head is at the left end. With unit 20 the two
        // lines lie 16 and 25 below the line's top.
        if (parts.arrow != FractionArrow::Pair) return;
        const int y2 = lineY + 5 * u / 4;
        addStroke({{{left, y2}, {right, y2}}}, 2, pen, StrokeRole::Bar);
        addStroke({{{left, y2}, {left + u / 3, y2 - u / 4}}}, 2, pen, StrokeRole::ArrowHead);
        addStroke({{{left, y2}, {left + u / 3, y2 + u / 4}}}, 2, pen, StrokeRole::ArrowHead);
    }

    // A left curly brace over the two lines of a system: four quarter circles and two stems.
    void brace(int left, int lineY) {
        // The pieces join when angles run counterclockwise from three o'clock. With unit 20 the
        // brace spans from 14 above the line's top to 55 below it, with the cusp at 20 below;
        // changing r or one end means keeping the stems and arcs in step.
        const int u = m_u;
        const int r = std::max(1, u / 3);
        const int stem = left; // the cusp reaches into the cell before the brace
        const int yTop = lineY - u + u / 3;
        const int yBottom = lineY + 3 * u - u / 4;
        const int mid = (yTop + yBottom) / 2;
        const std::uint8_t pen = barPen();
        addArc({stem, yTop, 2 * r, 2 * r, 180, -90, pen}, StrokeRole::Brace);
        addStroke({{{stem, yTop + r}, {stem, mid - r}}}, 2, pen, StrokeRole::Brace);
        addArc({stem - 2 * r, mid - 2 * r, 2 * r, 2 * r, 0, -90, pen}, StrokeRole::Brace);
        addArc({stem - 2 * r, mid, 2 * r, 2 * r, 90, -90, pen}, StrokeRole::Brace);
        addStroke({{{stem, mid + r}, {stem, yBottom - r}}}, 2, pen, StrokeRole::Brace);
        addArc({stem, yBottom - 2 * r, 2 * r, 2 * r, 180, 90, pen}, StrokeRole::Brace);
    }

    // Sets (or only measures) the held part of a fraction from x; returns its width.
    int setHeld(const std::vector<TextToken>& held, int x, int dy, bool record) {
        const bool was = m_record;
        m_record = record;
        m_fractionDy = dy;
        m_c = m_fractionSaved;
        // The held part starts outside any script, whatever was open before the fraction, and its
        // styles come from the saved cursor.
        m_c.script = Script::None;
        m_c.scriptDy = 0;
        m_c.x = x;
        m_c.scriptStartX = x;
        for (const TextToken& t : held)
            step(t, false);
        // Restores the earlier value rather than true, so a trial run leaves the outer recording
        // state as it was.
        m_record = was;
        return m_c.x - x;
    }

    void shiftSince(int dx) {
        for (std::size_t k = m_glyphMark; k < m_out->glyphs.size(); ++k)
            m_out->glyphs[k].x += dx;
        for (std::size_t k = m_strokeMark; k < m_out->strokes.size(); ++k)
            for (LayoutPoint& p : m_out->strokes[k].points)
                p.x += dx;
        for (std::size_t k = m_arcMark; k < m_out->arcs.size(); ++k)
            m_out->arcs[k].x += dx;
    }

    void addStroke(std::array<LayoutPoint, 5> points, int count, std::uint8_t pen, StrokeRole role) {
        PlacedStroke s;
        s.points = points;
        s.count = static_cast<std::uint8_t>(count);
        s.pen = pen;
        addStroke(s, role);
    }
    void addStroke(const PlacedStroke& s, StrokeRole role) {
        if (!recording()) return;
        m_out->strokes.push_back(s);
        // Roles are kept in a list parallel to the strokes, so both must be added together, as for
        // the arcs below; the entry at one index describes the other.
        m_out->strokeRoles.push_back(role);
    }
    void addArc(const PlacedArc& a, StrokeRole role) {
        if (!recording()) return;
        m_out->arcs.push_back(a);
        m_out->arcRoles.push_back(role);
    }

    const PreparedText& m_text;
    const int m_f;
    const int m_u;
    const int m_width;
    const int m_height;
    const bool m_measuring;
    const bool m_boldStyle;
    TextLayout* m_out;
    const bool m_clip;
    // Turned off only within setHeld, for the trial run and for the sign of an arrow.
    bool m_record = true;
    bool m_fits = true;

    int m_scriptSize = 0;
    int m_scriptAdvance = 0;
    int m_lineStep = 0;
    int m_lineY = 0;
    int m_bottom = 0;
    int m_lines = 1;

    Cursor m_c;
    int m_integralBrackets = -1; // counts the brackets after an integral sign; -1 when none is open

    bool m_inFraction = false;
    int m_fractionStart = 0;
    int m_fractionDy = 0;
    Cursor m_fractionSaved;
    std::size_t m_glyphMark = 0;
    std::size_t m_strokeMark = 0;
    std::size_t m_arcMark = 0;
};

} // namespace

// Needs no TextLayout and does not clip, so the first overflow ends the pass with false.
bool measureTaskText(const PreparedText& text, int fontSize, int width, int height) {
    return Pass(text, fontSize, width, height, true, false, nullptr, false).run();
}

bool layoutTaskText(const PreparedText& text, int fontSize, int width, int height, bool boldStyle,
                    TextLayout& out, bool record, bool clip) {
    // Emptied first, so a failed attempt at a larger size leaves nothing behind. With clip set the
    // pass runs to the end and returns true, so the answer must then be read from out.fits.
    out = TextLayout{};
    Pass pass(text, fontSize, width, height, false, boldStyle, record ? &out : nullptr, clip);
    const bool ok = pass.run();
    // Without recording the pass has no output to write to, so the sizes are filled in here; the
    // line count and fits keep their defaults.
    if (!record) {
        out.unit = unitForFontSize(fontSize);
        out.fontSize = fontSize;
    }
    return ok;
}

TextLayout fitTaskText(const PreparedText& text, int width, int height, int startSize, bool boldStyle,
                       bool record) {
    TextLayout layout;
    for (int f = std::max(startSize, 1); f >= 1; --f) {
        // A size must pass both tests. Measuring charges marks and root ends that layout gives no
        // room, so leaving it out could choose a larger size for the same text.
        if (!measureTaskText(text, f, width, height)) continue;
        if (layoutTaskText(text, f, width, height, boldStyle, layout, record)) {
            // Set here because a pass that does not record cannot write it.
            layout.fits = true;
            return layout;
        }
    }
    // No size fitted: the text is set at size 1 and runs past the box. It is recorded even if the
    // caller asked for no recording.
    layoutTaskText(text, 1, width, height, boldStyle, layout, true, true);
    layout.fits = false;
    return layout;
}

} // namespace znannia
