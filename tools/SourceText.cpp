/*
 * Converts test texts between the UTF-8 source a teacher edits and the cp1251 bytes of a test,
 * where markers and escapes carry the markup. convertSourceText goes towards the test and stops at
 * the first character it cannot store; sourceTextOf goes back, does not fail, and lists what it
 * had to change. Both work from the same tables of markers and signs, so an entry changed there
 * affects both directions. The TextKind decides which table applies: markup signs, cell signs or
 * neither. readableText and readableCellSymbol are one-way, for showing texts to people.
 */
#include "SourceText.h"

#include "platform/Cp1251.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

namespace znannia::tool {
namespace {

// The same byte as the "stress" entry below; it is written when the source uses a combining acute
// instead of "&stress;".
constexpr char kStressMark = '\x9D';

// `name` is the bare word, without the "&" and ";" that surround it in a source.
struct NamedMarker {
    std::string_view name;
    char byte;
};

// The typesetter's marker characters under names a teacher can type.
constexpr NamedMarker kNamedMarkers[] = {
    {"br", '\xB6'},     // forced line break
    {"b", '\xA4'},      // bold word
    {"u", '\xA2'},      // underlined word
    {"i", '\x9F'},      // italic word
    {"over", '\xA1'},   // overline over the next character
    {"arc", '\x99'},    // arc over the next character
    {"stress", '\x9D'}, // stress mark over the next character
    {"gap", '\x8B'},    // completion gap
    {"amp", '&'},
};

// `to` may be longer than one byte: markup signs mostly take an escape pair, cell signs a single
// byte.
struct Replacement {
    char32_t from;
    std::string_view to; // cp1251 bytes
};

// Greek letters and signs typed directly, written as the typesetter's escapes: the escape
// character followed by the byte whose code is the sign's code in the symbol font.
constexpr Replacement kMarkupSigns[] = {
    {U'α', "`a"},    {U'β', "`b"},    {U'γ', "`g"},    {U'δ', "`d"},    {U'ε', "`e"},    {U'ζ', "`z"},
    {U'η', "`h"},    {U'θ', "`q"},    {U'ι', "`i"},    {U'κ', "`k"},    {U'λ', "`l"},    {U'μ', "`m"},
    {U'ν', "`n"},    {U'ξ', "`x"},    {U'ο', "`o"},    {U'π', "`p"},    {U'ρ', "`r"},    {U'σ', "`s"},
    {U'ς', "`V"},    {U'τ', "`t"},    {U'υ', "`u"},    {U'φ', "`f"},    {U'χ', "`c"},    {U'ψ', "`y"},
    {U'ω', "`w"},    {U'ϑ', "`J"},    {U'ϕ', "`j"},    {U'ϖ', "`v"},    {U'Α', "`A"},    {U'Β', "`B"},
    {U'Γ', "`G"},    {U'Δ', "`D"},    {U'Ε', "`E"},    {U'Ζ', "`Z"},    {U'Η', "`H"},    {U'Θ', "`Q"},
    {U'Ι', "`I"},    {U'Κ', "`K"},    {U'Λ', "`L"},    {U'Μ', "`M"},    {U'Ν', "`N"},    {U'Ξ', "`X"},
    {U'Ο', "`O"},    {U'Π', "`P"},    {U'Ρ', "`R"},    {U'Σ', "`S"},    {U'Τ', "`T"},    {U'Υ', "`U"},
    {U'Φ', "`F"},    {U'Χ', "`C"},    {U'Ψ', "`Y"},    {U'Ω', "`W"},    {U'≤', "<="},    {U'≥', ">="},
    {U'±', "`\xE8"}, {U'≈', "`\xE9"}, {U'←', "`\xEA"}, {U'↑', "`\xEB"}, {U'→', "`\xEC"}, {U'↓', "`\xED"},
    {U'↔', "`\xEE"}, {U'∞', "`\xF0"}, {U'≠', "`\xB9"}, {U'×', "`\xB4"}, {U'÷', "`\xB8"}, {U'√', "`\xD6"},
    {U'∈', "`\xCE"}, {U'∉', "`\xCF"}, {U'∅', "`\xC6"}, {U'∩', "`\xC7"}, {U'∪', "`\xC8"}, {U'⊂', "`\xCC"},
    {U'⊃', "`\xC9"}, {U'⊆', "`\xCD"}, {U'⊇', "`\xCA"}, {U'∠', "`\xD0"}, {U'∑', "`\xE5"}, {U'∏', "`\xD5"},
    {U'∫', "`\xF2"}, {U'≡', "`\xBA"}, {U'⇒', "`\xDE"}, {U'⇔', "`\xDB"}, {U'⇐', "`\xDC"}, {U'∧', "`\xD9"},
    {U'∨', "`\xDA"}, {U'∇', "`\xD1"}, {U'⊥', "`^"},    {U'∙', "\xB7"},
};

// Signs the restoration grid and its keys draw from their own codes.
constexpr Replacement kCellSigns[] = {
    {U'α', "\xA4"}, {U'∞', "\x95"}, {U'≤', "\xA1"}, {U'≥', "\xA2"}, {U'≠', "\xA6"},
};

// Look-alikes that the code page lacks, for every kind of text.
constexpr Replacement kLookAlikes[] = {
    {U'\u02BC', "\x92"}, // the Ukrainian apostrophe as the right single quotation mark
    {U'\u2212', "-"},    // minus sign
    {U'\u2010', "-"},    // hyphen
    {U'\u2011', "-"},    // non-breaking hyphen
};

// Returns a pointer into the table, or null, so callers can test and use the result in one
// condition. The tables are static, so the pointer stays valid.
template <std::size_t N> const std::string_view* find(const Replacement (&table)[N], char32_t c) {
    for (const Replacement& r : table)
        if (r.from == c) return &r.to;
    return nullptr;
}

// Only a to z can form a marker name, so "&B;" or "&1;" is left as ordinary text.
bool isNameLetter(char32_t c) {
    return c >= U'a' && c <= U'z';
}

// Must stay the character that opens the pairs in kMarkupSigns, since escapedSign compares whole
// pairs.
constexpr char kEscape = '`';

/// The character an escape sequence of the markup stands for; 0 when none is known.
char32_t escapedSign(std::string_view escape) {
    // The reverse use of the table: "`a" gives α. Both bytes must match, so single-byte entries
    // are not found by a pair.
    for (const Replacement& r : kMarkupSigns)
        if (r.to == escape) return r.from;
    return 0;
}

} // namespace

// Walks the bytes once and appends UTF-8 to the last line. Markup is tried first, then cell signs,
// and what remains goes through the code page. The order matters, because marker and cell bytes
// also have an ordinary cp1251 character that would otherwise be written.
SourceTextOf sourceTextOf(std::string_view cp1251, TextKind kind, bool allowGaps) {
    SourceTextOf out;
    // There is at least one line, so an empty text gives one empty line and lines.back() is valid
    // from the start.
    out.lines.emplace_back();
    // Records each distinct message once, however often the same change occurs in the text.
    const auto note = [&](std::string what) {
        if (std::find(out.changes.begin(), out.changes.end(), what) == out.changes.end())
            out.changes.push_back(std::move(what));
    };
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        // Taken anew for each byte, because adding a line can move the strings and leave an older
        // reference dangling.
        std::string& line = out.lines.back();
        const auto b = static_cast<std::uint8_t>(cp1251[i]);
        const char32_t c = cp1251ToUnicode(b);
        if (kind == TextKind::Markup) {
            // An escape character that ends the text has no partner, so it falls through and is
            // written as a plain character.
            if (b == static_cast<std::uint8_t>(kEscape) && i + 1 < cp1251.size()) {
                // An escape keeps its meaning: a sign the source names, or the escape as written.
                const char32_t sign = escapedSign(cp1251.substr(i, 2));
                if (sign) {
                    appendUtf8(line, sign);
                } else {
                    // An unknown pair is kept as the escape character plus the second byte's
                    // character, so nothing is lost.
                    line += kEscape;
                    appendUtf8(line, cp1251ToUnicode(static_cast<std::uint8_t>(cp1251[i + 1])));
                }
                // The second byte is already used; without this step it would be written again as
                // text of its own.
                ++i;
                continue;
            }
            // A forced break becomes a real line break in the result, which is why "br" is left
            // out of the marker search below.
            if (b == 0xB6) {
                out.lines.emplace_back();
                continue;
            }
            const auto named =
                std::find_if(std::begin(kNamedMarkers), std::end(kNamedMarkers),
                             [&](const NamedMarker& m) { return m.byte == cp1251[i] && m.name != "br"; });
            // "amp" is passed over here because a plain "&" needs the look-ahead below rather than
            // always being written as a marker.
            if (named != std::end(kNamedMarkers) && named->name != "amp") {
                // Where gaps are not allowed the marker is replaced by an ellipsis, and the note
                // tells the user that its meaning is gone.
                if (named->name == "gap" && !allowGaps) {
                    note("позначку пропуску поза текстом доповнення записано як «…»");
                    line += "…";
                } else {
                    // For example, byte 0xA4 is written as "&b;".
                    line += "&" + std::string(named->name) + ";";
                }
                continue;
            }
            if (b == '&') {
                // Only "&name;" is read as a marker: such a "&" is written as "&amp;".
                std::size_t j = i + 1;
                while (j < cp1251.size() && cp1251[j] >= 'a' && cp1251[j] <= 'z')
                    ++j;
                // At least one letter and a closing semicolon are needed. The text "&b;" becomes
                // "&amp;b;", so reading it back does not make it a bold marker, while "A & B"
                // stays as it is.
                line += j > i + 1 && j < cp1251.size() && cp1251[j] == ';' ? "&amp;" : "&";
                continue;
            }
            // Reached by a sign that has its own cp1251 byte, such as ± at 0xB1. convertSourceText
            // turns it into an escape pair, so the bytes would differ after a round trip, and this
            // is noted.
            if (find(kMarkupSigns, c)) {
                // Typed as itself this sign would become the escape the typesetter draws it with.
                note("знак " + describeCharacter(c) + " записано так, як його малює програма");
                appendUtf8(line, c);
                continue;
            }
        }
        if (kind == TextKind::Cells) {
            // In cells these bytes mean the sign in the table and not their code page character:
            // 0xA4 is α here.
            const auto cell =
                std::find_if(std::begin(kCellSigns), std::end(kCellSigns),
                             [&](const Replacement& r) { return r.to.size() == 1 && r.to[0] == cp1251[i]; });
            if (cell != std::end(kCellSigns)) {
                appendUtf8(line, cell->from);
                continue;
            }
        }
        if (b == '\t') {
            note("табуляцію записано пробілом");
            line += ' ';
        } else if (b < 0x20 || b == 0x7F || c == 0xE098) {
            // convertSourceText refuses these characters, so writing them unchanged would give a
            // source that cannot be read back.
            note("керівний символ " + describeCharacter(c) + " записано пробілом");
            line += ' ';
        } else {
            appendUtf8(line, c);
        }
    }
    return out;
}

