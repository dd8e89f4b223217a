#pragma once
// Turning the UTF-8 texts of a test source into the cp1251 bytes of the task file. A teacher may
// write the markup characters themselves (¶, ¤, ‹ ...) or their named forms (&br;, &b;, &gap; ...),
// and may type Greek letters and mathematical signs directly: they become the escapes the
// typesetter draws them with. A character the code page cannot hold is refused with its name.
#include <string>
#include <string_view>
#include <vector>

namespace znannia::tool {

/// What a text is used for: each kind allows its own conversions.
enum class TextKind {
    Markup, // drawn by the typesetter: named markers, Greek letters and signs, stress marks
    Plain,  // compared or listed as typed (accepted answers, gap options): cp1251 only
    Cells,  // restoration cells and keys: the signs the grid draws by their own codes
};

struct TextConversion {
    bool ok = false;
    std::string bytes; // cp1251
    std::string error; // why the text cannot be stored (UTF-8)
};

/// Converts one text of the source. Tabs become spaces; other control characters are refused.
TextConversion convertSourceText(std::string_view utf8, TextKind kind);

/// Whether bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

/// The lines of a UTF-8 text file: LF or CR LF line ends, a byte-order mark skipped.
std::vector<std::string> splitSourceLines(std::string_view text);

/// A stored text written back in the source's own terms: the inverse of convertSourceText.
struct SourceTextOf {
    /// The text in UTF-8; a Markup text split at its line breaks (one element without any).
    std::vector<std::string> lines;
    /// UTF-8: what the source cannot say as stored and was written otherwise.
    std::vector<std::string> changes;
};

/// The source form of a cp1251 text of the given kind: markup characters by their names (&b;,
/// &gap;, ...), escaped signs and Greek letters as themselves. A gap marker outside a completion
/// text, control characters and the few bytes the source cannot produce are replaced and named.
SourceTextOf sourceTextOf(std::string_view cp1251, TextKind kind, bool allowGaps = false);

/// A task text (cp1251, with the typesetter's markup) as a teacher reads it in a table: style and
/// accent marks left out, escaped signs and Greek letters as themselves, line breaks as blanks, a
/// completion gap as "…", doubled brackets single; sub- and superscripts keep their brackets.
std::string readableText(std::string_view cp1251);

/// One symbol a pupil entered into a restoration gap, as a teacher reads it: the grid's own codes
/// as their signs, "(пробіл)" for the space key and "(стерти)" for the erase key.
std::string readableCellSymbol(char symbol);

/// "U+03B1 «α»": how messages name a character.
std::string describeCharacter(char32_t c);

} // namespace znannia::tool
