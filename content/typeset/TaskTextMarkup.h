#pragma once
// Preparation of a task text for layout. Task texts carry their markup as single cp1251 marker
// characters (fractions, roots, scripts, escapes to the symbol font, style toggles, completion gaps);
// preparation turns the bytes into a token stream in which every construct is explicit, so that the
// measuring and the drawing passes read the same thing and no marker can be mistaken for text.
#include "content/TaskTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

/// Marker bytes of the task-text markup (cp1251).
namespace markup {
inline constexpr unsigned char kLineBreak = 0xB6; // ¶
inline constexpr unsigned char kHardSpace = '_';
inline constexpr unsigned char kSubscript = '[';
inline constexpr unsigned char kSuperscript = ']';
inline constexpr unsigned char kFractionOpen = '{';
inline constexpr unsigned char kFractionBar = '\\';
inline constexpr unsigned char kSystemBar = '^';
inline constexpr unsigned char kFractionClose = '}';
inline constexpr unsigned char kRoot = '#';
inline constexpr unsigned char kIntegral = '$';
inline constexpr unsigned char kBackStep = '~';
inline constexpr unsigned char kEscape = '`';
inline constexpr unsigned char kBold = 0xA4;      // ¤
inline constexpr unsigned char kUnderline = 0xA2; // ў
inline constexpr unsigned char kItalic = 0x9F;    // џ
inline constexpr unsigned char kOverline = 0xA1;  // Ў
inline constexpr unsigned char kArc = 0x99;       // ™
inline constexpr unsigned char kStroke = 0x9D;    // ќ
inline constexpr unsigned char kGap = kCompletionGapMark; // ‹
} // namespace markup

/// At most this many fractions and systems are set per text; later braces are plain characters.
inline constexpr int kMaxFractions = 20;

enum class TokenKind : std::uint8_t {
    Glyph,        // `code` drawn in the text face
    Symbol,       // `code` drawn in the symbol face (an escaped character)
    Space,        // breaks lines
    HardSpace,    // "_": drawn as a space, never breaks, ends the style toggles
    LineBreak,    // ¶
    ScriptDown,   // "[": starts a subscript or ends a superscript
    ScriptUp,     // "]": starts a superscript or ends a subscript
    BackStep,     // "~": back to where the last script started
    GreaterEqual, // ">="
    LessEqual,    // "<="
    Bold,         // style toggles, off again at the next space
    Underline,
    Italic,
    Overline, // marks over the next character
    Arc,
    Stroke,
    Gap,      // completion gap; `value` is the gap number 1..10, 0 past the tenth
    RootOpen, // `code` is the index digit
    RootClose,
    Integral,     // "$]": the sign; its limits follow as script pairs
    FractionOpen, // `value` indexes PreparedText::fractions
    FractionClose,
};

struct TextToken {
    TokenKind kind = TokenKind::Glyph;
    unsigned char code = 0;
    std::uint8_t value = 0;
};

enum class FractionKind : std::uint8_t {
    Fraction, // a bar, or a right arrow (held part a single space), or a pair of arrows ("=")
    System,   // a left brace over both lines
};

/// What the bar of a fraction becomes when its lower part is a sign rather than text.
enum class FractionArrow : std::uint8_t {
    None,
    Right, // lower part a single space: a right arrow under the upper part
    Pair,  // lower part "=": a pair of opposite arrows
};

/// A fraction or system. The part with more characters stays in the token stream between its
/// FractionOpen and FractionClose; the other is held here and set over or under it. Under an
/// arrow the upper part always stays in the line and the sign is held (it is not drawn).
struct FractionParts {
    FractionKind kind = FractionKind::Fraction;
    FractionArrow arrow = FractionArrow::None;
    bool heldIsUpper = true;
    std::vector<TextToken> held;
};

/// The current texts of the ten completion gap lists and their in-use marks (index 1..10). The
/// completion input fills the texts before a gapped text is rendered; preparation sets the marks
/// of the lists whose gaps it found.
struct GapLists {
    std::array<std::string, kMaxCompletionGaps + 1> texts;
    std::array<bool, kMaxCompletionGaps + 1> inUse{};
};

struct PreparedText {
    std::vector<TextToken> tokens;
    std::vector<FractionParts> fractions;
    /// For every token: the characters from it to the end of its word (the measuring unit of the
    /// line-breaking test); 0 for tokens that separate words.
    std::vector<std::uint16_t> restOfWord;
    int lineFactor = 1;   // L: 2 when the text holds a fraction, a system or a "$" not before "_"
    bool hasGaps = false; // extra line spacing of 0.4 u when L is 1
};

/// Builds the token stream of a cp1251 task text. `gapLists` (may be null) gives the width of
/// every gap: after the k-th marker as many hard spaces follow as list k's text has characters,
/// and list k is marked in use.
PreparedText prepareTaskText(std::string_view text, GapLists* gapLists);

/// The measuring width of a token, in characters: what the line-breaking test counts.
int measuredCharacters(const TextToken& token);

} // namespace znannia