// Gives plain text for people to read, so it drops information: style marks vanish and breaks
// become spaces. Its output is not meant to be converted back.
std::string readableText(std::string_view cp1251) {
    std::string out;
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        const char c = cp1251[i];
        // Zero stands for "no next byte", so the pair tests below need no bounds check of their
        // own.
        const char next = i + 1 < cp1251.size() ? cp1251[i + 1] : '\0';
        if (c == kEscape && next != '\0') {
            const char32_t sign = escapedSign(cp1251.substr(i, 2));
            // An unknown escape shows just its second character, without the escape character.
            appendUtf8(out, sign ? sign : cp1251ToUnicode(static_cast<std::uint8_t>(next)));
            ++i;
        } else if ((c == '>' || c == '<') && next == '=') {
            out += c == '>' ? "≥" : "≤";
            ++i;
        } else if ((c == '[' || c == ']') && next == c) {
            // A doubled bracket stands for one literal bracket: "[[" is shown as "[".
            out += c;
            ++i;
        } else if (c == '\xB6' || c == '_') {
            out += ' ';
        } else if (c == '\x8B') {
            // Gaps and line breaks are handled before the marker test below; both are in
            // kNamedMarkers and would otherwise disappear without a trace.
            out += "…";
        } else if (std::any_of(std::begin(kNamedMarkers), std::end(kNamedMarkers),
                               [&](const NamedMarker& m) { return m.byte == c && m.name != "amp"; })) {
            // style and accent marks show nothing themselves
        } else {
            appendUtf8(out, cp1251ToUnicode(static_cast<std::uint8_t>(c)));
        }
    }
    return out;
}

