/*
 * Turns the bytes of a task text into the token stream that layout reads, in passes that each
 * settle one question. First escapes and two-byte markers are resolved, then number signs are
 * paired into roots, then the tokenizer emits tokens and lifts fractions and systems out of the
 * line. From the second pass on a byte can act as a marker only while its unit is still Plain, so
 * the passes must keep this order. A last backward walk over the finished tokens gives each one
 * the number of characters left in its word.
 */
#include "TaskTextMarkup.h"

namespace znannia {
namespace {

// One byte of the text after escapes and the two-byte markers have been recognised.
enum class UnitKind : std::uint8_t { Plain, Escaped, Literal, GreaterEqual, LessEqual, RootOpen, RootClose };

struct Unit {
    unsigned char byte = 0;
    UnitKind kind = UnitKind::Plain;
};

// The byte alone does not tell a marker from text: an escaped "{" has the same byte as an opening
// brace, and only the kind separates them.
bool isPlain(const Unit& u, unsigned char byte) {
    return u.kind == UnitKind::Plain && u.byte == byte;
}

// Every unit uses up one or two bytes, so the reserved size is enough. "a>=b" gives three units:
// Plain a, GreaterEqual, Plain b.
std::vector<Unit> scanUnits(std::string_view text) {
    std::vector<Unit> units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // 0 stands for "no next byte". It matches no bracket or "=", but an escape accepts any
        // byte after it, so that test checks the length itself.
        const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // The escape is tested before the doubled brackets, so that it takes exactly one byte:
        // "`[[" is an escaped "[" followed by a plain subscript marker, not an escape and a
        // literal.
        if (c == markup::kEscape && i + 1 < text.size()) {
            units.push_back({next, UnitKind::Escaped});
            ++i;
        } else if ((c == '[' || c == ']') && next == c) {
            units.push_back({c, UnitKind::Literal});
            ++i;
        } else if ((c == '>' || c == '<') && next == '=') {
            units.push_back({c, c == '>' ? UnitKind::GreaterEqual : UnitKind::LessEqual});
            ++i;
        } else if (c == markup::kEscape) {
            units.push_back({c, UnitKind::Literal}); // a lone escape at the very end
        } else {
            units.push_back({c, UnitKind::Plain});
        }
    }
    return units;
}

// Pairs the number signs into roots; inside a root, spaces and braces are dropped (a root holds
// neither). A sign left without a partner is an ordinary character.
std::vector<Unit> pairRoots(const std::vector<Unit>& in) {
    std::vector<Unit> out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        if (!isPlain(in[i], markup::kRoot)) {
            out.push_back(in[i++]);
            continue;
        }
        std::size_t close = i + 1;
        while (close < in.size() && !isPlain(in[close], markup::kRoot))
            ++close;
        // The search ran to the end of the text, so no plain number sign is left after this one
        // and the rest is copied unchanged.
        if (close >= in.size()) {
            out.push_back({markup::kRoot, UnitKind::Literal});
            ++i;
            continue;
        }
        out.push_back({markup::kRoot, UnitKind::RootOpen});
        // The index digit stays in the list as an ordinary unit; emit() takes it later. Since
        // spaces are dropped, "# 3x#" also reads as a root with index 3. Escaped spaces and braces
        // are not Plain and stay.
        for (std::size_t k = i + 1; k < close; ++k) {
            const Unit& u = in[k];
            if (u.kind == UnitKind::Plain &&
                (u.byte == ' ' || u.byte == markup::kFractionOpen || u.byte == markup::kFractionClose))
                continue;
            out.push_back(u);
        }
        out.push_back({markup::kRoot, UnitKind::RootClose});
        i = close + 1;
    }
    return out;
}

// The token kind chooses the face, so one code can mean two things: 0xA5 is Ґ as a Glyph and
// infinity as a Symbol.
TextToken escapedToken(unsigned char c) {
    switch (c) {
    case 0xE3:
        return {TokenKind::Glyph, 0xB4}; // г -> ґ
    case 0xC3:
        return {TokenKind::Glyph, 0xA5}; // Г -> Ґ
    case 0xE7:
        return {TokenKind::Symbol, 0xA3}; // з: less than or equal
    case 0xE8:
        return {TokenKind::Symbol, 0xB1}; // и: plus or minus
    case 0xE9:
        return {TokenKind::Symbol, 0xBB}; // й: approximately equal
    case 0xEA:
        return {TokenKind::Symbol, 0xAC}; // к: left arrow
    case 0xEB:
        return {TokenKind::Symbol, 0xAD}; // л: up arrow
    case 0xEC:
        return {TokenKind::Symbol, 0xAE}; // м: right arrow
    case 0xED:
        return {TokenKind::Symbol, 0xAF}; // н: down arrow
    case 0xEE:
        return {TokenKind::Symbol, 0xAB}; // о: left-right arrow
    case 0xEF:
        return {TokenKind::Symbol, 0xA9}; // п
    case 0xF0:
        return {TokenKind::Symbol, 0xA5}; // р: infinity
    // Any other byte keeps its own code and only changes face, so an escaped "a" comes out as the
    // Symbol font's alpha.
    default:
        return {TokenKind::Symbol, c};
    }
}

// Emits the tokens of one text. The gap counter and the pending index digit carry over from unit
// to unit, also across the parts of a fraction, so each text needs a fresh instance.
class Tokenizer {
  public:
    Tokenizer(PreparedText& out, GapLists* gapLists) : m_out(out), m_gapLists(gapLists) {}

    void run(const std::vector<Unit>& units) {
        std::size_t i = 0;
        while (i < units.size()) {
            // Past the limit the brace goes to emit(), which makes it a glyph. The limit also
            // keeps the fraction index within the token's one-byte value.
            if (isPlain(units[i], markup::kFractionOpen) && m_out.fractions.size() < kMaxFractions) {
                const std::size_t end = fractionAt(units, i);
                // A refused brace has emitted nothing yet, so it becomes a glyph and its contents
                // are read as usual. In "{a{b\c}" the first brace is refused and the second still
                // opens a fraction.
                if (end != 0) {
                    i = end;
                    continue;
                }
            }
            emit(units, i, m_out.tokens);
            ++i;
        }
    }

  private:
    // Sets the fraction or system that opens at `open`; returns the index after its closing brace,
    // or 0 when the brace opens no well-formed construct.
    std::size_t fractionAt(const std::vector<Unit>& units, std::size_t open) {
        // 0 can mean "not found" because a bar lies at least one unit after the opening brace.
        std::size_t bar = 0;
        std::size_t close = open + 1;
        for (; close < units.size(); ++close) {
            const Unit& u = units[close];
            // Constructs do not nest: an inner opening brace makes the outer one plain text.
            if (isPlain(u, markup::kFractionOpen)) return 0;
            if (isPlain(u, markup::kFractionClose)) break;
            // Only the first bar divides the parts. In "{a\b\c}" the lower part is "b\c", with the
            // second bar drawn as a character.
            if (bar == 0 && (isPlain(u, markup::kFractionBar) || isPlain(u, markup::kSystemBar))) bar = close;
        }
        if (close >= units.size() || bar == 0) return 0;

        FractionParts parts;
        parts.kind = units[bar].byte == markup::kSystemBar ? FractionKind::System : FractionKind::Fraction;
        const int upperLength = partLength(units, open + 1, bar);
        const int lowerLength = partLength(units, bar + 1, close);
        // The longer part stays in the line and so sets the measured width. For "{12\345}" the
        // lengths are 2 and 3, so "12" is held; equal lengths also hold the upper part.
        parts.heldIsUpper = upperLength <= lowerLength;
        // The lower part is exactly one unit here, so "{abc\=}" becomes a pair of arrows, while
        // "{abc\=d}" stays an ordinary fraction.
        if (parts.kind == FractionKind::Fraction && close == bar + 2) {
            if (isPlain(units[bar + 1], ' ')) parts.arrow = FractionArrow::Right;
            if (isPlain(units[bar + 1], '=')) parts.arrow = FractionArrow::Pair;
            // Without this, a one-character upper part would tie with the sign and be held,
            // leaving the sign in the line.
            if (parts.arrow != FractionArrow::None) parts.heldIsUpper = false;
        }

        // The upper part is emitted first whichever one is held, so gaps are numbered in reading
        // order.
        std::vector<TextToken> upper, lower;
        for (std::size_t k = open + 1; k < bar; ++k)
            emit(units, k, upper);
        for (std::size_t k = bar + 1; k < close; ++k)
            emit(units, k, lower);

        // Taken before the parts are appended, so it is the position they get further down.
        const auto index = static_cast<std::uint8_t>(m_out.fractions.size());
        std::vector<TextToken>& inLine = parts.heldIsUpper ? lower : upper;
        parts.held = parts.heldIsUpper ? std::move(upper) : std::move(lower);
        m_out.tokens.push_back({TokenKind::FractionOpen, markup::kFractionOpen, index});
        m_out.tokens.insert(m_out.tokens.end(), inLine.begin(), inLine.end());
        m_out.tokens.push_back({TokenKind::FractionClose, markup::kFractionClose, index});
        m_out.fractions.push_back(std::move(parts));
        m_out.lineFactor = 2;
        return close + 1;
    }