// Space and erase keys have nothing visible to show, so they get a label in words. Other symbols
// are looked up among the cell signs first, so 0x95 is shown as ∞ and not as the code page's
// bullet.
std::string readableCellSymbol(char symbol) {
    constexpr char kSpaceKey = '_';
    constexpr char kEraseKey = '\xAB';
    if (symbol == kSpaceKey || symbol == ' ') return "(пробіл)";
    if (symbol == kEraseKey) return "(стерти)";
    std::string out;
    for (const Replacement& r : kCellSigns)
        if (r.to.size() == 1 && r.to[0] == symbol) {
            appendUtf8(out, r.from);
            return out;
        }
    appendUtf8(out, cp1251ToUnicode(static_cast<std::uint8_t>(symbol)));
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    // Decoding turns an invalid byte into a code point of its own value, which encodes back
    // differently.
    std::string again;
    // Decodes and encodes again; only a sequence that returns to the same bytes is accepted. Empty
    // input passes.
    for (char32_t c : utf8ToCodePoints(bytes))
        appendUtf8(again, c);
    return again == bytes;
}

// Accepts both line endings and ignores a leading byte order mark. A final line feed adds no empty
// line, so "a\r\nb\n" gives "a" and "b", while empty lines in between are kept and line numbers
// stay right.
std::vector<std::string> splitSourceLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto nl = text.find('\n', pos);
        // A last line without a line feed ends at the end of the text; `pos` then moves past the
        // size and the loop stops.
        if (nl == std::string_view::npos) nl = text.size();
        std::string line(text.substr(pos, nl - pos));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        pos = nl + 1;
    }
    return lines;
}