    // Characters of a part, the root signs and script switches left out.
    static int partLength(const std::vector<Unit>& units, std::size_t from, std::size_t to) {
        // Counts units, not tokens: a gap is one here however long its list text is, and a root's
        // index digit counts too. "x]2[" has length 2.
        int n = 0;
        for (std::size_t k = from; k < to; ++k) {
            const Unit& u = units[k];
            if (u.kind == UnitKind::RootOpen || u.kind == UnitKind::RootClose) continue;
            if (isPlain(u, markup::kSubscript) || isPlain(u, markup::kSuperscript)) continue;
            ++n;
        }
        return n;
    }

    // Appends the tokens of one unit to the given list, which is the main stream or a part of a
    // fraction. Kinds other than Plain are settled first, so an escaped or literal byte never
    // reaches the marker switch.
    void emit(const std::vector<Unit>& units, std::size_t i, std::vector<TextToken>& to) {
        const Unit& u = units[i];
        switch (u.kind) {
        case UnitKind::Escaped:
            to.push_back(escapedToken(u.byte));
            return;
        case UnitKind::Literal:
            to.push_back({TokenKind::Glyph, u.byte});
            return;
        case UnitKind::GreaterEqual:
            to.push_back({TokenKind::GreaterEqual, '>'});
            return;
        case UnitKind::LessEqual:
            to.push_back({TokenKind::LessEqual, '<'});
            return;
        case UnitKind::RootClose:
            to.push_back({TokenKind::RootClose, markup::kRoot});
            return;
        case UnitKind::RootOpen: {
            // The index digit follows the sign; without one the root is a square root.
            const bool digit = i + 1 < units.size() && units[i + 1].kind == UnitKind::Plain &&
                               units[i + 1].byte >= '0' && units[i + 1].byte <= '9';
            to.push_back({TokenKind::RootOpen, digit ? units[i + 1].byte : static_cast<unsigned char>('2')});
            m_skipIndex = digit;
            return;
        }
        case UnitKind::Plain:
            break;
        }
        // RootOpen set the flag only after seeing a plain digit next, so the unit skipped here is
        // that digit. "#3x#" gives RootOpen with code "3", then x, then RootClose.
        if (m_skipIndex) { // the index digit was taken into RootOpen
            m_skipIndex = false;
            return;
        }
        const unsigned char c = u.byte;
        // An escaped or literal neighbour counts as none, so a "$" before an escaped "]" does not
        // become an integral.
        const unsigned char next =
            i + 1 < units.size() && units[i + 1].kind == UnitKind::Plain ? units[i + 1].byte : 0;
        switch (c) {
        case ' ':
            to.push_back({TokenKind::Space, c});
            return;
        case markup::kHardSpace:
            to.push_back({TokenKind::HardSpace, c});
            return;
        case markup::kLineBreak:
            to.push_back({TokenKind::LineBreak, c});
            return;
        case markup::kSubscript:
            to.push_back({TokenKind::ScriptDown, c});
            return;
        case markup::kSuperscript:
            to.push_back({TokenKind::ScriptUp, c});
            return;
        case markup::kBackStep:
            to.push_back({TokenKind::BackStep, c});
            return;
        case markup::kBold:
            to.push_back({TokenKind::Bold, c});
            return;
        case markup::kUnderline:
            to.push_back({TokenKind::Underline, c});
            return;
        case markup::kItalic:
            to.push_back({TokenKind::Italic, c});
            return;
        case markup::kOverline:
            to.push_back({TokenKind::Overline, c});
            return;
        case markup::kArc:
            to.push_back({TokenKind::Arc, c});
            return;
        case markup::kStroke:
            to.push_back({TokenKind::Stroke, c});
            return;
        case markup::kGap:
            emitGap(to);
            return;
        case markup::kIntegral:
            // "$_" leaves the line height alone and is a plain glyph. "$]" gives an Integral, and
            // its "]" is not used up: it follows as ScriptUp and opens the first limit.
            if (next != markup::kHardSpace) m_out.lineFactor = 2;
            to.push_back({next == markup::kSuperscript ? TokenKind::Integral : TokenKind::Glyph, c});
            return;
        default:
            to.push_back({TokenKind::Glyph, c});
            return;
        }
    }

    void emitGap(std::vector<TextToken>& to) {
        m_out.hasGaps = true;
        ++m_gapsSeen;
        // Further gaps are still drawn, but with number 0, no reserved width and no list marked.
        if (m_gapsSeen > kMaxCompletionGaps) {
            to.push_back({TokenKind::Gap, markup::kGap, 0});
            return;
        }
        const auto k = static_cast<std::size_t>(m_gapsSeen);
        to.push_back({TokenKind::Gap, markup::kGap, static_cast<std::uint8_t>(k)});
        if (!m_gapLists) return;
        // Reserves the width of the list's text with spaces that never break, so the gap stays
        // within its word. A text of 5 characters makes the gap measure 1 + 5 = 6.
        to.insert(to.end(), m_gapLists->texts[k].size(), TextToken{TokenKind::HardSpace, markup::kHardSpace});
        m_gapLists->inUse[k] = true;
    }

    PreparedText& m_out;
    GapLists* m_gapLists;
    int m_gapsSeen = 0;
    bool m_skipIndex = false;
};

} // namespace

// Style switches and scripts take no width, but a fraction's braces, a closing root sign and a
// mark over a character count one each. "x]2[" measures 2. A fraction's held part is outside the
// stream and adds nothing.
int measuredCharacters(const TextToken& token) {
    switch (token.kind) {
    case TokenKind::RootOpen:
        return 2; // the sign and its index
    case TokenKind::ScriptDown:
    case TokenKind::ScriptUp:
    case TokenKind::BackStep:
    case TokenKind::Bold:
    case TokenKind::Underline:
    case TokenKind::Italic:
    case TokenKind::LineBreak:
        return 0;
    default:
        return 1;
    }
}

PreparedText prepareTaskText(std::string_view text, GapLists* gapLists) {
    PreparedText out;
    Tokenizer(out, gapLists).run(pairRoots(scanUnits(text)));

    // Words are separated by spaces and line breaks; a fraction is one piece of its word.
    const std::size_t n = out.tokens.size();
    out.restOfWord.assign(n, 0);
    int depth = 0;
    int rest = 0;
    // Walking backwards makes each entry a running sum. "ab {c d\e}f" gives 2, 1 for "ab", 0 for
    // the space, then 6, 5, 4, 3, 2, 1 from the opening brace to f.
    for (std::size_t k = n; k-- > 0;) {
        const TextToken& t = out.tokens[k];
        // Seen from the end, the closing token enters the fraction. A space inside it then counts
        // as a character instead of ending the word.
        if (t.kind == TokenKind::FractionClose) ++depth;
        if (t.kind == TokenKind::FractionOpen) --depth;
        if (depth == 0 && (t.kind == TokenKind::Space || t.kind == TokenKind::LineBreak)) {
            rest = 0;
            continue;
        }
        rest += measuredCharacters(t);
        // Clamped to what the entry can hold; a longer word reports 65535.
        out.restOfWord[k] = static_cast<std::uint16_t>(std::min(rest, 0xFFFF));
    }
    return out;
}

} // namespace znannia