std::string describeCharacter(char32_t c) {
    // Enough for "U+", the eight hexadecimal digits a 32-bit value can need, and the terminator.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string out = code;
    // Control characters are given by code alone, as in "U+0009", since printing them could upset
    // the message; А gives "U+0410 «А»".
    if (c >= 0x20 && c != 0x7F) {
        out += " «";
        appendUtf8(out, c);
        out += "»";
    }
    return out;
}

// On failure `error` is set and the function returns at once, leaving in `bytes` what was
// converted before that point; callers must look at `ok` before using them.
TextConversion convertSourceText(std::string_view utf8, TextKind kind) {
    const std::u32string text = utf8ToCodePoints(utf8);
    TextConversion result;
    std::string& out = result.bytes;
    // An offset into the output bytes, not into the source; npos means that no character has been
    // written yet.
    std::size_t lastCharStart = std::string::npos; // where the last written character begins

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // Remembered before anything is appended, so that a sign written as several bytes still
        // counts as one character.
        const std::size_t start = out.size();

        if (kind == TextKind::Markup && c == U'&') {
            std::size_t j = i + 1;
            while (j < text.size() && isNameLetter(text[j]))
                ++j;
            // Without a letter and a closing semicolon the "&" is not a marker and is converted
            // further down like any other character.
            if (j > i + 1 && j < text.size() && text[j] == U';') {
                std::string name;
                for (std::size_t k = i + 1; k < j; ++k)
                    name += static_cast<char>(text[k]);
                const auto it = std::find_if(std::begin(kNamedMarkers), std::end(kNamedMarkers),
                                             [&](const NamedMarker& m) { return m.name == name; });
                // An unknown name is refused rather than kept as text, so a mistyped marker does
                // not slip into the test unnoticed.
                if (it == std::end(kNamedMarkers)) {
                    result.error = "&" + name + "; — невідома позначка (знак & пишіть як &amp;)";
                    return result;
                }
                out += it->byte;
                lastCharStart = start;
                i = j;
                continue;
            }
        }
        if (kind == TextKind::Markup && c == U'\u0301') {
            // A combining acute after a vowel is the stress mark, which stands before its letter.
            if (lastCharStart == std::string::npos) {
                result.error = "знак наголосу (U+0301) має стояти після літери";
                return result;
            }
            // Inserted ahead of the whole last character: "а" followed by U+0301 gives the mark
            // and then "а", and for α it goes before the escape character, leaving the pair "`a"
            // intact.
            out.insert(lastCharStart, 1, kStressMark);
            continue;
        }
        if (c == U'\t') {
            out += ' ';
        } else if (c < 0x20 || c == 0x7F) {
            result.error = "керівний символ " + describeCharacter(c) + " не може стояти в тексті";
            return result;
        } else if (const std::string_view* to = kind == TextKind::Markup  ? find(kMarkupSigns, c)
                                                : kind == TextKind::Cells ? find(kCellSigns, c)
                                                                          : nullptr) {
            // The table for the text's kind wins over the code page, so ± in markup becomes its
            // escape pair and not byte 0xB1. The same ∞ takes two bytes in markup and one in
            // cells.
            out += *to;
        } else if (const std::string_view* alike = find(kLookAlikes, c)) {
            // Tried for each kind of text, and only after that kind's own table.
            out += *alike;
        } else if (const int b = unicodeToCp1251(c); b >= 0 && c != 0xE098) {
            out += static_cast<char>(b);
        } else {
            result.error = "символ " + describeCharacter(c) +
                           " не можна записати в тест (файли тестів мають кодування cp1251)";
            return result;
        }
        // Reached only when a character was written. The stress mark skips it, so a second acute
        // on the same letter would also be placed before that letter.
        lastCharStart = start;
    }
    result.ok = true;
    return result;
}

} // namespace znannia::tool
